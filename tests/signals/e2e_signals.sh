#!/usr/bin/env bash
# SIGTERM and SIGINT end both programs promptly and in order, as the window system's close request
# does: the game in its menu, in play, with its start-up message box and with its cheat prompt
# open; the settings program with its window and with its message box open. Each must end on its
# own (no death by the signal) within a few seconds, with the exit status of a close request.
#   bash e2e_signals.sh BIN_DIR
set -uo pipefail
bin=$(cd "${1:?usage: e2e_signals.sh BIN_DIR}" && pwd)
source "$(dirname "$0")/../badinput/lib.sh"

# A non-interactive shell starts background programs with SIGINT ignored, and an ignored signal
# never arrives: give the programs the signals' default handling, as a terminal would.
start_signalable() {
  local app=$1 program=$2
  shift 2
  (cd "$app" && exec env --default-signal=INT,TERM "./$program" "$@" >"$app/stdout.txt" \
    2>"$app/stderr.txt") &
  pid=$!
  started+=("$pid")
}

# Sends SIGNAL to the program and expects it to end by itself within 5 seconds with STATUS.
expect_end_on() {
  local signal=$1 app=$2 status=$3
  kill -s "$signal" "$pid"
  local sent=$SECONDS
  if ! wait_exit "$pid" 5; then
    fail "still running 5 s after SIG$signal"
    return
  fi
  echo "  ended $((SECONDS - sent)) s after SIG$signal with status $rc"
  expect_orderly_end "$app" "$status"
}

default_file() { printf 'FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' >"$1/pondix.cfg"; }

# Waits until the game window shows the menu's scene; prints the window's id.
menu_window() {
  local app=$1 window
  window=$(wait_window pondix Pondix 60 "$pid") || return 1
  wait_scene "$window" "$app" 120 || return 1
  echo "$window"
}

# Holds KEY until the window's caption reads WANT (at most 60 s).
hold_until_caption() {
  local window=$1 key=$2 want=$3 end=$((SECONDS + 60))
  xdotool keydown "$key"
  while [[ $(xdotool getwindowname "$window" 2>/dev/null) != "$want" ]] && ((SECONDS < end)); do
    sleep 0.1
  done
  xdotool keyup "$key"
  [[ $(xdotool getwindowname "$window" 2>/dev/null) == "$want" ]]
}

# Each signal in two places of the game: a start of the game costs seconds.
echo "- game in its menu, SIGTERM"
app=$(new_app "$bin")
default_file "$app"
start_signalable "$app" pondix
if menu_window "$app" >/dev/null; then
  expect_end_on TERM "$app" 0
else
  fail "the menu never showed"
fi

echo "- game in play, SIGINT"
app=$(new_app "$bin")
default_file "$app"
start_signalable "$app" pondix
if window=$(menu_window "$app") && hold_until_caption "$window" Return 21.6; then
  expect_end_on INT "$app" 0
else
  fail "play never started"
fi

echo "- game with its cheat prompt open, SIGTERM"
app=$(new_app "$bin")
default_file "$app"
start_signalable "$app" pondix
if window=$(menu_window "$app") && hold_until_caption "$window" Return 21.6; then
  # Right Shift (X keycode 62) opens the prompt; the game stops until it closes.
  xdotool keydown 62
  prompt=$(wait_window FLTK "Enter Code" 120 "$pid")
  xdotool keyup 62
  if [[ -n $prompt ]]; then
    expect_end_on TERM "$app" 0
  else
    fail "the cheat prompt never opened"
  fi
else
  fail "play never started"
fi

# The game then goes on as after OK, and ends at its first look at its window's events.
echo "- game with its missing-settings message open, SIGINT"
app=$(new_app "$bin")
start_signalable "$app" pondix
if wait_window FLTK Pondix 120 "$pid" >/dev/null; then
  expect_end_on INT "$app" 0
else
  fail "no message shown"
fi

# A replay that cannot be played is said in a message box before the game window opens; the
# program then ends with the status of a refused replay, 2.
for signal in TERM INT; do
  echo "- game with a bad replay's message open, SIG$signal"
  app=$(new_app "$bin")
  default_file "$app"
  head -c 3000 /dev/zero >"$app/bad.replay"
  start_signalable "$app" pondix --timedemo bad.replay
  if wait_window FLTK Pondix 120 "$pid" >/dev/null; then
    expect_end_on "$signal" "$app" 2
  else
    fail "no message shown"
  fi
done

echo "- settings program, SIGTERM: ends, file untouched"
app=$(new_app "$bin")
printf 'TRUE\r\n800\r\n600\r\nTRUE\r\nFALSE\r\nTRUE\r\n18\r\n' >"$app/pondix.cfg"
before=$(od -c "$app/pondix.cfg")
start_signalable "$app" config
if wait_window config Config 120 "$pid" >/dev/null; then
  expect_end_on TERM "$app" 0
  [[ $(od -c "$app/pondix.cfg") == "$before" ]] || fail "the settings file changed"
else
  fail "the settings window never showed"
fi

# Closing this message ends the program with the status of its failure, 1.
echo "- settings program with its missing-file message open, SIGINT"
app=$(new_app "$bin")
start_signalable "$app" config
if wait_window config Error 120 "$pid" >/dev/null; then
  expect_end_on INT "$app" 1
  [[ ! -e $app/pondix.cfg ]] || fail "the settings program created the file"
else
  fail "no error message shown"
fi

finish
