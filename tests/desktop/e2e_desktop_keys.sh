#!/usr/bin/env bash
# The game's keys on an X server with another key map: started under the older XFree86 key codes
# (Up is key code 98 there, 111 is Print), the arrows still hop the frog; after the server
# switches to the evdev key codes during play, they still do. The frog hops on the road with the
# cheat that keeps it from being run over, so only a hop moves it.
#   scripts/with_desktop bash e2e_desktop_keys.sh BIN_DIR
set -uo pipefail
bin=$(cd "${1:?usage: e2e_desktop_keys.sh BIN_DIR}" && pwd)
source "$(dirname "$0")/lib.sh"

# Loads the key codes KEYCODES (xkb's name) with the desktop's layout.
load_keycodes() {
  setxkbmap -keycodes "$1" -print | xkbcomp -w0 - "$DISPLAY" 2>/dev/null
}
# Key code of KEYSYM in the server's key map.
keycode_of() {
  xmodmap -pke | awk -v sym="$1" '$4 == sym {print $2; exit}'
}

load_keycodes xfree86
[[ $(keycode_of Up) == 98 && $(keycode_of Down) == 104 ]] ||
  fail "the XFree86 key codes did not load (Up $(keycode_of Up), Down $(keycode_of Down))"

app=$(new_app "$bin")
put_settings "$app" FALSE 640 480
start_program "$app" pondix
game=$(wait_game_window 60) || fail "the game window never showed"
hold_until_caption Return "$game" 21.6 60 || fail "play did not start"
# Right Shift by its key code: xdotool's Shift_R would press the left one as well.
xdotool keydown 62
prompt=$(wait_window 20 "Enter Code") || fail "no cheat prompt"
xdotool keyup 62
wait_for 10 has_focus $((prompt)) || fail "the cheat prompt never took the focus"
xdotool type --delay 20 quillrank
xdotool key Return
wait_for 10 eval '! shown_window "Enter Code" >/dev/null' || fail "the cheat prompt stayed open"

# Lets KEY hop the frog from caption FROM; the hop must end at caption TO.
expect_hop() {
  local key=$1 from=$2 to=$3
  hop "$key" "$game" "$from" || fail "$key did nothing"
  wait_for 30 caption_is "$game" "$to" ||
    fail "$key: the hop ended at $(xdotool getwindowname "$game"), not $to"
}

echo "-- Up hops toward the river under the XFree86 key codes"
expect_hop Up 21.6 18.54

echo "-- after the key map changes, Up and Down still hop"
load_keycodes evdev
[[ $(keycode_of Up) == 111 && $(keycode_of Down) == 116 ]] ||
  fail "the evdev key codes did not load (Up $(keycode_of Up), Down $(keycode_of Down))"
expect_hop Up 18.54 15.48
expect_hop Down 15.48 18.54

kill -TERM "$pid"
wait_exit "$pid" 30 || fail "the game did not end on SIGTERM"
expect_clean_end "$app" 0 "game"
finish
