#!/usr/bin/env bash
# The board's check of a recording, measured: pondix-check (release build) on the won golden game,
# on one core, RUNS times one after another. Prints each run's processor time (user + system) and
# peak memory, their medians, and the recordings checked per second of wall time on that core.
# Target: the won game checked in at most 0.5 s of processor time.
#   bench/run_check.sh [RUNS] [RECORDING]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
recording=${2:-$root/tests/replay/golden/won.replay}
build=${PONDIX_BENCH_BUILD:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDIX_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 2 --target pondix-check pondix-mesh-reader pondix_art_files >/dev/null
check=$build/bin/pondix-check
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "recording: $recording"
"$check" "$recording" | head -c 300
echo
times=$(mktemp)
trap 'rm -f "$times"' EXIT
start=$(date +%s.%N)
for ((i = 0; i < runs; ++i)); do
  # %U %S: processor seconds of the check and its mesh reader; %M: the check's peak memory (KB).
  /usr/bin/time -a -o "$times" -f '%U %S %M' taskset -c 0 "$check" "$recording" >/dev/null
done
end=$(date +%s.%N)
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
cpu=$(awk '{ printf "%.3f\n", $1 + $2 }' "$times")
echo "runs: $runs"
echo "processor seconds a check: median $(median <<<"$cpu"), min $(sort -n <<<"$cpu" | head -1), max $(sort -n <<<"$cpu" | tail -1)"
echo "peak memory: median $(awk '{ print $3 }' "$times" | median) KB"
awk -v runs="$runs" -v start="$start" -v end="$end" \
  'BEGIN { printf "checked per second on one core (wall): %.2f\n", runs / (end - start) }'
awk -v cpu="$(median <<<"$cpu")" 'BEGIN { printf "checked per processor second: %.2f\n", 1 / cpu }'
