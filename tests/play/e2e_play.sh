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

# Holds a key long enough for a frame of the game to read it.
press() {
  xdotool keydown "$1"
  sleep 0.4
  xdotool keyup "$1"
}

# Waits up to $2 seconds for the game window's caption to be $1.
wait_caption() {
  local want=$1 seconds=$2 caption=
  for ((i = 0; i < seconds * 5; i++)); do
    caption=$(xdotool getwindowname "$window" 2>/dev/null) || true
    [[ $caption == "$want" ]] && return 0
    sleep 0.2
  done
  echo "caption is '$caption', expected '$want'"
  return 1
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
for ((i = 0; i < 300; i++)); do
  [[ $(xdotool getwindowname "$window" 2>/dev/null) != 21.6 ]] && break
  sleep 0.05
done
xdotool keyup Up
wait_caption 18.54 60 || fail "the hop did not end 3.06 further on"

# Escape returns to the menu (the caption keeps the last z); Down chooses Quit, Enter quits.
press Escape
sleep 2
press Down
sleep 3
press Return

for ((i = 0; i < 300; i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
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
