#!/usr/bin/env bash
# The dialogs of both programs on a desktop with a window manager: each belongs to its program's
# window (WM_TRANSIENT_FOR), takes the keyboard focus, and stays above that window and keeps the
# focus when the window is clicked; closed, it gives the focus back.
#   scripts/with_desktop bash e2e_desktop_dialogs.sh BIN_DIR
set -uo pipefail
bin=$(cd "${1:?usage: e2e_desktop_dialogs.sh BIN_DIR}" && pwd)
source "$(dirname "$0")/lib.sh"

# Over a second, DIALOG stays above OWNER in the window manager's stack and keeps the focus.
stays_on_top() {
  local dialog=$1 owner=$2 what=$3 i
  for ((i = 0; i < 20; i++)); do
    stacked_above "$dialog" "$owner" || {
      fail "$what: the dialog went below its window (stack: $(stacking))"
      return 1
    }
    has_focus $((dialog)) || {
      fail "$what: the dialog lost the focus to $(focused)"
      return 1
    }
    sleep 0.05
  done
}

# DIALOG is open over OWNER: it belongs to OWNER, has the focus, and a click on OWNER at X, Y
# (screen) changes neither.
check_dialog() {
  local dialog=$1 owner=$2 x=$3 y=$4 what=$5
  [[ $(($(transient_for "$dialog"))) == $((owner)) ]] ||
    fail "$what: WM_TRANSIENT_FOR is '$(transient_for "$dialog")', not the window $owner"
  wait_for 10 has_focus $((dialog)) || fail "$what: the dialog never took the focus"
  stacked_above "$dialog" "$owner" || fail "$what: the dialog opened below its window"
  click_at "$x" "$y"
  stays_on_top "$dialog" "$owner" "$what, after a click on its window"
}

# Prints the id of a shown window named NAME other than window OTHER; false when there is none.
other_window() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$(($2))" | head -1)
  [[ -n $id ]] && echo "$id"
}

gone() { ! xdotool getwindowname "$1" >/dev/null 2>&1 || ! shown_window "$2" >/dev/null; }

echo "-- the game's cheat prompt"
app=$(new_app "$bin")
put_settings "$app" FALSE 640 480
start_program "$app" pondix
game=$(wait_game_window 60) || fail "the game window never showed"
hold_until_caption Return "$game" 21.6 60 || fail "play did not start"
# Right Shift by its key code: xdotool's Shift_R would press the left one as well.
xdotool keydown 62
prompt=$(wait_window 20 "Enter Code") || fail "no cheat prompt"
xdotool keyup 62
eval "$(xdotool getwindowgeometry --shell "$game")"
check_dialog "$prompt" "$game" $((X + 15)) $((Y + 15)) "cheat prompt"
shot dialogs-game-prompt
# Typing reaches the prompt; Return closes it and the game has the focus again.
xdotool type --delay 20 zipcart
xdotool key Return
wait_for 10 gone "$prompt" "Enter Code" || fail "Return did not close the cheat prompt"
wait_for 10 has_focus $((game)) || fail "the game did not get the focus back, $(focused) has it"
kill -TERM "$pid"
wait_exit "$pid" 30 || fail "the game did not end on SIGTERM"
expect_clean_end "$app" 0 "game after the prompt"

echo "-- the game's message box over its shown window"
app=$(new_app "$bin")
put_settings "$app" FALSE 640 480
rm "$app/apple.x"
start_program "$app" pondix
game=$(wait_game_window 60) || fail "the game window never showed"
box=
wait_for 60 eval 'box=$(other_window Pondix "$game")' || fail "no message box"
eval "$(xdotool getwindowgeometry --shell "$game")"
check_dialog "$box" "$game" $((X + 15)) $((Y + 15)) "game's message box"
shot dialogs-game-message
xdotool key Return
wait_exit "$pid" 30 || fail "the game did not end after its message"
expect_clean_end "$app" 1 "game after its message"

echo "-- the settings program's message box"
app=$(new_app "$bin")
put_settings "$app" FALSE 1024 768
# A desktop lower than the chosen size: choosing it again warns.
xrandr -s 640x480 >/dev/null
wait_for 10 screen_is 640x480 || fail "the desktop did not switch to 640x480"
start_program "$app" config
form=
for id in $(xdotool search --sync --onlyvisible --name '^Config$' 2>/dev/null); do form=$id; done
[[ -n $form ]] || fail "no settings window"
eval "$(xdotool getwindowgeometry --shell "$form")"
fx=$X fy=$Y
# The display list: open it, then pick the entry under the pointer.
click_at $((fx + 200)) $((fy + 55))
click_at $((fx + 200)) $((fy + 55))
box=
wait_for 20 eval 'box=$(other_window Config "$form")' || fail "no warning about the desktop's size"
if [[ -n $box ]]; then
  # Play Music, below the warning: FLTK ignores it while the warning is open, the window manager
  # must not raise the settings window over the warning either.
  check_dialog "$box" "$form" $((fx + 47)) $((fy + 157)) "settings program's warning"
  shot dialogs-config-warning
  xdotool key Return
  wait_for 10 eval '! xdotool getwindowname "$box" >/dev/null 2>&1' || fail "Return did not close the warning"
  wait_for 10 has_focus $((form)) || fail "the settings window did not get the focus back"
fi
kill -TERM "$pid"
wait_exit "$pid" 30 || fail "the settings program did not end on SIGTERM"
expect_clean_end "$app" 0 "settings program"
xrandr -s 1280x1024 >/dev/null

finish
