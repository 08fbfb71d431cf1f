# Waiting for a condition with a deadline, for the end-to-end scripts. Sourced, not run.

# Runs COMMAND... until it succeeds, for up to SECONDS; false when it never does.
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.05
  done
}
