#!/usr/bin/env bash
# Builds the frame-cost benchmark and the art in an optimised build and prints its table: per
# display size, the floor (clear, one full-window textured bilinear quad, swap, measured in the
# same run), the median work of one frame in the menu and in play and their ratios to the floor,
# the 95th percentiles, processor times, and the start-up time to the first menu frame without
# the prescribed waits (under Xvfb when there is no display). With a folder, the menu's and
# play's frames-th frames are saved there as pictures.
#   bench/run_frame_cost.sh [frames per mode] [WIDTHxHEIGHT [SHOT_FOLDER]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-quality-bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDIX_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 2 --target pondix_bench_frame_cost >/dev/null
bench=$build/bench/pondix_bench_frame_cost
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
if [ -n "${DISPLAY:-}" ]; then
  "$bench" "$@"
else
  "$root/scripts/with_xvfb" "$bench" "$@"
fi
