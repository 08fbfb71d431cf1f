#!/usr/bin/env bash
# The paced game's processor use: runs the real pondix (optimised build, 640x480 unless a size is
# given, default frame delay) under X for SECONDS in the menu and SECONDS in play (hopping, keys
# sent by xdotool) and
# prints, per phase, the processor seconds per wall second and the resident memory, the peak
# memory, and the frame period in play (the game sets its caption once a frame) against
# FrameDelay + 1. Right after the game, the paced floor (the same frame wait, then clear, one
# full-window textured quad and swap, at the same size) runs for SECONDS, and the menu's and
# play's processor time are given as multiples of the floor's.
#   scripts/bench_cpu.sh [SECONDS [WIDTHxHEIGHT]]   (default 20 and 640x480; starts Xvfb when
#   there is no display)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
size=${2:-640x480}
if [[ ! $size =~ ^([1-9][0-9]*)x([1-9][0-9]*)$ ]]; then
  echo "usage: $0 [SECONDS [WIDTHxHEIGHT]]" >&2
  exit 2
fi
width=${BASH_REMATCH[1]}
height=${BASH_REMATCH[2]}

if [[ -z ${DISPLAY:-} ]]; then
  exec "$root/scripts/with_xvfb" bash "$0" "$@"
fi

build=${PONDIX_BENCH_BUILD:-$root/build-quality-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDIX_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 2 --target pondix pondix_bench_pacing >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/pondix-cpu.XXXXXX")
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

app=$work/app
cp -al "$build/bin" "$app" 2>/dev/null || cp -r "$build/bin" "$app"
rm -f "$app/pondix.cfg"
printf 'FALSE\r\n%s\r\n%s\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' "$width" "$height" >"$app/pondix.cfg"
frame_delay=18

(cd "$app" && ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} exec ./pondix >/dev/null 2>"$work/stderr.txt") &
game=$!
pids+=("$game")

wid=
for _ in $(seq 150); do
  wid=$(xdotool search --onlyvisible --classname '^pondix$' 2>/dev/null | head -1 || true)
  [[ -n $wid ]] && break
  sleep 0.2
done
[[ -n $wid ]] || { echo "the game window never showed" >&2; exit 1; }
sleep 3  # start-up's loading screen

# Processor time of the game so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$game/status"; }
hz=$(getconf CLK_TCK)

measure() {
  local name=$1 t0 c0 t1 c1
  load_at[$name]=$(cut -d' ' -f1 /proc/loadavg)
  t0=$EPOCHREALTIME
  c0=$(cpu_ticks)
  sleep "$seconds"
  t1=$EPOCHREALTIME
  c1=$(cpu_ticks)
  awk -v n="$name" -v t0="$t0" -v t1="$t1" -v c0="$c0" -v c1="$c1" -v hz="$hz" -v rss="$(rss_kb)" \
    'BEGIN { wall = t1 - t0; cpu = (c1 - c0) / hz;
             printf "%-6s %8.1f %8.2f %10.3f %10.1f\n", n, wall, cpu, cpu / wall, rss / 1024 }' |
    tee -a "$work/phases.txt"
}
declare -A load_at

press() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}

echo "phase   wall s    cpu s  cpu/wall s     rss MB"
measure menu

press Return
sleep 1
# Every caption change is one frame of play; each is stamped as it arrives.
(
  xprop -spy -id "$wid" _NET_WM_NAME &
  echo $! >"$work/xprop.pid"
  wait
) | while read -r _; do echo "$EPOCHREALTIME"; done >"$work/frames.txt" &
pids+=($!)
# A player hopping forward twice a second (and back into play after a game ends).
(
  while :; do
    press Up
    sleep 0.35
    press Return
  done
) &
pids+=($!)
measure play
kill "$(cat "$work/xprop.pid")" 2>/dev/null || true

peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$game/status")
awk -v peak="$peak" 'BEGIN { printf "peak memory %.1f MB\n", peak / 1024 }'
# Frame periods: consecutive caption stamps; gaps of the death and end sequences (which set no
# caption) are left out.
awk 'NR > 1 { d = ($1 - last) * 1000; if (d < 100) printf "%.3f\n", d } { last = $1 }' \
  "$work/frames.txt" | sort -n >"$work/periods.txt"
awk -v want=$((frame_delay + 1)) '
  { v[NR] = $1; sum += $1 }
  END {
    if (NR == 0) { print "frame period in play: no frames seen"; exit }
    printf "frame period in play: mean %.2f ms, median %.2f ms over %d frames (FrameDelay + 1 = %d ms)\n",
      sum / NR, v[int((NR + 1) / 2)], NR, want
  }' "$work/periods.txt"
kill -TERM "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true

# The paced floor, right after the game, at the same size: its menu phase is the measured one.
floor_load=$(cut -d' ' -f1 /proc/loadavg)
"$build/bench/pondix_bench_pacing" reference "$seconds" 0.5 1 1 "${width}x${height}" \
  >"$work/floor.txt"
floor=$(awk '$1 == "reference" && $2 == "menu" { print $NF }' "$work/floor.txt")
awk -v floor="$floor" -v size="${width}x${height}" -v lm="${load_at[menu]}" \
  -v lp="${load_at[play]}" -v lf="$floor_load" '
  BEGIN { printf "paced floor at %s: %.3f cpu s/s (load %s)\n", size, floor, lf }
  $1 == "menu" || $1 == "play" {
    printf "%s / floor: %.2f (load %s)\n", $1, $4 / floor, ($1 == "menu" ? lm : lp)
  }' "$work/phases.txt"
