#!/usr/bin/env bash
# The real game, a copy of the program folder started from an empty folder elsewhere, with default
# settings beside it: it writes nothing where it was started, shows the loading screen,
# then renders frames, in a window captioned "Pondix" with a 640x480 client area and no window
# buttons; a close request from the window manager (WM_DELETE_WINDOW) ends it with exit code 0.
set -euo pipefail

bin=$(cd "$1" && pwd)
# No sound card on build machines: OpenAL's null backend stands in (else a dialog would wait).
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
close_request=$bin/../tests/send_close_request
work=$(mktemp -d)
pid=""
source "$(dirname "$0")/../wait_for.sh"

ended() {
  ! kill -0 "$pid" 2>/dev/null
}

cleanup() {
  if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    # A game waiting in a dialog does not handle the request: end it for good.
    wait_for 5 ended || kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "e2e_start: $*" >&2
  [[ -f $work/game.log ]] && sed 's/^/  game: /' "$work/game.log" >&2
  exit 1
}

# Number of pixels (of the top 400 rows, away from the bar and status line) where two pictures
# differ by more than a little.
differing_pixels() {
  convert "$1" -crop 640x400+0+0 +repage a.png
  convert "$2" -crop 640x400+0+0 +repage b.png
  local count
  count=$(compare -metric AE -fuzz 3% a.png b.png null: 2>&1 || true)
  [[ $count =~ ^[0-9]+$ ]] || fail "cannot compare $1 and $2: $count"
  echo "$count"
}

cd "$work"
app=$work/app
cp -al "$bin" "$app" 2>/dev/null || cp -r "$bin" "$app"
rm -f "$app/pondix.cfg"
printf 'FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' > "$app/pondix.cfg"
mkdir elsewhere
convert "$bin/loading.bmp" loading.png

(cd elsewhere && exec "$app/pondix") > game.log 2>&1 &
pid=$!

window=""
# True once the window shows (or the game has ended without it).
window_or_end() {
  window=$(xdotool search --onlyvisible --name '^Pondix$' 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] || ended
}
# Up to two minutes: a loaded machine can be slow to start the renderer.
wait_for 120 window_or_end || true
if [[ -z $window ]]; then
  ended && fail "the game ended before showing its window"
  fail "no visible window captioned Pondix"
fi

# The loading screen shows first; rendered frames replace it. Pictures are taken one after the
# other, for up to a minute, until a rendered frame follows the loading screen.
saw_loading=no
saw_frames=no
i=0
loading_then_frame() {
  i=$((i + 1))
  import -window "$window" "shot$i.png" 2>/dev/null || return 1
  local difference
  difference=$(differing_pixels "shot$i.png" loading.png)
  echo "shot $i: $difference" >> shots.log
  if [[ $difference -lt 100 ]]; then
    saw_loading=yes
  elif [[ $saw_loading == yes ]]; then
    saw_frames=yes
  fi
  [[ $saw_frames == yes ]]
}
wait_for 60 loading_then_frame || true
[[ $saw_loading == yes ]] || fail "the loading screen was never seen"
[[ $saw_frames == yes ]] || fail "no rendered frame followed the loading screen"

# Frames go on: the menu's camera moves (looked at for up to 30 seconds).
moved() {
  import -window "$window" later.png 2>/dev/null &&
    [[ $(differing_pixels "shot$i.png" later.png) -gt 1000 ]]
}
wait_for 30 moved || fail "the picture does not change"

geometry=$(xwininfo -id "$window")
grep -q 'Width: 640$' <<<"$geometry" || fail "client width is not 640: $geometry"
grep -q 'Height: 480$' <<<"$geometry" || fail "client height is not 480: $geometry"
caption=$(xprop -id "$window" WM_NAME)
[[ $caption == 'WM_NAME(STRING) = "Pondix"' || $caption == 'WM_NAME(UTF8_STRING) = "Pondix"' ]] ||
  fail "caption is not Pondix: $caption"
# Motif hints: functions and decorations given; moving is the only function; border and title.
hints=$(xprop -id "$window" _MOTIF_WM_HINTS)
[[ $hints == *"= 0x3, 0x4, 0xa, 0x0, 0x0" ]] || fail "window buttons not turned off: $hints"

"$close_request" "$window" || fail "the close request could not be sent"
wait_for 10 ended || fail "the game did not end on the close request"
status=0
wait "$pid" || status=$?
pid=""
[[ $status -eq 0 ]] || fail "exit code $status after the close request"
[[ -z $(ls -A elsewhere) ]] || fail "the game wrote into the folder it was started from: $(ls -A elsewhere)"
echo "e2e_start: loading screen, frames, 640x480 \"Pondix\", close request -> exit 0"
