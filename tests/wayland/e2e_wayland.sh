#!/usr/bin/env bash
# The programs on a Wayland desktop through Xwayland (sway), keys sent through the compositor:
# windowed play (Enter, hops, the compositor's own full screen, Escape, the menu's Quit); full
# screen at sizes the server only pretends to switch to, filling the output with the game's
# picture (4:3, bars above and below),
# and the desktop back as it was after the menu's Quit; the settings window's outline, the
# desktop showing at its corners; Right Shift typed into another program's window opening no
# cheat prompt, while typed into the game's it does.
#   scripts/with_sway bash e2e_wayland.sh BIN_DIR
set -uo pipefail
bin=$(cd "${1:?usage: e2e_wayland.sh BIN_DIR}" && pwd)
source "$(dirname "$0")/lib.sh"

output_width=1280
output_height=1024

# Starts the game with the settings FULL WIDTH HEIGHT; sets $app, $pid and $game.
start_game() {
  app=$(new_app "$bin")
  put_settings "$app" "$1" "$2" "$3"
  start_program "$app" pondix
  game=$(wait_game_window 60) || {
    fail "$1 $2x$3: the game window never showed"
    return 1
  }
}

# Holds KEY (400 ms, long enough to be read on a busy machine) until COMMAND... succeeds, at most
# TRIES times. A key pressed while the game still loads is not read, and on a busy machine a
# press can fall between two reads of the keys: so a key is pressed again until its effect shows.
press_until() {
  local key=$1 tries=$2
  shift 2
  until "$@"; do
    ((tries-- > 0)) || return 1
    hold "$key" 400
    wait_for 2 "$@" && return 0
  done
}

# Enter in the menu starts play: the caption then shows the frog on the start line.
start_play() {
  press_until Return 60 caption_is "$game" 21.6
}

game_ended() {
  ! kill -0 "$pid" 2>/dev/null
}

# In play: Escape returns to the menu, Down chooses Quit (its slide takes some frames) and Enter
# quits; the game must then end with status 0. Tried again from the start when the game goes on:
# from the menu, Escape does nothing and Down keeps Quit.
quit_through_menu() {
  local tries=3
  until game_ended; do
    ((tries-- > 0)) || break
    keys -P Escape -s 400 -p Escape -s 300 -P Down -s 400 -p Down -s 1500 -P Return -s 600 -p Return
    wait_for 10 game_ended
  done
  wait_exit "$pid" 10 || fail "$1: the game did not end"
  expect_clean_end "$app" 0 "$1"
}

# Whether the picture FILE shows a frame of 4:3 filling the output: nothing black just inside its
# corners, its edges' middles and its centre, and black bars above and below it.
fills_output() {
  local file=$1 height=$((output_width * 3 / 4)) top x y
  top=$(((output_height - height) / 2))
  for x in 6 $((output_width / 2)) $((output_width - 7)); do
    for y in $((top + 6)) $((top + height / 2)) $((top + height - 7)); do
      [[ $(rgb_at "$file" "$x" "$y") != "0 0 0" ]] || return 1
    done
    [[ $(rgb_at "$file" "$x" $((top / 2))) == "0 0 0" ]] || return 1
    [[ $(rgb_at "$file" "$x" $((output_height - top / 2))) == "0 0 0" ]] || return 1
  done
}

echo "-- windowed play: Enter, hops, the compositor's full screen, Escape and the menu's Quit"
if start_game FALSE 640 480; then
  start_play || fail "windowed: Enter did not start play"
  # More than one hop may start.
  press_until Up 5 caption_left "$game" 21.6 || fail "windowed: Up did not hop the frog"
  # The compositor's own full screen: the game's picture is scaled to the whole output.
  swaymsg '[class="pondix"] fullscreen enable' >/dev/null
  picture=
  filled() { picture=$(grab wayland-compositor-fullscreen) && fills_output "$picture"; }
  wait_for 20 filled || fail "compositor's full screen: the output is not filled (see $picture)"
  swaymsg '[class="pondix"] fullscreen disable' >/dev/null
  quit_through_menu windowed
fi

for size in 640x480 1024x768; do
  echo "-- full screen at $size fills the output"
  start_game TRUE "${size%x*}" "${size#*x}" || continue
  start_play || fail "full screen $size: Enter did not start play"
  sleep 1  # the output shows the game's frames a moment after its caption
  picture=
  filled() { picture=$(grab "wayland-fullscreen-$size") && fills_output "$picture"; }
  wait_for 20 filled || fail "full screen $size: the output is not filled (see $picture)"
  quit_through_menu "full screen $size"
  after=$(grab "wayland-after-fullscreen-$size")
  [[ $(rgb_at "$after" 5 5) == "$desktop_rgb" && $(rgb_at "$after" 1274 1018) == "$desktop_rgb" ]] ||
    fail "full screen $size: the desktop did not come back"
  [[ $(screen_size) == "${output_width}x$output_height" ]] || fail "the screen stayed $(screen_size)"
done

echo "-- the settings window: the desktop shows at its corners"
app=$(new_app "$bin")
put_settings "$app" FALSE 640 480
start_program "$app" config
if form=$(wait_window 30 Config); then
  eval "$(xdotool getwindowgeometry --shell "$form")"
  corners_show_desktop() {
    picture=$(grab wayland-config) || return 1
    local x y
    for x in $((X + 1)) $((X + WIDTH - 2)); do
      for y in $((Y + 1)) $((Y + HEIGHT - 2)); do
        [[ $(rgb_at "$picture" "$x" "$y") == "$desktop_rgb" ]] || return 1
      done
    done
    # The skin itself is drawn: bare parts of it (the body at the left, the title strip) show
    # as in the skin's picture.
    for x_y in "8 90" "200 8"; do
      set -- $x_y
      [[ $(rgb_at "$picture" $((X + $1)) $((Y + $2))) == $(rgb_at "$bin/skin.bmp" "$1" "$2") ]] ||
        return 1
    done
  }
  wait_for 20 corners_show_desktop || fail "settings window: its corners hide the desktop (see $picture)"
  # Tab moves from the skin to Save, then to Quit; space presses Quit.
  keys -k Tab -s 100 -k Tab -s 100 -k space
  wait_exit "$pid" 20 || fail "settings window: Quit by the keyboard did not end it"
  expect_clean_end "$app" 0 "settings window"
else
  fail "the settings window never showed"
fi

echo "-- Right Shift opens the cheat prompt only from the game's window"
if start_game FALSE 640 480; then
  start_play || fail "focus: Enter did not start play"
  xmessage -name other -geometry 300x100+0+0 "another program" &
  other_pid=$!
  started+=("$other_pid")
  other=$(wait_window 20 other) || fail "focus: the other program's window never showed"
  wait_for 10 has_focus $((other)) || fail "focus: the other program's window did not get the focus"
  hold Shift_R 1500
  sleep 2
  ! shown_window "Enter Code" >/dev/null || fail "focus: Right Shift typed elsewhere opened the prompt"
  kill "$other_pid"
  swaymsg "[class=\"pondix\"] focus" >/dev/null
  wait_for 10 has_focus $((game)) || fail "focus: the game's window did not get the focus back"
  press_until Shift_R 5 shown_window "Enter Code" >/dev/null ||
    fail "focus: Right Shift typed into the game opened no prompt"
  kill -TERM "$pid"
  wait_exit "$pid" 30 || fail "focus: the game did not end on SIGTERM"
  expect_clean_end "$app" 0 "focus"
fi
finish
