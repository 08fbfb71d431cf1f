#!/usr/bin/env bash
# Sending games to a board from the real program (pondix --submit and --forget): to a board on a
# loopback port (accepted with its rank and the game's page; refused in the board's words; a
# name that belongs to another player's key; forgotten), and to addresses where no working
# board is: nothing listening, a board too slow to answer, a web server that is not a board, a
# host that cannot be found. Each ends with its own sentence and exit status.
#   bash e2e_submit.sh BIN_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:?usage: e2e_submit.sh BIN_DIR}" && pwd)
source "$here/../badinput/lib.sh"
source "$here/../wait_for.sh"
export LC_ALL=C
golden=$here/../replay/golden/won.replay

# A private copy of the programs with the golden won game kept as the best game.
new_player() {
  local app
  app=$(new_app "$bin")
  mkdir -p "$app/replays"
  cp "$golden" "$app/replays/best.replay"
  echo "$app"
}

# Runs pondix of APP with ARGS, waits for it (up to 300 s: the board plays the game again); sets
# $rc.
run_pondix() {
  local app=$1
  shift
  (cd "$app" && exec ./pondix "$@" >"$app/stdout.txt" 2>"$app/stderr.txt") &
  pid=$!
  started+=("$pid")
  wait_exit "$pid" 300
}

expect_stdout() {
  local app=$1 pattern=$2
  grep -qE "$pattern" "$app/stdout.txt" ||
    fail "standard output lacks /$pattern/: $(head -c 300 "$app/stdout.txt")"
}

# A free loopback port (nothing listens on it once this returns).
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Starts a stand-in server of MODE; sets $port.
start_stand_in() {
  local mode=$1 port_file=$work/port-$RANDOM
  python3 "$here/stand_in.py" "$mode" "$port_file" &
  started+=("$!")
  wait_for 20 test -s "$port_file" || fail "the $mode stand-in did not start"
  port=$(cat "$port_file")
}

# --- No working board: each failure has its own sentence and status, and no key is left
# unless a send was attempted.
app=$(new_player)
echo "== board down"
run_pondix "$app" --submit --board "http://127.0.0.1:$(free_port)" --name Ann
expect_orderly_end "$app" 3
expect_stderr "$app" "is not running: nothing answers there. Nothing was sent."

echo "== no network"
run_pondix "$app" --submit best --board http://pondix-board.invalid/ --name Ann
expect_orderly_end "$app" 6
expect_stderr "$app" "Cannot reach the board at http://pondix-board.invalid/: its host cannot be found"

echo "== not a board"
start_stand_in not-a-board
run_pondix "$app" --submit --board "http://127.0.0.1:$port/" --name Ann
expect_orderly_end "$app" 5
expect_stderr "$app" "http://127.0.0.1:$port/ is not a Pondix board: it answered \(HTTP status 200\)"

echo "== slow board"
start_stand_in slow
begun=$SECONDS
PONDIX_BOARD_TIMEOUT=2 run_pondix "$app" --submit --board "http://127.0.0.1:$port/" --name Ann
expect_orderly_end "$app" 4
expect_stderr "$app" "did not answer within 2 seconds; it may be busy"
((SECONDS - begun < 30)) || fail "the slow board held the program $((SECONDS - begun)) s"

echo "== no board address"
run_pondix "$app" --submit --name Ann
expect_orderly_end "$app" 2
expect_stderr "$app" "no board address: give one with --board URL, or write it on a line of .*/board.cfg"

# The key was made at the first send and is private; the refused name was not kept.
key=$app/replays/board.key
[[ $(stat -c %a "$key" 2>/dev/null) == 600 ]] || fail "the key is not private: $(ls -l "$key" 2>&1)"
grep -qxE '[0-9a-f]{64}' "$key" || fail "the key is not 64 hexadecimal digits"
[[ ! -e $app/replays/board-name ]] || fail "a name was kept though no board took it"
[[ ! -e $app/pondix.cfg ]] || fail "sending wrote the settings file"

# --- A real board on a loopback port, with its SQLite store in the work folder.
check=$bin/pondix-check
if [[ ! -x $check ]]; then
  # Until the board's check program is built beside it, the game's own --verify stands in: the
  # same rules, answering as the check does.
  check=$work/check
  cat >"$check" <<CHECK
#!/bin/sh
version=\$("$bin/pondix" --version | cut -d' ' -f2)
if [ "\$1" = --version ]; then echo "pondix-check \$version"; exit 0; fi
[ "\$1" = --data ] && shift 2
line=\$("$bin/pondix" --verify "\$1" 2>/dev/null | tail -n 1)
set -- \$(echo "\$line" | sed -n 's/^replay ended at frame \([0-9]*\): score \([0-9]*\), energy \(-*[0-9]*\)\$/\1 \2 \3/p')
[ -n "\$3" ] || { echo '{"error":"out_of_step","message":"This game does not play by the rules."}'; exit 1; }
echo "{\\"version\\":\\"\$version\\",\\"end_line\\":\\"\$line\\",\\"best\\":{\\"score\\":\$2,\\"energy\\":\$3,\\"frames\\":\$1},\\"kept\\":true}"
CHECK
  chmod +x "$check"
fi
XDG_STATE_HOME=$work/state "$bin/pondix-board" --port 0 --db "$work/board.sqlite" --check "$check" \
  --data "$bin" --temp "$work" --sends 1000 --check-seconds 300 --check-memory 0 \
  2>"$work/board.log" &
