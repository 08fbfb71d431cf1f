#!/usr/bin/env bash
# The golden replays played by the real program through the real renderer: a game won with its
# sixth apple and a game lost with every kind of death, recorded once by the simulated players
# (scripts/record_replays records them again after a change of the rules). Each must play in step
# to its last frame (a game that now plays differently stops out of step with status 2), end with
# the recorded score or energy, and show its end text: the picture of a frame of the end sequence,
# taken by the program itself as it shows that frame.
#   bash e2e_golden.sh BIN_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:?usage: e2e_golden.sh BIN_DIR}" && pwd)
source "$here/../badinput/lib.sh"
export LC_ALL=C

# The share of the band where the end text stands (45% to 80% of the height) of picture $1 in the
# main colour of the end text: gold for the win,
# red for the loss (their second colours, green and orange, are too near the grass and the
# trucks).
text_share() {
  local shot=$1 kind=$2 test
  if [[ $kind == won ]]; then
    test='(r>0.7 && g>0.75*r && b<0.2) ? 1 : 0'
  else
    test='(r>0.6 && g<0.3*r && b<0.3*r) ? 1 : 0'
  fi
  convert "$shot" -gravity north -crop 100%x35%+0+45% +repage -fx "$test" -format '%[fx:mean]' \
    info: 2>/dev/null ||
    echo 0
}

# The end sequence runs 281 frames before the menu comes back; its text stands still in front of
# the camera from its 100th frame to its 240th. The picture is of its 200th.
end_text_frames_before_menu=81

for kind in won lost; do
  echo "== the $kind game"
  app=$(new_app "$bin")
  printf 'FALSE\r\n320\r\n240\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' >"$app/pondix.cfg"
  shot=$work/$kind-end.ppm
  (cd "$app" && exec env PONDIX_TEST_PICTURE="-$end_text_frames_before_menu:$shot" \
    ./pondix --timedemo "$here/golden/$kind.replay" >"$app/stdout.txt" 2>"$app/stderr.txt") &
  pid=$!
  started+=("$pid")
  wait_exit "$pid" 900
  expect_orderly_end "$app" 0
  result=$(grep '^replay ended at frame' "$app/stdout.txt")
  echo "$result"
  if [[ $kind == won ]]; then
    [[ $result =~ score\ 60, ]] || fail "the won game did not end with 60 points: '$result'"
  else
    [[ $result =~ energy\ (0|-[0-9]+)$ ]] || fail "the lost game did not end with its energy gone: '$result'"
  fi
  if [[ ! -s $shot ]]; then
    fail "$kind: no picture of the end text's frame"
    continue
  fi
  share=$(text_share "$shot" "$kind")
  # Standing in front of the camera the text's main colour fills about 4% of the band; the
  # playfield there shows less than a tenth of that.
  echo "the end text's colour covers ${share} of its band"
  awk -v s="$share" 'BEGIN { exit !(s > 0.02) }' || fail "$kind: the end text does not show"
  [[ -n ${PONDIX_SHOTS:-} ]] && convert "$shot" "$PONDIX_SHOTS/golden-$kind.png"
done
finish
