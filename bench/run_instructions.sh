#!/usr/bin/env bash
# The work of one frame of the menu or of play counted in processor instructions: the same
# however busy the machine is, so two builds can be compared on a shared machine. Runs the
# frame-cost benchmark under callgrind with the software renderer drawing on the game's thread
# (LP_NUM_THREADS=0), counts only the settled frames of the mode asked (not start-up, not the
# floor frames) and prints the instructions per frame. "floor" counts the floor frames (clear,
# one full-window textured quad, swap) run between the menu's frames instead: menu or play over
# floor is the frame-cost ratio in instructions, the same however busy the machine is.
#   bench/run_instructions.sh [menu|play|floor] [frames] [WIDTHxHEIGHT] [BUILD_FOLDER]
#   Defaults: menu, 20 frames, 640x480, build-quality-bench (made as run_frame_cost.sh makes it).
#   A build folder given is used as it is (for a build of another version of the source).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-menu}
frames=${2:-20}
size=${3:-640x480}
build=${4:-}
case $mode in
  menu | play | floor) ;;
  *)
    echo "usage: $0 [menu|play|floor] [frames] [WIDTHxHEIGHT] [BUILD_FOLDER]" >&2
    exit 2
    ;;
esac
command -v valgrind >/dev/null || {
  echo "valgrind is needed (scripts/setup --test installs it)" >&2
  exit 1
}
if [[ -z $build ]]; then
  build=$root/build-quality-bench
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDIX_TESTS=OFF >/dev/null
  cmake --build "$build" --parallel 2 --target pondix_bench_frame_cost >/dev/null
fi
bench=$build/bench/pondix_bench_frame_cost
out=$(mktemp "${TMPDIR:-/tmp}/pondix-instructions.XXXXXX")
trap 'rm -f "$out" "$out".*' EXIT
run=(env LP_NUM_THREADS=0 PONDIX_BENCH_INSTRUCTIONS="$mode" ALSOFT_DRIVERS=null
  valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no
  --callgrind-out-file="$out" "$bench" "$frames" "$size")
if [[ -z ${DISPLAY:-} ]]; then
  table=$("$root/scripts/with_xvfb" "${run[@]}" 2>"$out.log") || {
    cat "$out.log" >&2
    exit 1
  }
else
  table=$("${run[@]}" 2>"$out.log") || {
    cat "$out.log" >&2
    exit 1
  }
fi
counted=$(sed -n 's/.*instructions counted over \([0-9]*\) frames.*/\1/p' <<<"$table")
total=$(sed -n 's/^summary: \([0-9]*\).*/\1/p' "$out")
if [[ -z $counted || -z $total || $counted -eq 0 ]]; then
  echo "no frames were counted" >&2
  cat "$out.log" >&2
  exit 1
fi
echo "$mode at $size: $counted frames, $((total / counted)) instructions a frame"
