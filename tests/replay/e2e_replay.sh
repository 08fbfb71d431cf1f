#!/usr/bin/env bash
# Replays of the real program under X: a game killed with SIGKILL in the middle of play leaves a
# current session that plays back to where it stopped (status 0, the frog's z in the caption); the
# next start keeps it as the previous session, which plays and times too; a second copy running
# beside records a file of its own; bad command lines and bad replay files end with a reason and
# status 2, a bad file or a missing kept game after a message box; a named pipe or a device is
# refused at once, never waited on.
#   bash e2e_replay.sh BIN_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:?usage: e2e_replay.sh BIN_DIR}" && pwd)
source "$here/../badinput/lib.sh"
source "$here/../wait_for.sh"
export LC_ALL=C

# Starts the game of APP with ARGS in APP (output to APP/stdout.txt and APP/stderr.txt); sets $pid.
start_pondix() {
  local app=$1
  shift
  (cd "$app" && exec ./pondix "$@" >"$app/stdout.txt" 2>"$app/stderr.txt") &
  pid=$!
  started+=("$pid")
}

# Closes the message box the game of process $pid shows, then waits for it to end.
expect_message_then_exit() {
  local what=$1 dialog
  if dialog=$(wait_window FLTK Pondix 120 "$pid"); then
    close_dialog "$dialog"
  else
    fail "$what: no message box"
  fi
  wait_exit "$pid" 30
}

# --- The command line.
app=$(new_app "$bin")
start_pondix "$app" --bogus
wait_exit "$pid" 20
expect_orderly_end "$app" 2
expect_stderr "$app" "unrecognized option '--bogus'"
expect_stderr "$app" "Try 'pondix --help'"

# --- Bad replay files: the reason on standard error and in a message box, then status 2.
printf 'PONDIXRP\002\000\005' >"$work/cut.replay"
printf 'PONDIXRP\002\000\0050.0.1' >"$work/other.replay"
head -c 3000 /dev/urandom >"$work/garbage.replay"
mkfifo "$work/pipe.replay"
while IFS='|' read -r name file pattern; do
  echo "== $name"
  app=$(new_app "$bin")
  start_pondix "$app" --replay "$file"
  expect_message_then_exit "$name"
  expect_orderly_end "$app" 2
  expect_stderr "$app" "$pattern"
done <<CASES
garbage|$work/garbage.replay|not a Pondix replay
cut in its header|$work/cut.replay|damaged: it is cut off
another version|$work/other.replay|recorded by another version of Pondix
missing file|$work/nothing-here.replay|nothing-here.replay: No such file or directory
no best game kept|best|No best game has been kept yet
a named pipe no one writes to|$work/pipe.replay|pipe.replay: it is a named pipe, not a file
a device|/dev/zero|/dev/zero: it is a device, not a file
CASES

# Checking needs no window: nothing but a regular file is read, and the refusal comes at once.
echo "== checking a named pipe"
app=$(new_app "$bin")
start_pondix "$app" --verify "$work/pipe.replay"
wait_exit "$pid" 20
expect_orderly_end "$app" 2
expect_stderr "$app" "it is a named pipe, not a file"

# --- A game killed in play.
echo "== killed in play"
app=$(new_app "$bin")
printf 'FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' >"$app/pondix.cfg"
start_pondix "$app" --record "$work/mine.replay"
game=$pid
if ! window=$(wait_window pondix Pondix 120 "$pid"); then
  fail "the game window never showed"
  finish
fi
# Enter until play shows the frog on the start line, then Up until it has hopped off it.
current=$app/replays/current.replay
caption_is() { [[ $(xdotool getwindowname "$window" 2>/dev/null) == "$1" ]]; }
caption_is_not() { ! caption_is "$1"; }
size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }
larger_than() { (($(size_of "$1") > $2)); }
xdotool keydown Return
wait_for 60 caption_is 21.6 || fail "play never started"
xdotool keyup Return
xdotool keydown Up
wait_for 30 caption_is_not 21.6 || fail "the frog never hopped"
xdotool keyup Up
# The hops are in the file once it has grown twice more (it is written out about every second).
grown=$(size_of "$current")
for _ in 1 2; do
  wait_for 30 larger_than "$current" "$grown" || fail "the session is not written out"
  grown=$(size_of "$current")
done
killed_caption=$(xdotool getwindowname "$window" 2>/dev/null)
kill -9 "$game"
wait "$game" 2>/dev/null
[[ $killed_caption =~ ^-?[0-9.]+$ ]] || fail "the game was not in play (caption '$killed_caption')"
[[ -s $app/replays/current.replay ]] || fail "no current session beside the program"
[[ $(stat -c %a "$app/replays") == 700 ]] || fail "the replays folder is not private"
cmp -s "$app/replays/current.replay" "$work/mine.replay" ||
  fail "the session kept with --record differs from the current session"

