#!/usr/bin/env bash
# The windowed game under a window manager: a fixed window with a border and a title bar showing
# the caption. The window manager may neither resize nor maximise it (the actions it allows on
# the window, _NET_WM_ALLOWED_ACTIONS, and the frame it draws, _NET_FRAME_EXTENTS, say so).
#   scripts/with_desktop bash e2e_desktop_window.sh BIN_DIR
set -uo pipefail
bin=$(cd "${1:?usage: e2e_desktop_window.sh BIN_DIR}" && pwd)
source "$(dirname "$0")/lib.sh"

allowed_actions() {
  xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -o '_NET_WM_ACTION_[A-Z_]*'
}

# Left, right, top and bottom widths of the frame around window ID.
frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,
}

app=$(new_app "$bin")
put_settings "$app" FALSE 640 480
start_program "$app" pondix
if ! game=$(wait_game_window 60); then
  fail "the game window never showed"
  cat "$app/out.txt"
  finish
fi
# The window manager sets both once it manages the window.
wait_for 10 eval '[[ -n $(allowed_actions "$game") && -n $(frame_extents "$game") ]]' ||
  fail "the window manager never described the window"
shot window-frame

actions=$(allowed_actions "$game" | tr '\n' ' ')
for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
  [[ " $actions" == *" _NET_WM_ACTION_$action "* ]] && fail "the window manager allows $action: $actions"
done
[[ " $actions" == *" _NET_WM_ACTION_MOVE "* ]] || fail "the window cannot be moved: $actions"

read -r left right top bottom <<<"$(frame_extents "$game")"
((left > 0 && right > 0 && bottom > 0)) || fail "no border around the window: $left $right $top $bottom"
((top > left)) || fail "no title bar above the window: $left $right $top $bottom"
caption_is "$game" Pondix || fail "the caption is $(xdotool getwindowname "$game")"

kill -TERM "$pid"
wait_exit "$pid" 30 || fail "the game did not end"
expect_clean_end "$app" 0 "windowed"
finish
