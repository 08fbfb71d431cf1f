#!/usr/bin/env bash
# A short game of the real program under X, driven by key presses: Enter starts play on the start
# line, Up hops one hop toward the river, Escape returns to the menu, Down and Enter quit. The
# window caption shows the frog's z in play; the program must end by itself with exit code 0.
#   bash e2e_play.sh BIN_DIR
set -uo pipefail
bin=$(cd "${1:?usage: e2e_play.sh BIN_DIR}" && pwd)

work=$(mktemp -d)
pid=
cleanup() {
  if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

status=0
fail() {
  echo "FAIL: $*"
  status=1
}

source "$(dirname "$0")/../wait_for.sh"

caption_is() {
  [[ $(xdotool getwindowname "$window" 2>/dev/null) == "$1" ]]
}

caption_is_not() {
  ! caption_is "$1"
}

# Waits up to $2 seconds for the game window's caption to be $1.
wait_caption() {
  wait_for "$2" caption_is "$1" && return 0
  echo "caption is '$(xdotool getwindowname "$window" 2>/dev/null)', expected '$1'"
  return 1
}

# Takes a picture of the game window into FILE.
shot() {
  import -window "$window" "$1" 2>/dev/null
}

# Number of pixels where two pictures differ by more than a little.
changed_pixels() {
  compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1 | awk '{ printf "%d", $1 }'
}

# True when a picture taken now differs from FILE in more than COUNT pixels.
changed_from() {
  shot "$work/now.png" && (($(changed_pixels "$1" "$work/now.png") > $2))
}

# Waits up to SECONDS for the game to draw COUNT new pictures, each one differing from the last.
wait_frames() {
  local count=$1 seconds=$2 k
  shot "$work/frame0.png" || return 1
  for ((k = 1; k <= count; k++)); do
    wait_for "$seconds" changed_from "$work/frame$((k - 1)).png" 0 || return 1
    mv "$work/now.png" "$work/frame$k.png"
  done
}

alive() {
  kill -0 "$pid" 2>/dev/null
}

for file in "$bin"/*.x "$bin"/*.bmp "$bin"/*.wav; do ln -s "$file" "$work/"; done
cp "$bin/pondix" "$bin/pondix-mesh-reader" "$work/"
printf 'FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' >"$work/pondix.cfg"

# The captions below are written with the C locale's decimal point.
export LC_ALL=C
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# Memory errors still fail the run. Leak checking is left to the whole-game tests on the platform
# doubles: at exit the real desktop stack (SDL's D-Bus connection) leaves allocations that cannot
# be told apart from ours here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work" && exec ./pondix >"$work/out.txt" 2>&1) &
pid=$!

window=$(timeout 60 xdotool search --sync --class pondix 2>/dev/null | head -1)
if [[ -z $window ]]; then
  fail "the game window never showed"
  cat "$work/out.txt"
  exit 1
fi

# Holds a key until the caption reads $2 (or gives up after $3 seconds), then lets go.
hold_until_caption() {
  xdotool keydown "$1"
  wait_caption "$2" "$3"
  local found=$?
  xdotool keyup "$1"
  return $found
}

# The menu runs once start-up is over; Enter starts play with the frog on the start line. Start-up
# takes a while on a loaded machine, so Enter is held until play shows.
hold_until_caption Return 21.6 60 || fail "play did not start on the start line"

# One hop toward the river: 3.06 in 18 moving frames. A hop can start only once the frog has
# settled on the start line, a few frames into play, and a loaded machine draws slowly: hold Up
# until the frog leaves the line, then let go well before that hop lands, so exactly one starts.
xdotool keydown Up
wait_for 60 caption_is_not 21.6
xdotool keyup Up
wait_caption 18.54 60 || fail "the hop did not end 3.06 further on"

# Escape returns to the menu (the caption keeps the last z): held until the camera leaves the
# still view of play for the menu's orbit and half the picture (of 640 x 480) changes.
shot "$work/play.png" || fail "no picture of play"
xdotool keydown Escape
wait_for 60 changed_from "$work/play.png" 153600 || fail "Escape did not return to the menu"
xdotool keyup Escape

# Down chooses Quit: held while the game draws a few frames, so one of them reads it. Enter then
# quits; had Down been missed, Enter would start play again instead.
xdotool keydown Down
wait_frames 3 30 || fail "the menu draws no frames"
xdotool keyup Down
xdotool keydown Return
wait_for 60 eval '! alive || caption_is 21.6'
xdotool keyup Return 2>/dev/null
caption_is 21.6 && fail "Down was not read: Enter started play"

if kill -0 "$pid" 2>/dev/null; then
  fail "the game did not quit from the menu"
else
  wait "$pid"
  code=$?
  pid=
  [[ $code == 0 ]] || fail "the game ended with exit code $code"
fi
if grep -q "Sanitizer" "$work/out.txt"; then
  fail "sanitizer report"
  cat "$work/out.txt"
fi

[[ $status == 0 ]] && echo "PASS: start, hop, return to the menu, quit"
exit $status
