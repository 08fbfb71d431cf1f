# Helpers for the bad-input end-to-end scripts: a private copy of the program directory, the
# programs started in it, their windows and dialogs found through X, and the checks every case
# shares (no crash, no sanitizer report). Sourced, not run.

source "$(dirname "${BASH_SOURCE[0]}")/../e2e_cases.sh" badinput

# A fresh copy of the program directory (hard links where possible; files a case damages are
# replaced, never written through the link).
new_app() {
  local bin=$1 app=$work/app-$RANDOM$RANDOM
  cp -al "$bin" "$app" 2>/dev/null || cp -r "$bin" "$app"
  rm -rf "$app/pondix.cfg" "$app/replays"
  echo "$app"
}

# Starts PROGRAM of APP in APP (standard error to APP/stderr.txt); sets $pid.
start_program() {
  local app=$1 program=$2
  (cd "$app" && exec "./$program" >"$app/stdout.txt" 2>"$app/stderr.txt") &
  pid=$!
  started+=("$pid")
}

# Waits up to SECONDS for a visible window of class CLASS titled TITLE; prints its id. Gives up
# early when process PID (if given) has ended.
wait_window() {
  local class=$1 title=$2 seconds=${3:-20} watched=${4:-} id
  local end=$((SECONDS + seconds))
  while ((SECONDS < end)); do
    if [[ -n $watched ]] && ! kill -0 "$watched" 2>/dev/null; then return 1; fi
    for id in $(xdotool search --onlyvisible --classname "^$class\$" 2>/dev/null); do
      if [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$title" ]]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.2
  done
  return 1
}

# Presses Return, which closes the dialog window ID (the dialogs take the keyboard focus
# themselves), and waits for it to go.
close_dialog() {
  xdotool key Return
  local end=$((SECONDS + 10))
  while xdotool getwindowname "$1" >/dev/null 2>&1 && ((SECONDS < end)); do sleep 0.2; done
}

# Waits up to SECONDS for process PID to end; sets $rc to its exit status (or 255 on timeout,
# after killing it).
wait_exit() {
  local pid=$1 seconds=${2:-20}
  local end=$((SECONDS + seconds))
  while kill -0 "$pid" 2>/dev/null && ((SECONDS < end)); do sleep 0.2; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rc=255
    return 1
  fi
  rc=0
  wait "$pid" || rc=$?
}

# The program ended on its own, not by a signal, and no sanitizer reported anything.
expect_orderly_end() {
  local app=$1 expected_rc=$2
  if ((rc >= 128)); then
    fail "ended by signal $((rc - 128))"
  elif ((rc != expected_rc)); then
    fail "exit status $rc, expected $expected_rc"
  fi
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$app/stderr.txt"; then
    fail "sanitizer report:"
    grep -E 'ERROR:|runtime error:|SUMMARY' "$app/stderr.txt" | head -5 | sed 's/^/    /'
  fi
}

expect_stderr() {
  local app=$1 pattern=$2
  grep -qE "$pattern" "$app/stderr.txt" ||
    fail "standard error lacks /$pattern/: $(head -c 300 "$app/stderr.txt")"
}

# No temporary file beside the settings file.
expect_no_leftovers() {
  local app=$1 left
  left=$(find "$app" -maxdepth 1 -name '.pondix.cfg*' | head -3)
  [[ -z $left ]] || fail "left behind: $left"
}

# The window shows a picture, not a blank or uniform area.
expect_picture() {
  local id=$1 shot=$work/shot-$RANDOM.png spread
  import -window "$id" "$shot" 2>/dev/null || {
    fail "cannot capture window $id"
    return
  }
  spread=$(convert "$shot" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  awk -v s="$spread" 'BEGIN { exit !(s > 0.03) }' || fail "window $id looks blank (spread $spread)"
}

# Waits up to SECONDS for the game window ID to leave its loading screen for the scene: its
# picture then differs clearly from APP's loading picture, and it is no blank area either (the
# window is black for a moment before the loading screen shows). False when it does not.
wait_scene() {
  local id=$1 app=$2 seconds=${3:-60} shot=$work/scene-$RANDOM.png difference spread
  local end=$((SECONDS + seconds))
  while ((SECONDS < end)); do
    if import -window "$id" "$shot" 2>/dev/null; then
      difference=$(compare -metric RMSE "$shot" "$app/loading.bmp" null: 2>&1 |
        sed -n 's/.*(\(.*\)).*/\1/p')
      spread=$(convert "$shot" -colorspace Gray -format '%[fx:standard_deviation]' info:)
      [[ -n $difference ]] &&
        awk -v d="$difference" -v s="$spread" 'BEGIN { exit !(d > 0.15 && s > 0.03) }' && return 0
    fi
    sleep 0.2
  done
  return 1
}

# The file holds exactly the game's 41 default bytes.
expect_default_file() {
  printf 'FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' >"$work/default.cfg"
  cmp -s "$1/pondix.cfg" "$work/default.cfg" || fail "pondix.cfg is not the default file"
}
