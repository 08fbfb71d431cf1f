# Helpers for the end-to-end scripts on GNOME (scripts/with_gnome: GNOME Shell headless with
# Xwayland): those of the real X desktop's scripts (program folders, windows found through X,
# waits), keys sent through mutter's remote desktop and pictures of the output taken by the shell,
# both by one helper process (gnome_desk.py). Sourced, not run.

source "$(dirname "${BASH_SOURCE[0]}")/../desktop/lib.sh"

# The helper, answering on FIFOs in the work folder.
desk_commands=$work/desk-commands
desk_answers=$work/desk-answers
mkfifo "$desk_commands" "$desk_answers"
python3 "$(dirname "${BASH_SOURCE[0]}")/gnome_desk.py" "$desk_commands" "$desk_answers" \
  >"$work/desk.log" 2>&1 &
desk_pid=$!
started+=("$desk_pid")

# Sends one command to the helper; false (with its reason) when it fails. A helper that has
# died answers nothing: the wait for its answer is bounded.
desk() {
  local answer
  echo "$*" >"$desk_commands" &
  if ! answer=$(timeout 60 head -n 1 "$desk_answers"); then
    echo "desk $1: no answer: $(tail -n 3 "$work/desk.log")" >&2
    return 1
  fi
  [[ $answer == ok ]] || {
    echo "desk $1: $answer" >&2
    return 1
  }
}

# Presses and lets go of keys: ACTIONs as gnome_desk.py takes them (P:KEY, p:KEY, k:KEY, s:MS).
keys() {
  desk keys "$@"
}

# Holds KEY for MILLISECONDS.
hold() {
  keys "P:$1" "s:$2" "p:$1"
}

# Takes a picture of the whole output into $work/NAME.png (and into PONDIX_DESKTOP_SHOTS when
# that names a folder); prints the file's name.
grab() {
  local file=$work/$1.png
  desk shot "$file" || return 1
  if [[ -n ${PONDIX_DESKTOP_SHOTS:-} ]]; then
    mkdir -p "$PONDIX_DESKTOP_SHOTS" && cp "$file" "$PONDIX_DESKTOP_SHOTS/"
  fi
  echo "$file"
}

# The colour of pixel (X, Y) of picture FILE, as "R G B" (0 to 255 each).
rgb_at() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# Ends the helper and its remote-desktop session, waiting for it to go.
desk_quit() {
  desk quit && wait_for 10 eval '! kill -0 "$desk_pid" 2>/dev/null'
}
