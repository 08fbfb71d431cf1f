#!/usr/bin/env bash
# Ending the game on a desktop whose display modes really change, with a window manager: the
# menu's Quit, the window manager's close request (Alt+F4) and SIGTERM and SIGINT each end the
# game with status 0 and no X error, windowed and in full screen (a real mode switch, and a size
# the display has no mode for); the desktop gets its own mode back.
#   scripts/with_desktop bash e2e_desktop_fullscreen.sh BIN_DIR
set -uo pipefail
bin=$(cd "${1:?usage: e2e_desktop_fullscreen.sh BIN_DIR}" && pwd)
source "$(dirname "$0")/lib.sh"

desktop=$(screen_size)

# Starts the game in LAYOUT (fullscreen flag, width, height), starts play, ends the game by WAY
# (the menu's Quit, Alt+F4, a signal) and checks the end.
run_case() {
  local full=$1 width=$2 height=$3 way=$4 what="$1 $2x$3, $4" app game
  echo "-- $what"
  app=$(new_app "$bin")
  put_settings "$app" "$full" "$width" "$height"
  start_program "$app" pondix
  if ! game=$(wait_game_window 60); then
    fail "$what: the game window never showed"
    kill -9 "$pid" 2>/dev/null
    return
  fi
  if [[ $full == TRUE ]]; then
    case $width in
      800 | 1024) wait_for 20 screen_is "${width}x$height" || fail "$what: the display is $(screen_size)" ;;
      *) wait_for 20 screen_is "$desktop" || fail "$what: the display is $(screen_size)" ;;
    esac
  fi
  # Enter in the menu starts play: the caption shows the frog on the start line.
  hold_until_caption Return "$game" 21.6 60 || fail "$what: play did not start"
  shot "fullscreen-$full-${width}x$height-$way"
  case $way in
    quit) quit_from_play "$game" ;;
    close) xdotool key alt+F4 ;;
    sigterm) kill -TERM "$pid" ;;
    sigint) kill -INT "$pid" ;;
  esac
  wait_exit "$pid" 30 || fail "$what: the game did not end"
  xdotool keyup Return
  expect_clean_end "$app" 0 "$what"
  wait_for 10 screen_is "$desktop" || fail "$what: the display stayed at $(screen_size)"
}

for way in quit close sigterm sigint; do
  run_case TRUE 800 600 "$way"
done
run_case TRUE 1024 768 quit
run_case TRUE 1024 768 close
run_case TRUE 512 384 quit
run_case TRUE 512 384 sigterm
run_case FALSE 640 480 quit
run_case FALSE 640 480 close
finish
