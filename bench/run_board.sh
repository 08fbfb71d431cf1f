#!/usr/bin/env bash
# The board measured on loopback (release build): submissions from CLIENTS clients at once, each a
# distinct recording of the won golden game that the real check plays to its end, on SQLite and on
# PostgreSQL; then the top-100 page (GET /) on a store filled with 1 000 and with 100 000 entries.
# Prints the machine's load before each run.
#   bench/run_board.sh [SUBMISSIONS] [CLIENTS] [PAGE_REQUESTS]
# PONDIX_BENCH_PARTS picks what runs: "submit pages" (the default), "submit" or "pages".
# PostgreSQL's half runs when PONDIX_TEST_POSTGRES names a server (tests/board/with_postgres.sh
# makes one): tests/board/with_postgres.sh bench/run_board.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
submissions=${1:-100}
clients=${2:-20}
page_requests=${3:-500}
parts=${PONDIX_BENCH_PARTS:-submit pages}
build=${PONDIX_BENCH_BUILD:-$root/build-bench}
if [[ -z ${PONDIX_BENCH_NO_BUILD:-} ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDIX_TESTS=OFF >/dev/null
  cmake --build "$build" --parallel 2 --target pondix-board pondix-check pondix-mesh-reader \
    pondix_art_files pondix_bench_replay_variants pondix_bench_board_fill >/dev/null
fi
bin=$build/bin
work=$(mktemp -d /tmp/pondix-board-bench.XXXXXX)
board_pid=
stop_board() {
  if [[ -n $board_pid ]]; then
    kill "$board_pid" 2>/dev/null || true
    wait "$board_pid" 2>/dev/null || true
    board_pid=
  fi
}
trap 'stop_board; rm -rf "$work"' EXIT
load() { echo "  machine load: $(cut -d' ' -f1-3 /proc/loadavg)"; }

start_board() {  # LOG ARGS...: starts a board on a free loopback port; sets board_url
  local log=$1
  shift
  "$bin/pondix-board" --port 0 --check "$bin/pondix-check" --data "$bin" --sends 1000000 "$@" \
    2>>"$log" &
  board_pid=$!
  board_url=
  for _ in $(seq 300); do
    board_url=$(sed -n 's|.*listening on \(http://[^ ]*\)$|\1|p' "$log" | tail -n 1)
    [[ -n $board_url ]] && return 0
    kill -0 "$board_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the board did not start: $(tail -n 5 "$log")" >&2
  exit 1
}

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
won=$root/tests/replay/golden/won.replay
"$build/bench/pondix_bench_replay_variants" "$won" "$work/variants" "$submissions"
# Every variant must be a game the real check accepts with the won game's own result.
expected=$("$bin/pondix-check" --data "$bin" "$won")
for n in 0 $((submissions / 2)) $((submissions - 1)); do
  got=$("$bin/pondix-check" --data "$bin" "$work/variants/variant-$n.replay") || {
    echo "variant $n refused: $got" >&2
    exit 1
  }
  [[ $got == "$expected" ]] || {
    echo "variant $n checked otherwise than the won game: $got" >&2
    exit 1
  }
done
echo "check of the won game: $expected"
variants=("$work"/variants/*.replay)

submit() {  # STORE_NAME ARGS...: the load on a fresh board with that store
  echo "== $submissions submissions from $clients clients, $1"
  local name=$1
  shift
  start_board "$work/$name.log" "$@"
  load
  python3 "$root/bench/board_load.py" submit "$board_url" "$clients" "${variants[@]}"
  load
  stop_board
}
if [[ " $parts " == *" submit "* ]]; then
  submit SQLite --db "$work/submit.sqlite"
  if [[ -n ${PONDIX_TEST_POSTGRES:-} ]]; then
    submit PostgreSQL --postgres "$PONDIX_TEST_POSTGRES"
  fi
fi

season=$("$bin/pondix-check" --version | head -n 1)
season=${season#pondix-check }
# The page's stores are filled in memory (/dev/shm) when there is such a folder: each entry is a
# transaction of its own, and on disk 100 000 of them take many minutes of flushing. Reading the
# page does not write, so where the file lies changes nothing once it is in the page cache.
fill=$work
[[ -d /dev/shm && -w /dev/shm ]] && fill=$(mktemp -d /dev/shm/pondix-board-bench.XXXXXX)
trap 'stop_board; rm -rf "$work" "$fill"' EXIT
page() {  # ENTRIES: the top-100 page's timing on a store of that many entries
  echo "== GET / with $1 entries, $page_requests requests, one client"
  "$build/bench/pondix_bench_board_fill" --db "$fill/page-$1.sqlite" "$season" "$1"
  start_board "$work/page-$1.log" --db "$fill/page-$1.sqlite"
  local top
  top=$(curl -s "${board_url}")
  grep -q 'filler' <<<"$top" || {
    echo "the page does not list the filled entries" >&2
    exit 1
  }
  load
  python3 "$root/bench/board_load.py" get "$board_url" 1 "$page_requests"
  stop_board
}
if [[ " $parts " == *" pages "* ]]; then
  page 1000
  page 100000
fi
