#!/usr/bin/python3
"""A stand-in for systemd-logind on a private system bus, for GNOME Shell run headless in a
container without systemd: it owns org.freedesktop.login1 and answers what the shell asks at
start-up (one active local session, no sleep or shutdown, inhibitors as empty pipes).
   login1_stand_in.py READY_FILE    (the system bus from DBUS_SYSTEM_BUS_ADDRESS)
"""
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

MANAGER = "org.freedesktop.login1.Manager"
SESSION = "org.freedesktop.login1.Session"
SESSION_PATH = "/org/freedesktop/login1/session/pondix"
SEAT_PATH = "/org/freedesktop/login1/seat/seat0"
USER_PATH = "/org/freedesktop/login1/user/self"


class Manager(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/login1")
        self.kept = []  # the far ends of inhibitor pipes, open while the stand-in runs

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o")
    def GetSession(self, _id):
        return dbus.ObjectPath(SESSION_PATH)

    @dbus.service.method(MANAGER, in_signature="u", out_signature="o")
    def GetSessionByPID(self, _pid):
        return dbus.ObjectPath(SESSION_PATH)

    @dbus.service.method(MANAGER, in_signature="u", out_signature="o")
    def GetUser(self, _uid):
        return dbus.ObjectPath(USER_PATH)

    @dbus.service.method(MANAGER, in_signature="", out_signature="a(susso)")
    def ListSessions(self):
        return [("pondix", os.getuid(), "pondix", "seat0", dbus.ObjectPath(SESSION_PATH))]

    @dbus.service.method(MANAGER, in_signature="ssss", out_signature="h")
    def Inhibit(self, _what, _who, _why, _mode):
        read_end, write_end = os.pipe()
        self.kept.append(write_end)
        return dbus.types.UnixFd(read_end)

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanSuspend(self):
        return "na"

    CanHibernate = CanHybridSleep = CanSuspendThenHibernate = CanPowerOff = CanReboot = CanSuspend

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForSleep(self, start):
        pass

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForShutdown(self, start):
        pass


class Session(dbus.service.Object):
    PROPERTIES = {
        "Id": "pondix",
        "Active": True,
        "Remote": False,
        "Class": "user",
        "Type": "wayland",
        "State": "active",
        "LockedHint": False,
    }

    def __init__(self, bus):
        super().__init__(bus, SESSION_PATH)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, _interface, name):
        if name == "Seat":
            return dbus.Struct(("seat0", dbus.ObjectPath(SEAT_PATH)), signature="so")
        if name == "User":
            return dbus.Struct((dbus.UInt32(os.getuid()), dbus.ObjectPath(USER_PATH)), signature="uo")
        return self.PROPERTIES.get(name, "")

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, _interface):
        return self.PROPERTIES

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Activate(self):
        pass

    @dbus.service.method(SESSION, in_signature="b", out_signature="")
    def SetLockedHint(self, _locked):
        pass

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def TakeControl(self, *_):
        pass

    @dbus.service.signal(SESSION, signature="")
    def Lock(self):
        pass

    @dbus.service.signal(SESSION, signature="")
    def Unlock(self):
        pass


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    objects = [Manager(bus), Session(bus)]
    name = dbus.service.BusName("org.freedesktop.login1", bus)
    with open(sys.argv[1], "w") as ready:
        ready.write("ready\n")
    GLib.MainLoop().run()
    del objects, name


if __name__ == "__main__":
    main()
