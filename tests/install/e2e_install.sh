#!/usr/bin/env bash
# The installed game, end to end: `cmake --install` of the build into a temporary DESTDIR (prefix
# /usr), then the installed programs started from an unrelated folder with a fresh HOME. They write
# nothing where they were started; the game writes its defaults into the user's settings folder
# ($XDG_CONFIG_HOME/pondix, else ~/.config/pondix) and renders its menu; pondix-config edits that
# same file. A copy of the program folder started from elsewhere keeps its settings beside it.
#   bash e2e_install.sh BIN_DIR
set -uo pipefail
bin=$(cd "${1:?usage: e2e_install.sh BIN_DIR}" && pwd)
build=$(dirname "$bin")
source "$(dirname "$0")/../badinput/lib.sh"
close_request=$build/tests/send_close_request

defaults=$(printf 'FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' | od -c)
is_default_file() { [[ -f $1 && $(od -c <"$1") == "$defaults" ]]; }

# Starts PROGRAM with the environment given before it, in folder $elsewhere; sets $pid.
start_elsewhere() {
  (cd "$elsewhere" && exec env "$@" >"$logs/stdout.txt" 2>"$logs/stderr.txt") &
  pid=$!
  started+=("$pid")
}

# Waits up to a minute for FILE to exist.
wait_file() {
  local end=$((SECONDS + 60))
  until [[ -e $1 ]]; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# Waits up to two minutes for a visible window titled TITLE (any class); prints its id.
wait_title() {
  local end=$((SECONDS + 120)) id
  while ((SECONDS < end)); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits up to two minutes for window ID to show a picture (not a blank or uniform area) other than the
# loading screen: the menu.
wait_menu() {
  local id=$1 end=$((SECONDS + 120)) shot=$work/menu.png count spread
  convert "$bin/loading.bmp" -crop 640x400+0+0 +repage "$work/loading.png"
  while ((SECONDS < end)); do
    if import -window "$id" "$shot" 2>/dev/null; then
      convert "$shot" -crop 640x400+0+0 +repage "$work/top.png"
      count=$(compare -metric AE -fuzz 3% "$work/top.png" "$work/loading.png" null: 2>&1 || true)
      spread=$(convert "$shot" -colorspace Gray -format '%[fx:standard_deviation]' info:)
      if [[ $count =~ ^[0-9]+$ ]] && ((count > 20000)) &&
        awk -v s="$spread" 'BEGIN { exit !(s > 0.03) }'; then
        return 0
      fi
    fi
    sleep 0.2
  done
  return 1
}

# Ends the case's program if it still runs (a program stuck in a dialog must not leave that dialog
# to the next case) and shows its standard error when the case failed.
end_case() {
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  if ((failures > failures_before)); then sed 's/^/    stderr: /' "$logs/stderr.txt" | head -20; fi
  failures_before=$failures
}
failures_before=0

expect_nothing_written_elsewhere() {
  [[ -z $(ls -A "$elsewhere") ]] || fail "written where it was started: $(ls -A "$elsewhere")"
}

dest=$work/dest
elsewhere=$work/elsewhere
logs=$work/logs
mkdir -p "$elsewhere" "$logs"

echo "- cmake --install into a DESTDIR"
if ! DESTDIR=$dest cmake --install "$build" --prefix /usr >"$logs/install.txt" 2>&1; then
  cat "$logs/install.txt"
  fail "cmake --install failed"
  finish
fi
games=$dest/usr/games
data=$dest/usr/share/games/pondix
for program in pondix pondix-config; do
  [[ -x $games/$program ]] || fail "no program $games/$program"
done
[[ -x $dest/usr/libexec/pondix/pondix-mesh-reader ]] || fail "no mesh reader in libexec/pondix"
for file in frog.x ground.x loading.bmp skin.bmp jump.wav menuhigh.wav about.html; do
  [[ -f $data/$file ]] || fail "no $file in the data folder"
done
[[ $(ls "$bin"/*.x "$bin"/*.bmp "$bin"/*.wav | wc -l) == $(ls "$data"/*.x "$data"/*.bmp "$data"/*.wav | wc -l) ]] ||
  fail "the data folder lacks some of the art"
[[ $(ls "$games" | tr '\n' ' ') == "pondix pondix-config " ]] ||
  fail "programs other than pondix and pondix-config installed: $(ls "$games")"
[[ ! -e $dest/usr/pondix && ! -e $dest/usr/bin/config ]] || fail "installed in the old layout"
[[ ! -e $games/config && ! -e $games/pondix.cfg && ! -e $data/pondix.cfg ]] ||
  fail "a settings file or a program named config was installed"

echo "- installed game from another folder, fresh HOME: defaults in ~/.config/pondix, the menu"
home=$work/home
mkdir -p "$home"
start_elsewhere -u XDG_CONFIG_HOME HOME="$home" "$games/pondix"
if dialog=$(wait_window FLTK Pondix 120 "$pid"); then close_dialog "$dialog"; else fail "no message about the new settings file"; fi
cfg=$home/.config/pondix/pondix.cfg
is_default_file "$cfg" || fail "$cfg does not hold the 41 default bytes"
[[ $(stat -c %a "$home/.config/pondix") == 700 ]] || fail "the settings folder is not private"
if window=$(wait_window pondix Pondix 120 "$pid"); then
  wait_menu "$window" || fail "the menu never replaced the loading screen"
  if [[ -n ${PONDIX_SHOTS:-} ]]; then cp "$work/menu.png" "$PONDIX_SHOTS/installed-menu.png"; fi
  "$close_request" "$window" || fail "cannot send the close request"
  wait_exit "$pid" 60
  expect_orderly_end "$logs" 0
else
  fail "no game window"
fi
end_case
expect_nothing_written_elsewhere
[[ -z $(find "$dest" -name 'pondix.cfg*' -o -name '.pondix.cfg*') ]] || fail "settings written into the installation"

echo "- installed pondix-config opens those settings; Save writes that file"
start_elsewhere -u XDG_CONFIG_HOME HOME="$home" "$games/pondix-config"
if config_window=$(wait_title Config); then
  eval "$(xdotool getwindowgeometry --shell "$config_window")"
  xdotool mousemove $((X + 47)) $((Y + 157)) click 1 # Play Music
  xdotool mousemove $((X + 185)) $((Y + 159)) click 1 # Save
  want=$(printf 'FALSE\r\n640\r\n480\r\nTRUE\r\nTRUE\r\nFALSE\r\n18\r\n' | od -c)
  end=$((SECONDS + 30))
  until [[ $(od -c <"$cfg") == "$want" ]] || ((SECONDS >= end)); do sleep 0.1; done
  [[ $(od -c <"$cfg") == "$want" ]] || fail "Save did not write music on into $cfg: $(od -c <"$cfg")"
  xdotool mousemove $((X + 236)) $((Y + 159)) click 1 # Quit
  wait_exit "$pid" 60
  expect_orderly_end "$logs" 0
else
  fail "no Config window (it did not find $cfg?)"
fi
end_case
expect_nothing_written_elsewhere

echo "- XDG_CONFIG_HOME is honoured"
home2=$work/home2
mkdir -p "$home2"
start_elsewhere XDG_CONFIG_HOME="$work/xdg" HOME="$home2" "$games/pondix"
if dialog=$(wait_window FLTK Pondix 120 "$pid"); then
  is_default_file "$work/xdg/pondix/pondix.cfg" || fail "no default file in \$XDG_CONFIG_HOME/pondix"
  [[ ! -e $home2/.config/pondix ]] || fail "settings made under HOME despite XDG_CONFIG_HOME"
else
  fail "no message about the new settings file"
fi
end_case
expect_nothing_written_elsewhere

echo "- a relative XDG_CONFIG_HOME is ignored"
home3=$work/home3
mkdir -p "$home3"
start_elsewhere XDG_CONFIG_HOME=relative HOME="$home3" "$games/pondix"
if wait_file "$home3/.config/pondix/pondix.cfg"; then
  wait_window FLTK Pondix 120 "$pid" >/dev/null || fail "no message about the new settings file"
else
  fail "no settings file in ~/.config/pondix"
fi
end_case
expect_nothing_written_elsewhere

echo "- the portable folder started from another folder keeps its settings beside it"
portable=$work/portable
cp -al "$bin" "$portable" 2>/dev/null || cp -r "$bin" "$portable"
rm -f "$portable/pondix.cfg"
home4=$work/home4
mkdir -p "$home4"
start_elsewhere -u XDG_CONFIG_HOME HOME="$home4" "$portable/pondix"
if dialog=$(wait_window FLTK Pondix 120 "$pid"); then
  is_default_file "$portable/pondix.cfg" || fail "no default file beside the portable programs"
  [[ ! -e $home4/.config/pondix ]] || fail "the portable game made settings under HOME"
else
  fail "no message about the new settings file"
fi
end_case
expect_nothing_written_elsewhere

finish
