# Helpers for the end-to-end scripts on a real desktop (scripts/with_desktop: Xorg with display
# modes that really change, and openbox): a private program directory, the programs started in
# it, their windows found through X, the window manager's stacking and focus, and waits with
# deadlines. Sourced, not run.

source "$(dirname "${BASH_SOURCE[0]}")/../e2e_cases.sh" desktop
# The captions are written with the C locale's decimal point.
export LC_ALL=C

# A program directory for BIN's programs (art linked, programs copied, no settings file).
new_app() {
  local bin=$1 app=$work/app-$RANDOM$RANDOM file
  mkdir "$app"
  for file in "$bin"/*.x "$bin"/*.bmp "$bin"/*.wav; do ln -s "$file" "$app/"; done
  cp "$bin/pondix" "$bin/pondix-mesh-reader" "$bin/config" "$app/"
  echo "$app"
}

# Writes APP/pondix.cfg: full screen, width, height (music off, filtering on, flat off, 18 ms).
put_settings() {
  printf '%s\r\n%s\r\n%s\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' "$2" "$3" "$4" >"$1/pondix.cfg"
}

# Starts PROGRAM of APP in APP, its output in APP/out.txt; sets $pid.
start_program() {
  local app=$1 program=$2
  (cd "$app" && exec "./$program" >"$app/out.txt" 2>&1) &
  pid=$!
  started+=("$pid")
}

source "$(dirname "${BASH_SOURCE[0]}")/../wait_for.sh"

# Prints the id of a shown window named NAME (of class CLASS when given); false when none is.
shown_window() {
  local name=$1 class=${2:-} id
  for id in $(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null); do
    if [[ -z $class ]] || xprop -id "$id" WM_CLASS 2>/dev/null | grep -q "\"$class\""; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# Waits up to SECONDS for such a window; prints its id.
wait_window() {
  local seconds=$1 name=$2 class=${3:-} end=$((SECONDS + $1))
  while ((SECONDS < end)); do
    shown_window "$name" "$class" && return 0
    sleep 0.05
  done
  return 1
}

# The game's window (the program's only SDL window); prints its id.
wait_game_window() {
  local end=$((SECONDS + $1)) id
  while ((SECONDS < end)); do
    id=$(xdotool search --onlyvisible --class '^pondix$' 2>/dev/null | head -1)
    [[ -n $id ]] && echo "$id" && return 0
    sleep 0.05
  done
  return 1
}

caption_is() {
  [[ $(xdotool getwindowname "$1" 2>/dev/null) == "$2" ]]
}

# Holds KEY until window ID's caption reads CAPTION or SECONDS pass, then lets go.
hold_until_caption() {
  local key=$1 id=$2 caption=$3 seconds=$4 found=0
  xdotool keydown "$key"
  wait_for "$seconds" caption_is "$id" "$caption" || found=1
  xdotool keyup "$key"
  return $found
}

# True when window ID's caption can be read and is not CAPTION.
caption_left() {
  local now
  now=$(xdotool getwindowname "$1" 2>/dev/null) && [[ -n $now && $now != "$2" ]]
}

# Holds KEY until window ID's caption is no longer CAPTION, then lets go: exactly one hop starts
# when the key is let go before it lands.
hop() {
  local key=$1 id=$2 from=$3 found=0
  xdotool keydown "$key"
  wait_for 30 caption_left "$id" "$from" || found=1
  xdotool keyup "$key"
  return $found
}

# WM_TRANSIENT_FOR of window ID, as a number (empty when it has none).
transient_for() {
  xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'
}

# The window manager's client windows from the bottom of the stack to the top, as numbers.
stacking() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*#//; s/,/ /g'
}

# True when window ABOVE lies higher in the window manager's stack than window BELOW.
stacked_above() {
  local above=$(($1)) below=$(($2)) w seen_below=0
  for w in $(stacking); do
    w=$((w))
    ((w == below)) && seen_below=1
    ((w == above)) && return $((!seen_below))
  done
  return 1
}

# The window holding the keyboard focus, as a number.
focused() {
  echo $(($(xdotool getwindowfocus -f 2>/dev/null || echo 0)))
}
has_focus() {
  (($(focused) == $1))
}

# Clicks the left button at X, Y of the screen.
click_at() {
  xdotool mousemove "$1" "$2" click 1
}

# The screen's current size, WIDTHxHEIGHT.
screen_size() {
  xdpyinfo | awk '/dimensions:/ {print $2; exit}'
}
screen_is() {
  [[ $(screen_size) == "$1" ]]
}

# Waits up to SECONDS for process PID to end; sets $rc to its exit status (255 after a kill when
# it did not end).
wait_exit() {
  local pid=$1 seconds=$2
  if ! wait_for "$seconds" eval '! kill -0 "$pid" 2>/dev/null'; then
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rc=255
    return 1
  fi
  rc=0
  wait "$pid" || rc=$?
}

# The program ended with status EXPECTED, printed no X error and no sanitizer report.
expect_clean_end() {
  local app=$1 expected=$2 what=$3
  ((rc == expected)) || fail "$what: exit status $rc, expected $expected"
  if grep -qE 'X Error|BadWindow|Sanitizer|runtime error:' "$app/out.txt"; then
    fail "$what: error output:"
    grep -E -A3 'X Error|BadWindow|ERROR:|runtime error:' "$app/out.txt" | head -8 | sed 's/^/    /'
  fi
}

# A picture of the whole screen for a look afterwards, when PONDIX_DESKTOP_SHOTS names a folder.
shot() {
  [[ -n ${PONDIX_DESKTOP_SHOTS:-} ]] || return 0
  mkdir -p "$PONDIX_DESKTOP_SHOTS"
  import -window root "$PONDIX_DESKTOP_SHOTS/$1.png" 2>/dev/null || true
}

# A fingerprint of what window ID shows right now.
picture_of() {
  import -window "$1" miff:- 2>/dev/null | md5sum
}

# Waits up to SECONDS for window ID to show COUNT new pictures: the game has then drawn at least
# COUNT frames, and read its keys for all but the first of them, since this was called.
wait_frames() {
  local id=$1 count=$2 seconds=$3 last now seen=0 end=$((SECONDS + $3))
  last=$(picture_of "$id")
  while ((seen < count)); do
    ((SECONDS < end)) || return 1
    now=$(picture_of "$id")
    if [[ $now != "$last" ]]; then
      seen=$((seen + 1))
      last=$now
    fi
  done
}

# Holds KEY over at least two frames that read the keys, then lets go.
press_over_frames() {
  local key=$1 id=$2
  xdotool keydown "$key"
  wait_frames "$id" 3 30 || fail "the game drew nothing while $key was held"
  xdotool keyup "$key"
}

# In play: Escape returns to the menu (Play chosen), Down chooses Quit and Enter quits. Each key
# is held until the game has read it, which its frames show (the caption stays as it was).
quit_from_play() {
  local id=$1
  press_over_frames Escape "$id"
  press_over_frames Down "$id"
  xdotool keydown Return
}
