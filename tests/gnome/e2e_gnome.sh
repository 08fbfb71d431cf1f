#!/usr/bin/env bash
# The programs on GNOME (GNOME Shell headless, one 1920x1080 output) through Xwayland, keys sent
# through mutter's remote desktop: full screen at 640x480, a size Xwayland lists but only pretends
# to switch to, shows the game's picture 4:3 with black bars at the sides (not stretched over the
# 16:9 output), and the desktop comes back after the menu's Quit; windowed play (Enter, a hop,
# Escape, the menu's Quit); the settings window's outline, the desktop showing at its corners.
#   scripts/with_gnome bash e2e_gnome.sh BIN_DIR
set -uo pipefail
bin=$(cd "${1:?usage: e2e_gnome.sh BIN_DIR}" && pwd)
source "$(dirname "$0")/lib.sh"

output_width=1920
output_height=1080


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
# TRIES times: a key pressed while the game still loads is not read.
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

# In play: Escape returns to the menu, Down chooses Quit and Enter quits; the game must then end
# with status 0. Tried again from the start when the game goes on: from the menu, Escape does
# nothing and Down keeps Quit.
quit_through_menu() {
  local tries=3
  until game_ended; do
    ((tries-- > 0)) || break
    keys P:Escape s:400 p:Escape s:300 P:Down s:400 p:Down s:1500 P:Return s:600 p:Return
    wait_for 10 game_ended
  done
  wait_exit "$pid" 10 || fail "$1: the game did not end"
  expect_clean_end "$app" 0 "$1"
}

# Whether the picture FILE shows a 4:3 frame as high as the output, centred, with black bars at
# its sides: nothing black just inside its corners, its edges' middles and its centre, the bars'
# middles black from top to bottom.
fills_output_keeping_shape() {
  local file=$1 width=$((output_height * 4 / 3)) left x y
  left=$(((output_width - width) / 2))
  for y in 6 $((output_height / 2)) $((output_height - 7)); do
    for x in $((left + 6)) $((output_width / 2)) $((left + width - 7)); do
      [[ $(rgb_at "$file" "$x" "$y") != "0 0 0" ]] || return 1
    done
    [[ $(rgb_at "$file" $((left / 2)) "$y") == "0 0 0" ]] || return 1
    [[ $(rgb_at "$file" $((output_width - left / 2)) "$y") == "0 0 0" ]] || return 1
  done
}

# The shell starts in its overview, grey with the desktop shrunk in it: Escape leaves it for the
# desktop, one plain colour (not grey) from the middle to the corners below the top bar.
# $desktop: its picture.
desktop=
on_desktop() {
  local picture corner
  picture=$(grab gnome-desktop) || return 1
  corner=$(rgb_at "$picture" 5 1074)
  [[ $corner == $(rgb_at "$picture" 960 540) ]] || return 1
  set -- $corner
  [[ $1 != "$2" || $2 != "$3" ]] && desktop=$picture
}
tries=10
until on_desktop; do
  ((tries-- > 0)) || break
  keys k:Escape s:1000 || fail "no keys through the remote desktop"
done
[[ -n $desktop ]] || fail "the shell stayed in its overview"

echo "-- full screen at 640x480 keeps its shape on the 16:9 output"
if start_game TRUE 640 480; then
  start_play || fail "full screen: Enter did not start play"
  sleep 1  # the output shows the game's frames a moment after its caption
  picture=
  kept_shape() { picture=$(grab gnome-fullscreen-640x480) && fills_output_keeping_shape "$picture"; }
  wait_for 20 kept_shape || fail "full screen: not 4:3 with bars at the sides (see $picture)"
  quit_through_menu "full screen"
  after=$(grab gnome-after-fullscreen)
  for x_y in "960 540" "5 1074" "1914 1074"; do
    set -- $x_y
    [[ $(rgb_at "$after" "$1" "$2") == $(rgb_at "$desktop" "$1" "$2") ]] ||
      fail "full screen: the desktop did not come back at $1,$2 (see $after)"
  done
  [[ $(screen_size) == "${output_width}x$output_height" ]] || fail "the screen stayed $(screen_size)"
fi

echo "-- windowed play: Enter, a hop, Escape and the menu's Quit"
if start_game FALSE 640 480; then
  start_play || fail "windowed: Enter did not start play"
  press_until Up 5 caption_left "$game" 21.6 || fail "windowed: Up did not hop the frog"
  grab gnome-windowed >/dev/null
  quit_through_menu windowed
fi

echo "-- the settings window: the desktop shows at its corners"
app=$(new_app "$bin")
put_settings "$app" FALSE 640 480
start_program "$app" config
if form=$(wait_window 30 Config); then
  eval "$(xdotool getwindowgeometry --shell "$form")"
  corners_show_desktop() {
    picture=$(grab gnome-config) || return 1
    local x y
    for x in $((X + 1)) $((X + WIDTH - 2)); do
      for y in $((Y + 1)) $((Y + HEIGHT - 2)); do
        [[ $(rgb_at "$picture" "$x" "$y") == $(rgb_at "$desktop" "$x" "$y") ]] || return 1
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
  keys k:Tab s:100 k:Tab s:100 k:space
  wait_exit "$pid" 20 || fail "settings window: Quit by the keyboard did not end it"
  expect_clean_end "$app" 0 "settings window"
else
  fail "the settings window never showed"
fi
desk_quit || fail "the keys and pictures helper did not end"
finish
