#!/usr/bin/env bash
# Builds the frame-render benchmark in an optimised build and runs it (under Xvfb when there is
# no display). Usage: bench/run_render.sh [frames per size]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDIX_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 2 --target pondix_bench_render >/dev/null
bench=$build/bench/pondix_bench_render
if [ -n "${DISPLAY:-}" ]; then
  "$bench" "$@"
else
  "$root/scripts/with_xvfb" "$bench" "$@"
fi
