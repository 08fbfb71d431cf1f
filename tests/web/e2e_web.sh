#!/usr/bin/env bash
# The browser lane, a step of its own in scripts/test: builds the web version (scripts/web
# --build-only), checks the shipped demo with the desktop build (--verify) for its end line, then runs the
# browser cases (e2e_web.mjs: play; e2e_page.mjs: the page's storage, addresses, settings and
# messages; e2e_published.mjs: offline play, a phone's screen, the served folder, sending to
# the board from DESKTOP_BIN_DIR/pondix-board) in headless
# Chromium against the web build on a loopback port.
#   bash tests/web/e2e_web.sh DESKTOP_BIN_DIR
# PONDIX_SHOTS=DIR keeps the page's pictures in DIR/web.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(cd "${1:?usage: e2e_web.sh DESKTOP_BIN_DIR}" && pwd)
source "$root/tests/e2e_cases.sh" web
web=${PONDIX_WEB_BUILD:-$root/build-web}

for tool in node chromium; do
  command -v "$tool" >/dev/null || {
    fail "$tool is missing (scripts/setup --test installs it)"
    finish
  }
done

echo "== the page's modules in Node"
node --test "$here/page_modules.test.mjs" >"$work/page-modules.txt" 2>&1 || {
  cat "$work/page-modules.txt"
  fail "the page's modules failed their tests"
}

echo "== building the web version"
if ! "$root/scripts/web" --build-only >"$work/web-build.txt" 2>&1; then
  tail -n 40 "$work/web-build.txt"
  fail "scripts/web --build-only failed"
  finish
fi
[[ -f $web/index.html ]] || {
  fail "no $web/index.html after the build"
  finish
}

echo "== the shipped demo on the desktop build"
app=$work/app
cp -al "$bin" "$app" 2>/dev/null || cp -r "$bin" "$app"
# The settings the page starts with (its defaults), so no message box waits for a missing file.
printf 'FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n' >"$app/pondix.cfg"
(cd "$app" && timeout 600 ./pondix --verify demo >stdout.txt 2>stderr.txt)
expected=$(grep '^replay ended at frame' "$app/stdout.txt")
echo "${expected:-no end line}"
[[ -n $expected ]] || fail "the desktop build printed no end line: $(tail -n 5 "$app/stderr.txt")"

echo "== the page in headless Chromium"
shots=
[[ -n ${PONDIX_SHOTS:-} ]] && shots=$PONDIX_SHOTS/web
WEB_SHOTS=$shots timeout 480 node "$here/e2e_web.mjs" "$web" "$expected" || fail "browser cases failed"

echo "== the page's storage, addresses, settings and messages"
WEB_SHOTS=$shots timeout 900 node "$here/e2e_page.mjs" "$web" || fail "the page's cases failed"

echo "== the page as a published game"
WEB_SHOTS=$shots timeout 600 node "$here/e2e_published.mjs" "$web" "$bin" || fail "the published page's cases failed"
finish
