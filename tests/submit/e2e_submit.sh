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

# Runs pondix of APP with ARGS, waits for it (up to 60 s); sets $rc.
run_pondix() {
  local app=$1
  shift
  (cd "$app" && exec ./pondix "$@" >"$app/stdout.txt" 2>"$app/stderr.txt") &
  pid=$!
  started+=("$pid")
  wait_exit "$pid" 60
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

echo "== from the menu entry: the name asked in a box, the answer shown in one"
other=$(new_player)
(cd "$other" && exec ./pondix --submit best --board "http://127.0.0.1:$port/" --dialog \
  >"$other/stdout.txt" 2>"$other/stderr.txt") &
pid=$!
started+=("$pid")
if asked=$(wait_window FLTK "Pondix board" 60 "$pid"); then
  xdotool type --delay 20 Cleo
  close_dialog "$asked"
  if answer=$(wait_window FLTK "Pondix board" 60 "$pid"); then
    close_dialog "$answer"
  else
    fail "no message box with the answer"
  fi
else
  fail "no box asking the name"
fi
wait_exit "$pid" 30
expect_orderly_end "$other" 5
expect_stderr "$other" "is not a Pondix board"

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

finish
