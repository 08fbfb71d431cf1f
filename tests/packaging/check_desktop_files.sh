#!/usr/bin/env bash
# Installs the build into a scratch folder and checks what a desktop and Debian read there: the
# menu entries, the AppStream metadata, the icons the entries name and the manual pages.
#   check_desktop_files.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check_desktop_files.sh BUILD_DIR}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

missing=()
for tool in desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
  echo "FAIL: cannot check the desktop files without ${missing[*]} (scripts/setup --test installs them)" >&2
  exit 1
fi

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
share=$stage/usr/share

# The validators' hints count too: the entries stay free of every remark.
entries=("$share"/applications/*.desktop)
((${#entries[@]} == 2)) || fail "expected two menu entries, found: ${entries[*]##*/}"
for entry in "${entries[@]}"; do
  remarks=$(desktop-file-validate "$entry" 2>&1) || fail "${entry##*/} does not validate"
  [[ -z $remarks ]] || fail "desktop-file-validate: $remarks"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for size in 16 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
    [[ -f $png ]] || fail "${entry##*/} names icon $icon, missing at ${size}x${size}"
  done
done

metainfo=$share/metainfo/org.example.pondix.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "metainfo does not validate"
appstreamcli validate-tree --no-net "$stage" >/dev/null || fail "the install tree does not validate"
grep -q '<launchable type="desktop-id">org.example.pondix.desktop</launchable>' "$metainfo" &&
  [[ -f $share/applications/org.example.pondix.desktop ]] ||
  fail "the metainfo's launchable is not an installed menu entry"

# Manual pages: gzipped, and groff has nothing to say about them.
for page in pondix pondix-config; do
  gz=$share/man/man6/$page.6.gz
  [[ -f $gz ]] || {
    fail "$page.6.gz missing"
    continue
  }
  remarks=$(cd "$share/man" && LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$gz" 2>&1 >/dev/null) ||
    fail "man cannot format $page.6"
  [[ -z $remarks ]] || fail "man --warnings on $page.6: $remarks"
done
# The page's FILES name the prefix given to `cmake --install`, not the one the build was
# configured with.
files=$(zcat "$share/man/man6/pondix.6.gz" | sed -n '/^\.SH FILES/,/^\.SH/p')
for path in /usr/games/pondix /usr/games/pondix\\-config /usr/share/games/pondix/; do
  grep -qxF ".I $path" <<<"$files" || fail "pondix.6 FILES does not name $path"
done
[[ -f $share/doc/pondix/copyright ]] || fail "copyright file missing"

# The page names every option each program's --help lists, and every kept replay name.
page=$(zcat "$share/man/man6/pondix.6.gz")
for program in pondix pondix-config; do
  options=$("$stage/usr/games/$program" --help | grep -oE -- '--[a-z]+' | sort -u)
  for option in $options; do
    grep -qF -- "\\-\\-${option#--}" <<<"$page" || fail "pondix.6 does not name $program's $option"
  done
done
grep -q "takes no options" <<<"$page" && fail "pondix.6 says pondix-config takes no options"
for name in last best current previous demo; do
  grep -qE "^\.B $name\b|\| ?$name ?\|" <<<"$page" || fail "pondix.6 does not name the replay '$name'"
done

# The game's entry offers its kept games and sending the best one to the board (asking the name
# and answering in dialogs, as there is no terminal), and the recorded demo lies beside the art.
game_entry=$share/applications/org.example.pondix.desktop
for action in "--replay last" "--replay best" "--submit best --dialog"; do
  grep -qx "Exec=pondix $action" "$game_entry" || fail "the menu entry lacks the action 'pondix $action'"
done
grep -qx "Name=Send the best game to the board" "$game_entry" ||
  fail "the menu entry's send action is not named 'Send the best game to the board'"
# The manual page says what a send transmits and that the cheat prompt's text was never kept.
for said in "transmits the recording and your name" "keeps only its hash" "was never" "stored, so it is never sent"; do
  grep -qF "$said" <<<"$page" || fail "pondix.6 does not say '$said'"
done
about=$(tr -s ' \n' ' ' <"$share/games/pondix/about.html")
for said in "What a send transmits:</strong> the recording and your name" \
  "the text you typed into the prompt was never stored" "the board keeps only a hash of it"; do
  grep -qF "$said" <<<"$about" || fail "the About page does not say '$said'"
done
[[ -s $share/games/pondix/demo.replay ]] || fail "the demo replay is not installed"

exit $status
