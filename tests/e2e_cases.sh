# What every end-to-end script of cases shares: a private work folder, removed at exit together
# with the programs started from it, and failures counted case by case. Sourced, not run, with the
# name the work folder starts with:
#   source tests/e2e_cases.sh NAME

work=$(mktemp -d "${TMPDIR:-/tmp}/pondix-${1:?usage: source e2e_cases.sh NAME}.XXXXXX")
started=()
failures=0
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# The cases look for crashes and memory errors. Leak reports are left to the unit tests: at exit,
# system libraries (SDL's D-Bus connection among them) leave allocations that can no longer be
# told apart from ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

fail() {
  echo "  FAIL: $*"
  failures=$((failures + 1))
}

finish() {
  if ((failures)); then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "all cases passed"
}
