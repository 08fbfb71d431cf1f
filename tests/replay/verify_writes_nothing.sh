#!/bin/bash
# Checking a recording writes no file outside the game's own folders: links planted at every name
# a check could have used for a settings file of its own (/tmp/pondix-verify-<pid>.cfg, for the
# checking program's pid and those around it) leave their target untouched.
#   verify_writes_nothing.sh PONDIX REPLAY
set -u
pondix=$1
replay=$2
work=$(mktemp -d)
target=$work/players-file
printf 'the player'"'"'s own words\n' >"$target"
cleanup() {
  for link in "${planted[@]}"; do [ -L "$link" ] && rm -f "$link"; done
  rm -rf "$work"
}
planted=()
trap cleanup EXIT

# The shell execs the program, so the program runs under this very pid: links go down for it and
# for its neighbours before the exec.
(
  unset TMPDIR
  for ((pid = BASHPID - 3; pid <= BASHPID + 3; ++pid)); do
    link=/tmp/pondix-verify-$pid.cfg
    [ -e "$link" ] || [ -L "$link" ] || ln -s "$target" "$link"
    echo "$link" >>"$work/planted"
  done
  exec "$pondix" --verify "$replay"
) >"$work/out" 2>"$work/err"
status=$?
mapfile -t planted <"$work/planted"

fail=0
if [ "$status" -ne 0 ] || ! grep -q '^replay ended at frame [0-9]*: score' "$work/out"; then
  echo "the check itself failed (status $status):"; cat "$work/out" "$work/err"; fail=1
fi
if [ "$(cat "$target")" != "the player's own words" ]; then
  echo "the file behind a planted link was overwritten: $(head -c 200 "$target")"; fail=1
fi
for link in "${planted[@]}"; do
  if [ ! -L "$link" ]; then echo "$link is no longer a link"; fail=1; fi
done
[ "$fail" -eq 0 ] && echo "nothing written through ${#planted[@]} planted links"
exit "$fail"
