#!/usr/bin/env bash
# The board lane: pondix-board on a loopback port with SQLite in a temporary folder.
#  - with the real check: the golden games (lost.replay is the demo's kept game) and the demo accepted with the scores
#    `pondix --verify` gives; forged copies and damaged files refused with their reasons; the same
#    file twice one entry; a name holding <script> shown escaped; Watch in headless Chromium plays
#    the won game to its end line.
#  - with a stand-in check that answers at once (these cases test the server and its store, not
#    the rules, and a real check of 200 recordings would take minutes): 200 sendings from 20
#    clients at once all listed afterwards with no 5xx; the board killed with SIGKILL in the
#    middle of sendings and started again lists every sending it had answered.
#   bash tests/board/e2e_board.sh BIN_DIR
# BOARD_SHOTS=DIR keeps pictures of the pages and of Watch in DIR; BOARD_REFUSALS=FILE the
# refusals table.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(cd "${1:?usage: e2e_board.sh BIN_DIR}" && pwd)
source "$root/tests/e2e_cases.sh" board
golden=$root/tests/replay/golden
fixtures_tool=$bin/../tests/board_fixtures
web=${PONDIX_WEB_BUILD:-$root/build-web}

[[ -x $bin/pondix-board ]] || {
  fail "$bin/pondix-board is not built"
  finish
}
real_check=1
for program in "$bin/pondix-check" "$bin/pondix" "$fixtures_tool"; do
  [[ -x $program ]] || {
    fail "$program is not built: the cases with the real check cannot run"
    real_check=0
  }
done
for tool in curl python3; do
  command -v "$tool" >/dev/null || {
    fail "$tool is missing"
    finish
  }
done

files=$work/files
mkdir -p "$files"
key_a=$(printf 'a%.0s' {1..64})
key_b=$(printf 'b%.0s' {1..64})

# Starts a board logging into LOG (a new file for each start); sets board_pid and board_url.
# Arguments go to pondix-board.
start_board() {
  local log=$1
  shift
  "$bin/pondix-board" --port 0 "$@" 2>>"$log" &
  board_pid=$!
  started+=("$board_pid")
  board_url=
  for _ in $(seq 200); do
    board_url=$(sed -n 's|.*listening on \(http://[^ ]*\)$|\1|p' "$log" | tail -n 1)
    [[ -n $board_url ]] && return 0
    kill -0 "$board_pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "the board did not start: $(tail -n 5 "$log")"
  return 1
}

# Sends FILE as NAME with KEY; prints "STATUS BODY".
send() {
  local file=$1 name=$2 key=$3 out
  out=$(curl -s -o "$work/answer" -w '%{http_code}' -H "Authorization: Bearer $key" \
    -F "replay=@$file" --form-string "name=$name" "${board_url}api/games")
  echo "$out $(cat "$work/answer")"
}

json_field() { python3 -c 'import json,sys; print(json.loads(sys.argv[1])[sys.argv[2]])' "$2" "$1"; }

