#!/usr/bin/env bash
# How steadily the real game shows its frames, alone and beside a background load, next to a
# reference program with the same frame wait and about the same processor use. Per load and
# phase (menu, then play) it prints, for the game and for the reference run at the same time:
# frames shown, the median, 99th percentile and longest interval between two swaps, the
# intervals over 25 ms and over 40 ms per 1000, and the processor seconds used per second. In play
# a scripted player gets the frog run over and drowned by turns. After the table, per load, every
# interval of the game over 25 ms with the step (procedure, frame service or platform call) that
# took longer than it usually does, a count of those causes, and the deaths of play; and the
# machine's load (1-minute average) when each load's run began and ended.
#   bench/run_pacing.sh [SECONDS [LOAD...]]
#   SECONDS: each phase's length (default 30). LOAD: alone, busy (one busy process per core at
#   normal priority), busy2 (two per core), build (a build of the project at the lowest priority);
#   default alone, busy and build.
#   PACING_MENU_DRAWS and PACING_PLAY_DRAWS set the reference's full-window quads per frame in
#   each phase (default 3 and 2: about the game's processor use at 640x480 on llvmpipe; compare
#   the cpu s/s columns). Starts Xvfb when there is no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
loads=("$@")
((${#loads[@]})) || loads=(alone busy build)
for load in "${loads[@]}"; do
  case $load in
    alone | busy | busy2 | build) ;;
    *)
      echo "unknown load '$load' (alone, busy, busy2 or build)" >&2
      exit 2
      ;;
  esac
done

if [[ -z ${DISPLAY:-} ]]; then
  exec "$root/scripts/with_xvfb" bash "$0" "$seconds" "${loads[@]}"
fi

build=$root/build-quality-bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDIX_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 2 --target pondix_bench_pacing >/dev/null
bench=$build/bench/pondix_bench_pacing

work=$(mktemp -d "${TMPDIR:-/tmp}/pondix-pacing.XXXXXX")
load_group=
pids=()
stop_load() {
  if [[ -n $load_group ]]; then
    kill -TERM -- "-$load_group" 2>/dev/null || true
    wait "$load_group" 2>/dev/null || true
    load_group=
  fi
}
cleanup() {
  local p
  stop_load
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Starts the load in a process group of its own, so that it and all it started end together.
start_load() {
  case $1 in
    alone) ;;
    busy | busy2)
      local per_core=1
      [[ $1 == busy2 ]] && per_core=2
      setsid bash -c 'for _ in $(seq $(($(nproc) * $1))); do (while :; do :; done) & done; wait' \
        load "$per_core" &
      load_group=$!
      ;;
    build)
      # A fresh build without the compiler cache, over and over, at the lowest priority.
      setsid nice -n 19 bash -c '
        while :; do
          rm -rf "$2"
          CCACHE_DISABLE=1 cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DPONDIX_TESTS=OFF >/dev/null 2>&1 || exit 1
          CCACHE_DISABLE=1 cmake --build "$2" --parallel "$(nproc)" >/dev/null 2>&1 || exit 1
        done' load "$root" "$work/load-build" &
      load_group=$!
      ;;
  esac
  if [[ $1 != alone ]]; then sleep 3; fi # the load gets going first
}

menu_draws=${PACING_MENU_DRAWS:-3}
play_draws=${PACING_PLAY_DRAWS:-2}
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "each phase ${seconds} s at 640x480, frame delay 18 ms (frames 19 ms apart when on time);" \
  "reference draws $menu_draws quads a frame in the menu, $play_draws in play"
printf '%-6s ' load
printf '%-9s %-6s %7s %9s %7s %8s %9s %9s %8s\n' program phase frames 'median ms' 'p99 ms' \
  'max ms' '>25ms/1k' '>40ms/1k' 'cpu s/s'
status=0
for load in "${loads[@]}"; do
  start_load "$load"
  load_before=$(cut -d' ' -f1 /proc/loadavg)
  ready=$work/ready-$load
  (cd "$work" && ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null} exec "$bench" game "$seconds" "$seconds" \
    "$ready" >"$work/game-$load.txt" 2>"$work/game-$load.err") &
  game=$!
  pids+=("$game")
  for _ in $(seq 1200); do
    [[ -e $ready ]] && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  if [[ ! -e $ready ]]; then
    echo "$load: the game showed no frame" >&2
    cat "$work/game-$load.err" >&2
    stop_load
    status=1
    continue
  fi
  "$bench" reference "$seconds" "$seconds" "$menu_draws" "$play_draws" \
    >"$work/reference-$load.txt" 2>"$work/reference-$load.err" &
  reference=$!
  pids+=("$reference")
  wait "$game" || { status=1; cat "$work/game-$load.err" >&2; }
  wait "$reference" || { status=1; cat "$work/reference-$load.err" >&2; }
  echo "machine load $load_before at the start, $(cut -d' ' -f1 /proc/loadavg) at the end" \
    >"$work/load-$load.txt"
  stop_load
  # Rows side by side per phase: the game's, then the reference's.
  for phase in menu play; do
    for file in "$work/game-$load.txt" "$work/reference-$load.txt"; do
      awk -v phase="$phase" -v load="$load" \
        '($1 == "game" || $1 == "reference") && $2 == phase { printf "%-6s %s\n", load, $0 }' "$file"
    done
  done
done
for load in "${loads[@]}"; do
  [[ -e $work/game-$load.txt ]] || continue
  echo
  echo "$load: $(cat "$work/load-$load.txt" 2>/dev/null)"
  grep -E '^(long|causes|deaths) ' "$work/game-$load.txt" || true
done
exit "$status"
