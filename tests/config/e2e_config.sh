#!/usr/bin/env bash
# The settings program on a real X server (no window manager): it opens centred, cut to its skin's
# outline; Save by a click writes pondix.cfg; Quit and the close button leave it alone; the title
# and the bare skin drag the window, other controls do not; a short file is reported and ends it.
set -euo pipefail
bin=$(cd "$1" && pwd)
probe=$bin/../tests/config_x_probe
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The program reads and writes pondix.cfg beside itself: run a copy in the temp folder.
cp "$bin/config" "$work/"
for f in skin.bmp monitor.bmp preview.bmp icon32.bmp icon16.bmp; do
  if [[ -f $bin/$f ]]; then cp "$bin/$f" "$work/"; fi
done
cfg=$work/pondix.cfg
lines() { printf '%s\r\n' "$@"; }
put() { lines "$@" >"$cfg"; }
expect_file() {
  local want
  want=$(lines "$@" | od -c)
  [[ $(od -c <"$cfg") == "$want" ]] || fail "pondix.cfg is $(od -c <"$cfg"), expected $*"
}

start() {
  "$work/config" &
  pid=$!
  pids+=("$pid")
}

# Waits up to 10 s for a visible window with exactly this title; prints its id.
find_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s for the program to end and sets `status` to its exit status.
wait_end() {
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      status=0
      wait "$pid" || status=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

origin() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y"
}

# Waits up to 10 s for window $1 to stand at ($2, $3).
wait_origin() {
  for _ in $(seq 100); do
    [[ $(origin "$1") == "$2 $3" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s for window $1 to have its outline.
wait_outline() {
  for _ in $(seq 100); do
    [[ $("$probe" inside "$1" 0 0 2>/dev/null) == 0 ]] && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to 10 s for pondix.cfg to hold these lines, then checks it.
wait_file() {
  local want
  want=$(lines "$@" | od -c)
  for _ in $(seq 100); do
    [[ $(od -c <"$cfg") == "$want" ]] && return 0
    sleep 0.1
  done
  expect_file "$@"
}

# The program handles the pointer's events in the order they come: no pause is needed between
# them, and each check waits for the effect it looks for.
click() {
  xdotool mousemove "$1" "$2" click 1
}

# Presses at a window point, moves by (dx, dy) and releases.
drag() {
  local win=$1 x=$2 y=$3 dx=$4 dy=$5 ox oy
  read -r ox oy < <(origin "$win")
  xdotool mousemove $((ox + x)) $((oy + y)) mousedown 1
  xdotool mousemove $((ox + x + dx / 2)) $((oy + y + dy / 2))
  xdotool mousemove $((ox + x + dx)) $((oy + y + dy))
  xdotool mouseup 1
}

eval "$(xwininfo -root | awk '/Width:/ {print "screen_w=" $2} /Height:/ {print "screen_h=" $2}')"

echo "-- opens centred with the skin's outline"
put FALSE 640 480 FALSE TRUE FALSE 18
start
win=$(find_window Config) || fail "no Config window"
wait_outline "$win" || fail "the window never took its outline"
read -r x y < <(origin "$win")
size=$(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[[ $size == 280x180 ]] || fail "window is $size"
[[ $x == $(((screen_w - 280) / 2)) && $y == $(((screen_h - 180) / 2)) ]] ||
  fail "window at $x,$y on a ${screen_w}x$screen_h screen"
read -r runs left top right bottom < <("$probe" shape "$win")
[[ $runs == 192 ]] || fail "outline has $runs row rectangles"
[[ $left -gt 0 && $top -gt 0 && $right -lt 280 && $bottom -lt 180 ]] ||
  fail "outline spans $left,$top to $right,$bottom: the margin is not cut away"
[[ $("$probe" inside "$win" 0 0) == 0 ]] || fail "top-left pixel is part of the window"
[[ $("$probe" inside "$win" 140 100) == 1 ]] || fail "the panel is not part of the window"
# The pointer over the cut-away margin is over whatever lies below, not over the window.
xdotool mousemove $((x + 1)) $((y + 1))
eval "$(xdotool getmouselocation --shell)"
[[ $WINDOW != "$win" ]] || fail "the margin still belongs to the window"

echo "-- Save by a click writes the file; the window stays"
click $((x + 47)) $((y + 157))  # Play Music
click $((x + 185)) $((y + 159)) # Save
wait_file FALSE 640 480 TRUE TRUE FALSE 18
kill -0 "$pid" 2>/dev/null || fail "the program ended on Save"

echo "-- the title and the bare skin drag the window; the icon and the monitor do not"
drag "$win" 80 12 50 40
nx=$((x + 50)) ny=$((y + 40))
wait_origin "$win" $nx $ny || fail "title drag moved $x,$y to $(origin "$win")"
# Presses on the icon and the monitor must not move the window: the skin drag after them, handled
# after them, ends exactly where it would from the title drag's place.
drag "$win" 20 12 60 60 # imgIcon
drag "$win" 60 80 60 60 # picPreview
drag "$win" 8 150 -30 -20 # bare skin left of Play Music
sx=$((nx - 30)) sy=$((ny - 20))
wait_origin "$win" $sx $sy ||
  fail "the icon, the monitor or the skin drag left the window at $(origin "$win"), not $sx $sy"

echo "-- Quit leaves the file untouched"
click $((sx + 168)) $((sy + 100)) # Render Flat
click $((sx + 236)) $((sy + 159)) # Quit
wait_end || fail "Quit did not end the program"
[[ $status == 0 ]] || fail "Quit ended with status $status"
expect_file FALSE 640 480 TRUE TRUE FALSE 18

echo "-- the close button leaves the file untouched"
start
win=$(find_window Config) || fail "no Config window"
wait_outline "$win" || fail "the window never took its outline"
read -r x y < <(origin "$win")
click $((x + 168)) $((y + 128)) # Fullscreen
click $((x + 264)) $((y + 13))  # close button
wait_end || fail "the close button did not end the program"
[[ $status == 0 ]] || fail "the close button ended with status $status"
expect_file FALSE 640 480 TRUE TRUE FALSE 18

echo "-- a six-line file is reported and the program ends"
put FALSE 640 480 FALSE TRUE FALSE
start
error=$(find_window Error) || fail "no Error message"
if xdotool search --onlyvisible --name '^Config$' >/dev/null 2>&1; then
  fail "the settings window was shown"
fi
xdotool key Return
wait_end || fail "the program did not end after the message"
[[ $status != 0 ]] || fail "ended with status 0 after failing to read the file"
expect_file FALSE 640 480 FALSE TRUE FALSE
echo "PASS"
