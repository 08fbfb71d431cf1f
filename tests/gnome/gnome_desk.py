#!/usr/bin/python3
"""Keys and pictures on a GNOME Shell desktop, through the shell's own D-Bus interfaces: keys
through one remote-desktop session of mutter (it ends when its owner leaves the bus, so this one
process holds it), pictures of the whole output through the shell's screenshot interface (which
answers a connection owning org.gnome.Screenshot). Takes one command per line from the FIFO
COMMANDS and answers each with one line on the FIFO ANSWERS: "ok" or "error: WHY".
   gnome_desk.py COMMANDS ANSWERS
Commands:
   keys ACTION...   P:KEY presses KEY, p:KEY lets it go, k:KEY presses and lets go at once,
                    s:MS waits MS milliseconds
   shot FILE        takes a picture of the output into FILE (PNG, an absolute path)
   quit
"""
import sys
import time

import dbus

KEYSYMS = {
    "Return": 0xFF0D, "Escape": 0xFF1B, "Tab": 0xFF09, "space": 0x20,
    "Up": 0xFF52, "Down": 0xFF54, "Left": 0xFF51, "Right": 0xFF53,
    "Shift_R": 0xFFE2, "Super_L": 0xFFEB,
}


def keys(session, actions):
    for action in actions:
        kind, _, value = action.partition(":")
        if kind == "s":
            time.sleep(int(value) / 1000)
            continue
        if value not in KEYSYMS:
            raise ValueError("unknown key " + value)
        keysym = dbus.UInt32(KEYSYMS[value])
        if kind in ("P", "k"):
            session.NotifyKeyboardKeysym(keysym, True)
        if kind in ("p", "k"):
            session.NotifyKeyboardKeysym(keysym, False)
        if kind not in ("P", "p", "k"):
            raise ValueError("unknown action " + action)


def main():
    commands, answers = sys.argv[1], sys.argv[2]
    bus = dbus.SessionBus()
    # The shell takes pictures for the screenshot tool's name only.
    if bus.request_name("org.gnome.Screenshot") != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
        sys.exit("gnome_desk: cannot own org.gnome.Screenshot")
    remote = bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
    path = remote.CreateSession(dbus_interface="org.gnome.Mutter.RemoteDesktop")
    session = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
                             "org.gnome.Mutter.RemoteDesktop.Session")
    session.Start()
    shell = dbus.Interface(bus.get_object("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot"),
                           "org.gnome.Shell.Screenshot")
    while True:
        with open(commands) as lines:
            for line in lines:
                words = line.split()
                if not words:
                    continue
                try:
                    if words[0] == "quit":
                        answer = "ok"
                    elif words[0] == "keys":
                        keys(session, words[1:])
                        answer = "ok"
                    elif words[0] == "shot" and len(words) == 2:
                        done, _ = shell.Screenshot(False, False, words[1])
                        answer = "ok" if done else "error: no picture taken"
                    else:
                        answer = "error: unknown command " + words[0]
                except (dbus.DBusException, ValueError) as error:
                    answer = "error: " + str(error).replace("\n", " ")
                with open(answers, "w") as out:
                    out.write(answer + "\n")
                if words[0] == "quit":
                    session.Stop()
                    return


if __name__ == "__main__":
    main()
