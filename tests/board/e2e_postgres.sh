#!/usr/bin/env bash
# The PostgreSQL lane: a real PostgreSQL 15 cluster made in a temporary folder by an ordinary user
# (tests/board/with_postgres.sh), two pondix-board processes on it, sendings from 20 clients
# spread over both; afterwards both list the same entries in the same order, and a name taken
# through one board is refused through the other. The recordings are checked by a stand-in that
# answers at once: this lane tests the shared store, not the rules (the SQLite lane does those).
#   bash tests/board/e2e_postgres.sh BIN_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:?usage: e2e_postgres.sh BIN_DIR}" && pwd)

if [[ -z ${PONDIX_TEST_POSTGRES:-} ]]; then
  exec "$here/with_postgres.sh" bash "$0" "$@"
fi
root=$(cd "$here/../.." && pwd)
source "$root/tests/e2e_cases.sh" postgres

[[ -x $bin/pondix-board ]] || {
  fail "$bin/pondix-board is not built"
  finish
}
for tool in curl python3; do
  command -v "$tool" >/dev/null || {
    fail "$tool is missing"
    finish
  }
done

files=$work/files
mkdir -p "$files"
stand_in=$work/stand-in-check
cat >"$stand_in" <<'CHECK'
#!/bin/sh
# Answers as pondix-check does, at once: the recording's first line is "score S energy E frames F".
[ "$1" = --version ] && { echo "pondix-check 0.0.0-stand-in"; exit 0; }
set -- $(head -n 1 "$1")
echo "{\"version\":\"0.0.0-stand-in\",\"end_line\":\"\",\"best\":{\"score\":$2,\"energy\":$4,\"frames\":$6},\"kept\":false}"
CHECK
chmod +x "$stand_in"

# Starts a board on the shared database, its log in LOG.
start_board() {
  "$bin/pondix-board" --port 0 --postgres "$PONDIX_TEST_POSTGRES" --check "$stand_in" \
    --sends 100000 --queue 64 --check-memory 0 2>>"$1" &
  started+=("$!")
}
# The address a board started with LOG listens on, once it does.
board_url() {
  local url
  for _ in $(seq 300); do
    url=$(sed -n 's|.*listening on \(http://[^ ]*\)$|\1|p' "$1" | tail -n 1)
    [[ -n $url ]] && { echo "$url"; return 0; }
    sleep 0.1
  done
  return 1
}

echo "== two boards on one PostgreSQL"
# Started together: both bring the schema up to date at once (the advisory lock serialises it).
start_board "$work/a.log"
start_board "$work/b.log"
board_a=$(board_url "$work/a.log")
board_b=$(board_url "$work/b.log")
if [[ -z $board_a || -z $board_b ]]; then
  fail "a board did not start: $(tail -n 5 "$work/a.log" "$work/b.log")"
  finish
fi

echo "== 200 sendings from 20 clients, every other one through the other board"
for n in $(seq 200); do
  printf 'score %d energy %d frames %d\n%s\n' $((n % 7 * 10)) $((n % 5 * 10)) $((1000 + n % 3)) \
    "game-$n" >"$files/game-$n"
done
client() {  # CLIENT: sends games CLIENT, CLIENT+20, ... alternately through both boards
  local c=$1 n key url i=0
  key=$(printf '%064x' "$c")
  for ((n = c; n <= 200; n += 20)); do
    url=$board_a
    ((i++ % 2)) && url=$board_b
    curl -s -m 60 -o /dev/null -w '%{http_code}\n' -H "Authorization: Bearer $key" \
      -F "replay=@$files/game-$n" --form-string "name=client $c" "${url}api/games"
  done
}
clients=()
for c in $(seq 20); do
  client "$c" >"$work/client-$c.txt" &
  clients+=($!)
done
wait "${clients[@]}"
statuses=$(cat "$work"/client-*.txt | sort | uniq -c | tr '\n' ' ')
echo "  statuses: $statuses"
[[ $(cat "$work"/client-*.txt | grep -c '^201$') == 200 ]] || fail "not every sending made an entry: $statuses"

echo "== both boards list the same entries in the same order"
listing() {  # URL: the top list: id, name (two words here), score, energy, frames; one entry a line
  curl -s "${1}api/top" | python3 -c '
import json, sys
for e in json.load(sys.stdin)["entries"]:
    print(e["id"], e["name"], e["score"], e["energy"], e["frames"])'
}
listing "$board_a" >"$work/top-a.txt"
listing "$board_b" >"$work/top-b.txt"
entries=$(wc -l <"$work/top-a.txt")
echo "  listed: $entries through each"
[[ $entries == 100 ]] || fail "the top list holds $entries entries, not 100"
cmp -s "$work/top-a.txt" "$work/top-b.txt" || fail "the boards list different tops: $(diff "$work/top-a.txt" "$work/top-b.txt" | head -n 5)"
sort -k4,4nr -k5,5nr -k6,6n -s "$work/top-a.txt" | cmp -s - "$work/top-a.txt" ||
  fail "the top list is not in the order score, energy, frames"
for c in 1 7 20; do
  a=$(curl -s "${board_a}api/players/client%20$c" | python3 -c 'import json,sys; print([e["id"] for e in json.load(sys.stdin)["entries"]])')
  b=$(curl -s "${board_b}api/players/client%20$c" | python3 -c 'import json,sys; print([e["id"] for e in json.load(sys.stdin)["entries"]])')
  [[ $a == "$b" && $a != "[]" ]] || fail "client $c's games differ between the boards: $a / $b"
  [[ $(python3 -c 'import sys; print(len(eval(sys.argv[1])))' "$a") == 10 ]] || fail "client $c has not 10 games: $a"
done

echo "== a name taken through one board is taken on the other"
printf 'score 1 energy 1 frames 1\nanother\n' >"$files/another"
status=$(curl -s -o /dev/null -w '%{http_code}' -H "Authorization: Bearer $(printf '%064x' 999)" \
  -F "replay=@$files/another" --form-string "name=client 1" "${board_b}api/games")
[[ $status == 409 ]] || fail "another key took 'client 1' through the other board: $status"

finish
