#!/usr/bin/env bash
# The golden replays played by the real program through the real renderer: a game won with its
# sixth apple and a game lost with every kind of death, recorded once by the simulated players
# (scripts/record_replays records them again after a change of the rules). Each must play in step
# to its last frame (a game that now plays differently stops out of step with status 2), end with
# the recorded score or energy, and show its end text in the window on the way.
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

for kind in won lost; do
  echo "== the $kind game"
  app=$(new_app "$bin")
  printf 'FALSE\r\n320\r\n240\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' >"$app/pondix.cfg"
  shots=$work/shots-$kind
  mkdir -p "$shots"
  (cd "$app" && exec ./pondix --timedemo "$here/golden/$kind.replay" >"$app/stdout.txt" \
    2>"$app/stderr.txt") &
  pid=$!
  started+=("$pid")
  if ! window=$(wait_window pondix Pondix 120 "$pid"); then
    fail "$kind: the window never showed"
    continue
  fi
  # Pictures all along; only the last ones (the end scene) are kept.
  n=0
  while kill -0 "$pid" 2>/dev/null; do
    timeout 10 import -window "$window" "$shots/$(printf %06d $n).png" 2>/dev/null || true
    n=$((n + 1))
    rm -f "$shots/$(printf %06d $((n - 40))).png"
  done
  wait_exit "$pid" 900
  expect_orderly_end "$app" 0
  result=$(grep '^replay ended at frame' "$app/stdout.txt")
  echo "$result"
  if [[ $kind == won ]]; then
    [[ $result =~ score\ 60, ]] || fail "the won game did not end with 60 points: '$result'"
  else
    [[ $result =~ energy\ (0|-[0-9]+)$ ]] || fail "the lost game did not end with its energy gone: '$result'"
  fi
  best=0 best_shot=
  for shot in "$shots"/*.png; do
    share=$(text_share "$shot" "$kind")
    if awk -v s="$share" -v b="$best" 'BEGIN { exit !(s > b) }'; then
      best=$share
      best_shot=$shot
    fi
  done
  # Standing in front of the camera the text's main colour fills about 4% of the band; the
  # playfield there shows less than a tenth of that.
  echo "the end text's colour covers ${best} of its band at most"
  awk -v s="$best" 'BEGIN { exit !(s > 0.02) }' || fail "$kind: the end text never showed"
  if [[ -n ${PONDIX_SHOTS:-} && -n $best_shot ]]; then
    cp "$best_shot" "$PONDIX_SHOTS/golden-$kind.png"
    for shot in "$shots"/*.png; do
      cp "$shot" "$PONDIX_SHOTS/$kind-${shot##*/}"
    done
  fi
done
finish
