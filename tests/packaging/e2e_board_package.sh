#!/usr/bin/env bash
# The board's Debian package, end to end: CPack makes pondix-board from the build, its Depends
# line and every program in it need no X, GL or sound library, and the package unpacked into a
# folder with `dpkg-deb -x` works from there: both programs answer --version, and the unpacked
# board, finding its check and the art from its own place, accepts the won golden game with
# the score the game gives it.
#   bash e2e_board_package.sh BIN_DIR
set -uo pipefail
bin=$(cd "${1:?usage: e2e_board_package.sh BIN_DIR}" && pwd)
build=$(dirname "$bin")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e_cases.sh" board-package

# Libraries of a display, of GL or of sound: as Debian names their packages, and as ldd names
# their files.
display_packages='libsdl2|libgl1|libglx|libegl|libgles|libglu|libepoxy|libopenal|libx11|libxext|libxi|libxcb|libwayland|libfltk|libasound|libpulse|libdrm|libgbm'
display_files='libSDL2|libGL|libGLX|libEGL|libGLES|libGLU|libepoxy|libopenal|libX11|libXext|libXi|libxcb|libwayland|libfltk|libasound|libpulse|libdrm|libgbm'

echo "- cpack makes the board's package"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" \
  -D CPACK_COMPONENTS_ALL=board >"$work/cpack.txt" 2>&1; then
  cat "$work/cpack.txt"
  fail "cpack failed"
  finish
fi
debs=("$work"/cpack/pondix-board_*.deb)
if [[ ! -f ${debs[0]} ]]; then
  fail "no pondix-board_*.deb made: $(ls "$work/cpack")"
  finish
fi
deb=${debs[0]}
[[ -z $(ls "$work"/cpack/pondix_*.deb 2>/dev/null) ]] || fail "the game's package was made too"

echo "- its Depends names no X, GL or sound library"
depends=$(dpkg-deb --field "$deb" Depends)
[[ -n $depends ]] || fail "no Depends line (dpkg-shlibdeps did not run?)"
grep -q 'libc6' <<<"$depends" || fail "Depends lacks libc6: $depends"
if grep -qiE "(^|[ ,])($display_packages)" <<<"$depends"; then
  fail "Depends names a display, GL or sound library: $depends"
fi
echo "  Depends: $depends"

echo "- unpacked with dpkg-deb -x"
root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
board=$root/usr/bin/pondix-board
check=$root/usr/libexec/pondix-board/pondix-check
for file in "$board" "$check" "$root/usr/libexec/pondix-board/pondix-mesh-reader"; do
  [[ -x $file ]] || fail "no program ${file#"$root"}"
done
for file in usr/share/pondix-board/frog.x usr/share/man/man8/pondix-board.8.gz \
  lib/systemd/system/pondix-board.service etc/default/pondix-board \
  usr/share/doc/pondix-board/copyright usr/share/doc/pondix-board/changelog.gz; do
  [[ -f $root/$file ]] || fail "no /$file in the package"
done
[[ -z $(find "$root" -name 'pondix' -o -name 'pondix-config' -o -name '*.wav') ]] ||
  fail "the game or its sounds are in the board's package"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles 2>/dev/null | grep -x /etc/default/pondix-board >/dev/null ||
  fail "/etc/default/pondix-board is not a conffile"

echo "- every program in it needs no X, GL or sound library"
while IFS= read -r -d '' file; do
  [[ $(head -c4 "$file" | od -An -c | tr -d ' ') == 177ELF ]] || continue
  libraries=$(ldd "$file" 2>&1) || fail "ldd cannot read ${file#"$root"}: $libraries"
  grep -q 'not found' <<<"$libraries" && fail "${file#"$root"} misses a library: $libraries"
  found=$(grep -oE "($display_files)[^ ]*" <<<"$libraries" | sort -u | tr '\n' ' ')
  [[ -z $found ]] || fail "${file#"$root"} loads $found"
done < <(find "$root" -type f -print0)

echo "- both programs answer --version from the unpacked folder"
version=$(dpkg-deb --field "$deb" Version)
out=$("$board" --version 2>&1) || fail "pondix-board --version failed: $out"
[[ $out == "pondix-board $version" ]] || fail "pondix-board --version says '$out', not version $version"
out=$("$check" --version 2>&1) || fail "pondix-check --version failed: $out"
[[ $out =~ ^pondix-check\ [^\ ]+$ ]] || fail "pondix-check --version says '$out'"

echo "- the unpacked board finds its check and the art, and accepts the won golden game"
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
# Unpacked, the check finds no art of its own: the board must give it the package's. A sanitizer
# build's check is slow and reserves much address space: its limits are lifted here.
(cd "$elsewhere" && exec env -u STATE_DIRECTORY XDG_STATE_HOME="$work/state" TMPDIR="$work" \
  "$board" --port 0 --check-memory 0 --check-seconds 300 2>"$work/board.txt") &
pid=$!
started+=("$pid")
port=
for _ in $(seq 1 300); do
  port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$work/board.txt")
  [[ -n $port ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z $port ]]; then
  fail "the unpacked board did not start: $(cat "$work/board.txt")"
else
  key=$(printf '%064x' 42)
  answer=$(curl -sS --max-time 900 -o "$work/answer.json" -w '%{http_code}' -H "Authorization: Bearer $key" \
    -F "replay=@$here/../replay/golden/won.replay" -F "name=Packager" \
    "http://127.0.0.1:$port/api/games" 2>&1)
  [[ $answer == 201 ]] || fail "the won game got $answer: $(cat "$work/answer.json") $(tail -5 "$work/board.txt")"
  grep -q '"score":60' "$work/answer.json" && grep -q '"energy":40' "$work/answer.json" ||
    fail "the won game is not listed with score 60 and energy 40: $(cat "$work/answer.json")"
  [[ -f $work/state/pondix-board/board.sqlite ]] || fail "no board.sqlite in the state folder"
  kill -TERM "$pid"
  wait "$pid" || fail "the board did not end in order on SIGTERM"
fi
[[ -z $(ls -A "$elsewhere") ]] || fail "written where it was started: $(ls -A "$elsewhere")"
[[ -z $(find "$root" -newer "$deb" -type f) ]] || fail "written into the unpacked package: $(find "$root" -newer "$deb" -type f)"

finish