killed_app=$app

echo "== a session that cannot be recorded where asked"
app=$(new_app "$bin")
start_pondix "$app" --record "$work/no-such-folder/x.replay"
expect_message_then_exit "--record"
expect_orderly_end "$app" 2
expect_stderr "$app" "cannot record the session in .*no-such-folder"
app=$killed_app

echo "== watching the killed session"
start_pondix "$app" --replay current
shown=
if window=$(wait_window pondix Pondix 120 "$pid"); then
  # The menu before the first game is skipped; the replay shows play, the caption the frog's z.
  while kill -0 "$pid" 2>/dev/null; do
    caption=$(xdotool getwindowname "$window" 2>/dev/null) || break
    if [[ $caption =~ ^-?[0-9.]+$ ]]; then
      shown=$caption
      # PONDIX_SHOTS names a folder for a picture of the replay.
      [[ -n ${PONDIX_SHOTS:-} ]] && timeout 10 import -window "$window" "$PONDIX_SHOTS/replay-killed.png"
    fi
    sleep 0.1
  done
else
  fail "the replay window never showed"
fi
wait_exit "$pid" 120
expect_orderly_end "$app" 0
[[ -n $shown ]] || fail "the replay never showed play"
# The session was written out about every second: the replay ends within a second of the kill.
grep -qE "^replay ended at frame [1-9][0-9]*: score 0, energy [0-9]+$" "$app/stdout.txt" ||
  fail "the replay did not end at its last frame: $(cat "$app/stdout.txt")"
echo "killed at caption $killed_caption, the replay showed $shown last"

echo "== a new start keeps the killed session as the previous one"
killed=$(md5sum <"$app/replays/current.replay")
start_pondix "$app"
if window=$(wait_window pondix Pondix 120 "$pid"); then
  wait_for 120 test -s "$app/replays/current.replay" || fail "the new session is not recorded"
  [[ $(md5sum <"$app/replays/previous.replay") == "$killed" ]] ||
    fail "previous.replay is not the killed session"
  # A second copy beside it records a file of its own and says which.
  first=$pid
  start_pondix "$app" --record "$work/second.replay"
  second=$pid
  if wait_window pondix Pondix 120 "$second" >/dev/null &&
    wait_for 120 test -s "$app/replays/current-2.replay"; then
    expect_stderr "$app" "this session is recorded in .*current-2.replay"
  else
    fail "the second copy did not record current-2.replay"
  fi
  kill -TERM "$second" "$first"
  wait_exit "$second" 30
  wait_exit "$first" 30
  [[ $(md5sum <"$app/replays/previous.replay") == "$killed" ]] ||
    fail "the second copy moved the killed session"
  for file in current "$app/replays/current-2.replay"; do
    start_pondix "$app" --verify "$file"
    wait_exit "$pid" 120
    expect_orderly_end "$app" 0
    grep -q "^replay ended at frame" "$app/stdout.txt" || fail "$file does not play to its end"
  done
else
  fail "the game did not start again"
fi

echo "== watching the killed session as the previous one"
start_pondix "$app" --replay previous
if wait_window pondix Pondix 120 "$pid" >/dev/null; then
  wait_exit "$pid" 120
  expect_orderly_end "$app" 0
  grep -qE "^replay ended at frame [1-9][0-9]*: score 0, energy [0-9]+$" "$app/stdout.txt" ||
    fail "the previous session did not play to its end: $(cat "$app/stdout.txt")"
else
  fail "the replay of the previous session never showed"
fi

echo "== Escape ends a replay"
start_pondix "$app" --replay demo
if window=$(wait_window pondix Pondix 120 "$pid"); then
  # Escape held until the replay ends.
  xdotool keydown Escape
  wait_exit "$pid" 30
  xdotool keyup Escape
  expect_orderly_end "$app" 0
  ! grep -q "^replay ended" "$app/stdout.txt" || fail "the demo played to its end despite Escape"
else
  fail "the demo's window never showed"
fi

echo "== timing the killed session"
start_pondix "$app" --timedemo previous
wait_exit "$pid" 180
expect_orderly_end "$app" 0
for figure in "frames: [1-9]" "seconds: " "average fps: " "1% low fps: " "processor seconds: "; do
  grep -q "^$figure" "$app/stdout.txt" || fail "the timedemo did not print '$figure'"
done
cat "$app/stdout.txt"
finish
