#!/usr/bin/env bash
# Bad settings files, end to end: the real game and settings program in a copy of the program
# directory under X. Each case ends with the specified message or a clear one and an orderly
# exit (never a signal or sanitizer report), and no settings file is left half-written.
#   bash e2e_bad_settings.sh BIN_DIR
set -uo pipefail
bin=$(cd "${1:?usage: e2e_bad_settings.sh BIN_DIR}" && pwd)
source "$(dirname "$0")/lib.sh"

# Asks the game to close, as the system does when the session ends.
close_game() {
  kill -TERM "$1"
}

# The game cannot use the file: it shows the missing-file message, rewrites the file with the
# defaults, and then runs normally (to the menu, and out by Quit).
game_takes_defaults() {
  local name=$1 app=$2
  echo "- game, $name: default file and message"
  start_program "$app" pondix
  local dialog
  if ! dialog=$(wait_window FLTK Pondix 120 "$pid"); then
    fail "no message shown"
  else
    close_dialog "$dialog"
  fi
  local game_window
  if game_window=$(wait_window pondix Pondix 120 "$pid"); then
    wait_scene "$game_window" "$app" 120 || fail "the game never left its loading screen"
    expect_picture "$game_window"
    expect_default_file "$app"
    close_game "$pid"
  else
    fail "the game window never showed"
  fi
  wait_exit "$pid" 120
  expect_orderly_end "$app" 0
  expect_no_leftovers "$app"
}

# The game takes the values but cannot start with them: a message naming the cause, exit 1,
# and the file as it was.
game_cannot_start() {
  local name=$1 app=$2 cause=$3
  echo "- game, $name: start-up refused with a message"
  local before
  before=$(od -c "$app/pondix.cfg")
  start_program "$app" pondix
  local dialog
  if dialog=$(wait_window FLTK Pondix 120 "$pid"); then
    close_dialog "$dialog"
  else
    fail "no message shown"
  fi
  wait_exit "$pid" 120
  expect_orderly_end "$app" 1
  expect_stderr "$app" "$cause"
  [[ $(od -c "$app/pondix.cfg") == "$before" ]] || fail "the game changed a file it accepted"
  expect_no_leftovers "$app"
}

# The settings program cannot read the file: "Sorry, config file not found" titled "Error", then
# it ends, leaving the file as it was.
config_refuses() {
  local name=$1 app=$2
  echo "- config, $name: error message and exit"
  local before=""
  [[ -f $app/pondix.cfg ]] && before=$(od -c "$app/pondix.cfg")
  start_program "$app" config
  local dialog
  if dialog=$(wait_window config Error 120 "$pid"); then
    close_dialog "$dialog"
  else
    fail "no error message shown"
  fi
  wait_exit "$pid" 120
  if ((rc >= 128)); then fail "ended by signal $((rc - 128))"; fi
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$app/stderr.txt"; then
    fail "sanitizer report: $(grep -m1 ERROR: "$app/stderr.txt")"
  fi
  if [[ -f $app/pondix.cfg ]]; then
    [[ $(od -c "$app/pondix.cfg") == "$before" ]] || fail "the settings program changed the file"
  fi
  expect_no_leftovers "$app"
}

garbage() { head -c 3000 /dev/urandom | tr -d '\r\n,"'; }
garbage_lines() { for _ in 1 2 3 4 5 6 7 8; do head -c 40 /dev/urandom | tr -d '\r\n,"'; printf '\r\n'; done; }

app=$(new_app "$bin"); garbage >"$app/pondix.cfg"
game_takes_defaults "binary garbage" "$app"
app=$(new_app "$bin"); garbage >"$app/pondix.cfg"
config_refuses "binary garbage" "$app"

# Seven lines of garbage read as seven values: no number in them gives a 0 x 0 display.
app=$(new_app "$bin"); garbage_lines >"$app/pondix.cfg"
game_cannot_start "seven lines of garbage" "$app" 'cannot start|start-up failed'

app=$(new_app "$bin"); printf 'FALSE\r\n99999999999999999999\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' >"$app/pondix.cfg"
game_takes_defaults "width beyond 32 bits" "$app"
app=$(new_app "$bin"); printf 'FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n99999\r\n' >"$app/pondix.cfg"
game_takes_defaults "delay beyond 16 bits" "$app"

app=$(new_app "$bin"); printf 'FALSE\r\n100000\r\n100000\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' >"$app/pondix.cfg"
game_cannot_start "display of 100000 x 100000" "$app" '(start-up failed|cannot start).*100000'

app=$(new_app "$bin"); printf 'FALSE\r\n-640\r\n-480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' >"$app/pondix.cfg"
game_cannot_start "negative sizes" "$app" '(cannot start|start-up failed).*-640'

app=$(new_app "$bin"); : >"$app/pondix.cfg"
game_takes_defaults "empty file" "$app"
app=$(new_app "$bin"); : >"$app/pondix.cfg"
config_refuses "empty file" "$app"

app=$(new_app "$bin"); mkdir "$app/pondix.cfg"
echo "- game, folder named pondix.cfg: cannot write the defaults"
start_program "$app" pondix
if dialog=$(wait_window FLTK Pondix 120 "$pid"); then close_dialog "$dialog"; else fail "no message shown"; fi
wait_exit "$pid" 120
expect_orderly_end "$app" 1
expect_stderr "$app" "cannot write settings file '.*/pondix.cfg'"
[[ -d $app/pondix.cfg ]] || fail "the folder was replaced"
expect_no_leftovers "$app"
config_refuses "folder named pondix.cfg" "$app"

finish
