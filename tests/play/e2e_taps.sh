#!/usr/bin/env bash
# Key presses shorter than a frame, as remote desktops and automation send them: five quick
# press-and-release taps of Enter in the menu start play (each tap lies between two reads of the
# keys, so only a tap counted at the next read starts it). The session's recording holds the keys
# as the game read them: played back, it starts play as well and plays to its end.
#   bash e2e_taps.sh BIN_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:?usage: e2e_taps.sh BIN_DIR}" && pwd)
source "$here/../badinput/lib.sh"
source "$here/../wait_for.sh"
export LC_ALL=C

# Starts the game of APP with ARGS in APP; sets $pid.
start_pondix() {
  local app=$1
  shift
  (cd "$app" && exec ./pondix "$@" >"$app/stdout.txt" 2>"$app/stderr.txt") &
  pid=$!
  started+=("$pid")
}
caption_is() { [[ $(xdotool getwindowname "$window" 2>/dev/null) == "$1" ]]; }

echo "== five quick taps of Enter in the menu"
app=$(new_app "$bin")
printf 'FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' >"$app/pondix.cfg"
start_pondix "$app"
if ! window=$(wait_window pondix Pondix 120 "$pid"); then
  fail "the game window never showed"
  finish
fi
# The menu reads the keys once the scene shows. Taps sent before that are not read: a few bursts,
# seconds apart, each of five taps with no wait between a press and its release.
wait_scene "$window" "$app" 120 || fail "the menu never showed"
for burst in 1 2 3; do
  xdotool key --delay 0 Return Return Return Return Return
  wait_for 5 caption_is 21.6 && break
done
caption_is 21.6 || fail "quick taps of Enter did not start play"
kill -TERM "$pid"
wait_exit "$pid" 30
expect_orderly_end "$app" 0

echo "== the recording plays back the same"
start_pondix "$app" --replay current
if window=$(timeout 120 xdotool search --sync --onlyvisible --classname '^pondix$' | head -1) &&
  [[ -n $window ]]; then
  wait_for 120 caption_is 21.6 || fail "the replay did not start play"
  wait_exit "$pid" 120
  expect_orderly_end "$app" 0
  grep -q "^replay ended at frame" "$app/stdout.txt" ||
    fail "the replay did not play to its end: $(cat "$app/stdout.txt")"
else
  fail "the replay's window never showed"
fi
finish