started+=("$!")
if ! wait_for 60 grep -q "listening on http://127.0.0.1:" "$work/board.log"; then
  fail "the board did not start: $(tail -3 "$work/board.log")"
  finish
fi
board=$(sed -n 's|.*listening on \(http://127.0.0.1:[0-9]*/\).*|\1|p' "$work/board.log" | head -1)
# The board plays each game again before it answers: give it time on a loaded machine.
export PONDIX_BOARD_TIMEOUT=300

# The board's own words for sending FILE under NAME with the key of APP, asked with curl.
board_words() {
  local app=$1 name=$2 file=$3
  curl -sS -H "Authorization: Bearer $(cat "$app/replays/board.key")" -F "replay=@$file" \
    -F "name=$name" "${board}api/games" |
    python3 -c 'import json, sys; print(json.load(sys.stdin)["error"])'
}

# A JSON field of a board's answer to GET PATH.
board_field() {
  curl -sS "$board$1" | python3 -c "import json, sys; print(json.load(sys.stdin)$2)"
}

ann=$(new_player)
echo "== accepted with its rank and its page"
run_pondix "$ann" --submit best --board "$board" --name Ann
expect_orderly_end "$ann" 0
expect_stdout "$ann" "^The board took your game: rank 1 in season .* \(score 60, energy 40\)\.\$"
page=$(sed -n 's/^Its page: //p' "$ann/stdout.txt")
[[ $page =~ ^${board}games/[^/]+$ ]] || fail "the game's page is not an address on the board: '$page'"
id=${page##*/}
[[ $(curl -s -o /dev/null -w '%{http_code}' "$page") == 200 ]] || fail "the page $page is not there"
[[ $(board_field "api/games/$id" '["name"]') == Ann ]] || fail "the board's entry is not Ann's"

echo "== the same game again, the address from board.cfg, the name kept"
echo "$board" >"$ann/board.cfg"
run_pondix "$ann" --submit
expect_orderly_end "$ann" 0
expect_stdout "$ann" "^The board already had this game: rank 1 in season"
expect_stdout "$ann" "^Its page: $page\$"

bea=$(new_player)
cp "$here/../replay/golden/lost.replay" "$bea/replays/best.replay"
echo "== a name that belongs to another key"
run_pondix "$bea" --submit --board "$board" --name Ann
expect_orderly_end "$bea" 1
words=$(board_words "$bea" Ann "$bea/replays/best.replay")
[[ -n $words && $(cat "$bea/stderr.txt") == "pondix: $words" ]] ||
  fail "not the board's words '$words': $(cat "$bea/stderr.txt")"
[[ ! -e $bea/replays/board-name ]] || fail "a refused name was kept"

echo "== refused in the board's words: a name too long"
long=ABCDEFGHIJKLMNOPQRSTUVWXYZ
run_pondix "$bea" --submit --board "$board" --name "$long"
expect_orderly_end "$bea" 1
words=$(board_words "$bea" "$long" "$bea/replays/best.replay")
[[ -n $words && $(cat "$bea/stderr.txt") == "pondix: $words" ]] ||
  fail "not the board's words '$words': $(cat "$bea/stderr.txt")"

echo "== another name: ranked after the better game"
run_pondix "$bea" --submit --board "$board" --name Bea
expect_orderly_end "$bea" 0
expect_stdout "$bea" "^The board took your game: rank 2 in season .* \(score 0, energy 0\)\.\$"

echo "== from the menu entry: the name asked in a box, the answer shown in one"
cleo=$(new_player)
cp "$bin/demo.replay" "$cleo/replays/best.replay"
echo "$board" >"$cleo/board.cfg"
(cd "$cleo" && exec ./pondix --submit best --dialog >"$cleo/stdout.txt" 2>"$cleo/stderr.txt") &
pid=$!
started+=("$pid")
if asked=$(wait_window FLTK "Pondix board" 60 "$pid"); then
  xdotool type --delay 20 Cleo
  [[ -z ${SUBMIT_SHOTS:-} ]] || import -window "$asked" "$SUBMIT_SHOTS/submit-name.png"
  close_dialog "$asked"
  # The board takes seconds to play the game again: the name's box is gone meanwhile.
  xdotool getwindowname "$asked" >/dev/null 2>&1 &&
    fail "the name's box stays on the screen while the game is sent"
  if answer=$(wait_window FLTK "Pondix board" 300 "$pid"); then
    [[ -z ${SUBMIT_SHOTS:-} ]] || import -window "$answer" "$SUBMIT_SHOTS/submit-answer.png"
    close_dialog "$answer"
  else
    fail "no message box with the answer"
  fi
else
  fail "no box asking the name"
fi
wait_exit "$pid" 30
expect_orderly_end "$cleo" 0
expect_stdout "$cleo" "^The board took your game: rank [0-9]+ in season"
[[ $(board_field "api/players/Cleo" '["name"]') == Cleo ]] || fail "Cleo is not on the board"

echo "== forgotten: the name and its games off the board"
run_pondix "$ann" --forget
expect_orderly_end "$ann" 0
expect_stdout "$ann" "^The board took Ann off, with 1 game\.\$"
[[ $(curl -s -o /dev/null -w '%{http_code}' "${board}api/players/Ann") == 404 ]] ||
  fail "Ann is still on the board"
run_pondix "$bea" --forget --board "$board" --name Cleo
expect_orderly_end "$bea" 1
[[ $(cat "$bea/stderr.txt") == pondix:\ * ]] || fail "no refusal for another's name: $(cat "$bea/stderr.txt")"

grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/board.log" && fail "the board reported memory errors"
finish
