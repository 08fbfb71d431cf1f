#!/usr/bin/env bash
# Installs the board's component into scratch folders and checks what an operator and systemd
# read there: the manual page (groff has nothing to say about it; it names every option and the
# installed paths), the systemd service (systemd-analyze verify passes; it starts the installed
# program with the options file's options) and the options file, for the prefix /usr (Debian's
# places) and for another prefix (everything under it).
#   check_board_files.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: check_board_files.sh BUILD_DIR}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

missing=()
for tool in man groff systemd-analyze; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
  echo "FAIL: cannot check the board's files without ${missing[*]} (scripts/setup --test installs them)" >&2
  exit 1
fi

# Checks the install of the board component under PREFIX in ROOT, with the service in UNIT_DIR
# and the options file DEFAULTS (both absolute, as installed).
check_install() {
  local root=$1 prefix=$2 unit_dir=$3 defaults=$4
  echo "- prefix $prefix"
  DESTDIR=$root cmake --install "$build" --prefix "$prefix" --component board >/dev/null
  local board=$root$prefix/bin/pondix-board
  [[ -x $board ]] || fail "no $prefix/bin/pondix-board"
  [[ -x $root$prefix/libexec/pondix-board/pondix-mesh-reader ]] || fail "no mesh reader in libexec/pondix-board"
  [[ -f $root$prefix/share/pondix-board/frog.x ]] || fail "no art in share/pondix-board"
  [[ -z $(find "$root" -name '*.wav') ]] || fail "sounds installed with the board"
  [[ -f $root$prefix/share/doc/pondix-board/copyright && -f $root$prefix/share/doc/pondix-board/changelog.gz ]] ||
    fail "no copyright or changelog in share/doc/pondix-board"

  local gz=$root$prefix/share/man/man8/pondix-board.8.gz remarks page
  if [[ ! -f $gz ]]; then
    fail "no man8/pondix-board.8.gz"
  else
    remarks=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$gz" 2>&1 >/dev/null) ||
      fail "man cannot format pondix-board.8"
    [[ -z $remarks ]] || fail "man --warnings on pondix-board.8: $remarks"
    remarks=$(zcat "$gz" | groff -ww -z -man 2>&1) || fail "groff cannot format pondix-board.8"
    [[ -z $remarks ]] || fail "groff -ww on pondix-board.8: $remarks"
    page=$(zcat "$gz")
    for option in $("$board" --help | grep -oE -- '--[a-z-]+' | sort -u); do
      grep -qF -- "\\-\\-$(sed 's/-/\\-/g' <<<"${option#--}")" <<<"$page" ||
        fail "pondix-board.8 does not name the option $option"
    done
    for path in "$unit_dir/pondix\\-board.service" "$defaults" "$prefix/libexec/pondix\\-board/" \
      "$prefix/share/pondix\\-board/"; do
      grep -qxF ".I ${path//-/\\-}" <<<"$page" || grep -qxF ".I $path" <<<"$page" ||
        fail "pondix-board.8 FILES does not name $path"
    done
  fi

  local unit=$root$unit_dir/pondix-board.service
  if [[ ! -f $unit ]]; then
    fail "no service in $unit_dir"
  else
    grep -qxF "ExecStart=$prefix/bin/pondix-board \$PONDIX_BOARD_OPTIONS" "$unit" ||
      fail "the service does not start $prefix/bin/pondix-board with \$PONDIX_BOARD_OPTIONS"
    grep -qxF "EnvironmentFile=-$defaults" "$unit" || fail "the service does not read $defaults"
    for line in DynamicUser=yes StateDirectory=pondix-board ProtectSystem=strict PrivateTmp=yes \
      NoNewPrivileges=yes; do
      grep -qxF "$line" "$unit" || fail "the service lacks $line"
    done
    # systemd-analyze checks every key and value, and that the program exists: a copy of the unit
    # starts the program where it lies in the scratch folder. Unknown keys are only remarks, so
    # any remark fails.
    sed "s|^ExecStart=$prefix/|ExecStart=$root$prefix/|" "$unit" >"$root/pondix-board.service"
    remarks=$(systemd-analyze verify --man=no "$root/pondix-board.service" 2>&1) ||
      fail "systemd-analyze verify fails: $remarks"
    remarks=$(grep -v '^running with root privileges is not recommended' <<<"$remarks")
    [[ -z $remarks ]] || fail "systemd-analyze verify: $remarks"
    rm "$root/pondix-board.service"
  fi
  [[ -f $root$defaults ]] && grep -q '^PONDIX_BOARD_OPTIONS="--bind 127.0.0.1 --port 8080"$' "$root$defaults" ||
    fail "the options file $defaults does not set PONDIX_BOARD_OPTIONS"
}

check_install "$stage/debian" /usr /lib/systemd/system /etc/default/pondix-board
check_install "$stage/opt" /opt/pondix /opt/pondix/lib/systemd/system /opt/pondix/etc/default/pondix-board

exit $status
