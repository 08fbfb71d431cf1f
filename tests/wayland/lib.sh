# Helpers for the end-to-end scripts on a Wayland desktop (scripts/with_sway: sway with Xwayland):
# those of the real X desktop's scripts (program folders, windows found through X, waits), keys
# sent through the compositor with wtype, pictures of the output taken with grim. Sourced, not run.

source "$(dirname "${BASH_SOURCE[0]}")/../desktop/lib.sh"

# Presses and lets go of keys through the compositor: wtype ARGS after a pause. A new wtype
# uploads its key map first, and a press right after that can be lost; one process with a pause
# before its first press is reliable.
keys() {
  wtype -s 300 "$@"
}

# Holds KEY for MILLISECONDS.
hold() {
  keys -P "$1" -s "$2" -p "$1"
}

# Takes a picture of the whole output into $work/NAME.png (and into PONDIX_DESKTOP_SHOTS when
# that names a folder); prints the file's name.
grab() {
  local file=$work/$1.png
  grim "$file" || return 1
  if [[ -n ${PONDIX_DESKTOP_SHOTS:-} ]]; then
    mkdir -p "$PONDIX_DESKTOP_SHOTS" && cp "$file" "$PONDIX_DESKTOP_SHOTS/"
  fi
  echo "$file"
}

# The colour of pixel (X, Y) of picture FILE, as "R G B" (0 to 255 each).
rgb_at() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# The desktop's own colour where no window covers it.
desktop_rgb="63 63 63"
