#!/bin/bash
# The check program links no window, sound, GL or dialog library (SDL, OpenAL, X11, epoxy, GL,
# FLTK): the board runs it on machines without any.
#   links_no_display_libraries.sh PROGRAM
set -u
program=$1
libraries=$(ldd "$program") || { echo "ldd cannot read $program"; exit 1; }
found=$(grep -Ei 'libSDL|libopenal|libX|libxcb|libepoxy|libGL|libEGL|libfltk|libasound|libpulse' \
  <<<"$libraries")
if [ -n "$found" ]; then
  echo "$program links display or sound libraries:"
  echo "$found"
  exit 1
fi
echo "$program links none of them:"
echo "$libraries"