real_check_cases() {
# --- the real check ---------------------------------------------------------------------------

  app=$work/app
  cp -al "$bin" "$app" 2>/dev/null || cp -r "$bin" "$app"
  printf 'FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' >"$app/pondix.cfg"
  # --verify plays a copy: the file sent afterwards is the one the fixtures wrote, untouched.
  verify_line() {
    cp "$1" "$work/verify.replay"
    (cd "$app" && timeout 300 ./pondix --verify "$work/verify.replay" 2>/dev/null |
      grep '^replay ended at frame')
  }

  echo "== recordings"
  demo_check=$("$bin/pondix-check" --data "$bin" "$bin/demo.replay")
  read -r demo_score demo_energy demo_frames < <(python3 -c 'import json,sys
b = json.loads(sys.argv[1])["best"]
print(b["score"], b["energy"], b["frames"])' "$demo_check")
  "$fixtures_tool" "$files" "$golden/won.replay" "$bin/demo.replay" "$demo_score" "$demo_energy" \
    "$demo_frames" || fail "board_fixtures failed"
  head -c 700 "$golden/won.replay" >"$files/damaged-cut.replay"
  head -c 4000 /dev/urandom >"$files/damaged-noise.replay"
  { head -c 2000 "$golden/won.replay"; printf 'Z'; tail -c +2002 "$golden/won.replay"; } >"$files/damaged-byte.replay"

  start_board "$work/board.log" --db "$work/board.sqlite" --check "$bin/pondix-check" --data "$bin" \
    --web "$web" --check-memory 0 --check-seconds 60 --sends 1000 || finish

  echo "== real recordings are accepted with the scores --verify gives"
  declare -A ids
  # lost.replay is the demo session's kept game (the game keeps it as "last").
  for pair in "won.replay:$golden/won.replay:frog" "lost.replay:$golden/lost.replay:<script>x</script>" \
    "demo.replay:$bin/demo.replay:demo player"; do
    IFS=: read -r label file name <<<"$pair"
    expected=$(verify_line "$file")
    answer=$(send "$file" "$name" "$key_a")
    status=${answer%% *}
    body=${answer#* }
    if [[ $status != 201 ]]; then
      fail "$label: $answer"
      continue
    fi
    got="score $(json_field score "$body"), energy $(json_field energy "$body")"
    echo "  $label: $status, $got, rank $(json_field rank "$body"); --verify: $expected"
    [[ $expected == *": $got" ]] || fail "$label: the board found $got, --verify ended \"$expected\""
    ids[$label]=$(json_field id "$body")
  done

  echo "== forged and damaged files are refused with their reasons"
  refusals=$work/refusals.md
  echo "| file | status | words |" >"$refusals"
  echo "|---|---|---|" >>"$refusals"
  for case in forged-summary-score:422 forged-key-moved:422 forged-check-altered:422 \
    damaged-cut:400 damaged-noise:400 "damaged-byte:(400|422)"; do
    label=${case%%:*}
    want=${case##*:}
    answer=$(send "$files/$label.replay" "forger" "$key_b")
    status=${answer%% *}
    words=$(json_field error "${answer#* }" 2>/dev/null)
    echo "| $label | $status | $words |" >>"$refusals"
    echo "  $label: $status $words"
    # A changed byte may still read as a recording, then one out of step (422).
    [[ $status =~ ^$want$ && -n $words ]] || fail "$label: wanted $want with words, got $answer"
  done
  [[ -n ${BOARD_REFUSALS:-} ]] && cp "$refusals" "$BOARD_REFUSALS"
  forger=$(curl -s -o /dev/null -w '%{http_code}' "${board_url}api/players/forger")
  [[ $forger == 404 ]] || fail "a refused sending left the name forger on the board ($forger)"

  echo "== the same file twice is one entry"
  answer=$(send "$golden/won.replay" "frog" "$key_a")
  [[ ${answer%% *} == 200 && $(json_field id "${answer#* }") == "${ids[won.replay]:-}" ]] ||
    fail "the won game sent again: $answer"
  count=$(curl -s "${board_url}api/top" | grep -o '"id":"' | wc -l)
  [[ $count == 3 ]] || fail "the top list holds $count entries, not 3"

  echo "== a name holding <script> shows escaped"
  page=$(curl -s "$board_url")
  [[ $page == *'&lt;script&gt;x&lt;/script&gt;'* ]] || fail "the top page does not show the name escaped"
  [[ $page != *'<script>x'* ]] || fail "the top page holds the name's <script> as markup"

  echo "== Watch plays the won game in headless Chromium"
  if [[ ! -f $web/index.html ]]; then
    fail "no web build in $web (scripts/web --build-only makes it)"
  elif ! command -v node >/dev/null || ! command -v chromium >/dev/null; then
    fail "node or chromium is missing"
  else
    expected=$(verify_line "$golden/won.replay")
    BOARD_SHOTS=${BOARD_SHOTS:-} timeout 400 node "$here/e2e_board_watch.mjs" "$board_url" \
      "${ids[won.replay]:-0}" "$expected" || fail "Watch did not play the won game to its end"
  fi
  kill "$board_pid" 2>/dev/null
  wait "$board_pid" 2>/dev/null
}
((real_check)) && real_check_cases

# --- a stand-in check, for the server's load and its durability -------------------------------

stand_in=$work/stand-in-check
cat >"$stand_in" <<'CHECK'
#!/bin/sh
# Answers as pondix-check does, at once: the recording's first line is "score S energy E frames F".
[ "$1" = --version ] && { echo "pondix-check 0.0.0-stand-in"; exit 0; }
set -- $(head -n 1 "$1")
echo "{\"version\":\"0.0.0-stand-in\",\"end_line\":\"\",\"best\":{\"score\":$2,\"energy\":$4,\"frames\":$6},\"kept\":false}"
CHECK
chmod +x "$stand_in"
make_recordings() {  # PREFIX COUNT: distinct recordings in $files/PREFIX-N
  for n in $(seq "$2"); do printf 'score %d energy %d frames %d\n%s\n' $((n % 7 * 10)) $((n % 5 * 10)) \
    $((1000 + n)) "$1-$n" >"$files/$1-$n"; done
}
# One client: sends the recordings N, N+CLIENTS, ... of PREFIX; a line "STATUS ID" for each.
client() {
  local prefix=$1 first=$2 step=$3 count=$4 n out id
  local key
  key=$(printf '%064x' "$first")
  for ((n = first; n <= count; n += step)); do
    [[ -e $work/stop ]] && break
    out=$(curl -s -m 60 -w ' %{http_code}' -H "Authorization: Bearer $key" \
      -F "replay=@$files/$prefix-$n" --form-string "name=client $first" "${board_url}api/games")
    id=$(sed -n 's/.*"id":"\([0-9]*\)".*/\1/p' <<<"${out% *}")
    echo "${out##* } ${id:--}"
  done
}

start_board "$work/load.log" --db "$work/load.sqlite" --check "$stand_in" --sends 100000 \
  --queue 64 --check-memory 0 || finish

echo "== 200 sendings from 20 clients at once"
make_recordings flood 200
clients=()
for c in $(seq 20); do
  client flood "$c" 20 200 >"$work/flood-$c.txt" &
  clients+=($!)
done
wait "${clients[@]}"
cat "$work"/flood-*.txt >"$work/flood.txt"
statuses=$(cut -d' ' -f1 "$work/flood.txt" | sort | uniq -c | tr '\n' ' ')
echo "  statuses: $statuses"
grep -q '^5' "$work/flood.txt" && fail "answers of 5xx: $statuses"
[[ $(grep -c '^201 ' "$work/flood.txt") == 200 ]] || fail "not every sending made an entry: $statuses"
listed=0
for c in $(seq 20); do
  n=$(curl -s "${board_url}api/players/client%20$c" | grep -o '"id":"' | wc -l)
  listed=$((listed + n))
done
echo "  listed afterwards: $listed"
[[ $listed == 200 ]] || fail "$listed of 200 sendings listed"

echo "== SIGKILL in the middle of sendings, then a restart"
make_recordings kill 400
clients=()
for c in $(seq 20); do
  client kill "$c" 20 400 >"$work/kill-$c.txt" &
  clients+=($!)
done
# Killed once some sendings were answered, while the others are on their way.
for _ in $(seq 600); do
  (($(cat "$work"/kill-*.txt 2>/dev/null | grep -c '^201 ') >= 30)) && break
  sleep 0.1
done
kill -9 "$board_pid"
touch "$work/stop"
wait "${clients[@]}" 2>/dev/null
cat "$work"/kill-*.txt >"$work/kill.txt"
answered=$(grep -c '^201 ' "$work/kill.txt")
start_board "$work/restart.log" --db "$work/load.sqlite" --check "$stand_in" --sends 100000 \
  --check-memory 0 || finish
lost=0
while read -r status id; do
  [[ $status == 201 ]] || continue
  [[ $(curl -s -o /dev/null -w '%{http_code}' "${board_url}api/games/$id") == 200 ]] || lost=$((lost + 1))
done <"$work/kill.txt"
echo "  answered before the kill: $answered; listed after the restart: $((answered - lost))"
((answered > 0)) || fail "no sending was answered before the kill"
((lost == 0)) || fail "$lost answered sendings are missing after the restart"
grep -q '^5' "$work/kill.txt" && fail "answers of 5xx before the kill"

finish
