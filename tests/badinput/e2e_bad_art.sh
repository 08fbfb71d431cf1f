#!/usr/bin/env bash
# Missing and truncated art and sound files, end to end: the real game in a copy of the program
# directory under X. Each case shows the start-up failure message (or the sound file messages),
# names the file on standard error, and ends in order (never by a signal or sanitizer report).
#   bash e2e_bad_art.sh BIN_DIR
set -uo pipefail
bin=$(cd "${1:?usage: e2e_bad_art.sh BIN_DIR}" && pwd)
source "$(dirname "$0")/lib.sh"

# Replaces FILE of APP by its first half (never writing through a shared link).
truncate_half() {
  local file=$1/$2 half
  half=$(($(stat -c %s "$file") / 2))
  head -c "$half" "$file" >"$file.part"
  rm -f "$file"
  mv "$file.part" "$file"
}

# Replaces FILE of APP by its first BYTES bytes.
keep_head() {
  local file=$1/$2
  head -c "$3" "$file" >"$file.part"
  rm -f "$file"
  mv "$file.part" "$file"
}

# Starts the game with a good settings file, closes every message it shows, and expects it to
# end with status 1, having named FILE on standard error.
game_refuses() {
  local name=$1 app=$2 file=$3 least_messages=$4
  echo "- $name"
  printf 'FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' >"$app/pondix.cfg"
  start_program "$app" pondix
  local messages=0 dialog
  while kill -0 "$pid" 2>/dev/null && ((messages < 5)); do
    dialog=$(wait_window FLTK Pondix 120 "$pid") || break
    messages=$((messages + 1))
    close_dialog "$dialog"
  done
  ((messages >= least_messages)) || fail "$messages message(s) shown, expected $least_messages"
  wait_exit "$pid" 120
  expect_orderly_end "$app" 1
  expect_stderr "$app" "'?$file'?"
}

app=$(new_app "$bin"); rm "$app/apple.x"
game_refuses "missing mesh apple.x" "$app" apple.x 1
app=$(new_app "$bin"); truncate_half "$app" log.x
game_refuses "truncated mesh log.x" "$app" log.x 1
app=$(new_app "$bin"); : >"$app/car.x.empty" && rm "$app/car.x" && mv "$app/car.x.empty" "$app/car.x"
game_refuses "empty mesh car.x" "$app" car.x 1

app=$(new_app "$bin"); rm "$app/caust0.bmp"
game_refuses "missing texture caust0.bmp" "$app" caust0.bmp 1
app=$(new_app "$bin"); truncate_half "$app" clouds.bmp
game_refuses "truncated texture clouds.bmp" "$app" clouds.bmp 1

# The sound bank says which file failed in a second message.
app=$(new_app "$bin"); rm "$app/jump.wav"
game_refuses "missing sound jump.wav" "$app" jump.wav 2
app=$(new_app "$bin"); keep_head "$app" menuhigh.wav 30
game_refuses "sound menuhigh.wav cut inside its header" "$app" menuhigh.wav 2

# A wave whose sound data ends early is still a wave (the reader drops the partial frame): the
# game plays the shorter sound and runs on.
app=$(new_app "$bin"); truncate_half "$app" croak.wav
echo "- sound croak.wav cut in its data: the game runs on"
printf 'FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' >"$app/pondix.cfg"
start_program "$app" pondix
if game_window=$(wait_window pondix Pondix 120 "$pid"); then
  # Past the loading screen, start-up and its messages are over.
  wait_scene "$game_window" "$app" 120 || fail "the game never left its loading screen"
  expect_picture "$game_window"
  if dialog=$(wait_window FLTK Pondix 1 "$pid"); then fail "a message was shown"; fi
  kill -TERM "$pid"
else
  fail "the game window never showed"
fi
wait_exit "$pid" 120
expect_orderly_end "$app" 0

finish
