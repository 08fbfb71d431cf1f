#!/usr/bin/env bash
# The game's keys on an X server with another key map: started under the older XFree86 key codes
# (Up is key code 98 there, 111 is Print), the arrows still hop the frog; after the server
# switches to the evdev key codes during play, they still do.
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

echo "-- Up hops toward the river under the XFree86 key codes"
hop Up "$game" 21.6 || fail "Up did nothing"
wait_for 30 caption_is "$game" 18.54 || fail "the hop ended at $(xdotool getwindowname "$game")"

echo "-- after the key map changes, Down hops back"
load_keycodes evdev
[[ $(keycode_of Up) == 111 && $(keycode_of Down) == 116 ]] ||
  fail "the evdev key codes did not load (Up $(keycode_of Up), Down $(keycode_of Down))"
hop Down "$game" 18.54 || fail "Down did nothing after the key map changed"
wait_for 30 caption_is "$game" 21.6 || fail "the hop back ended at $(xdotool getwindowname "$game")"

kill -TERM "$pid"
wait_exit "$pid" 30 || fail "the game did not end on SIGTERM"
expect_clean_end "$app" 0 "game"
finish
