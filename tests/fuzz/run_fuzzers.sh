#!/usr/bin/env bash
# Builds the libFuzzer targets in their own clang build folder (incrementally) and runs each for a
# bounded time, seeded with the kept inputs and with the program directory's shipped art.
#
#   bash tests/fuzz/run_fuzzers.sh BUILD_FOLDER [BIN_DIR] [SECONDS_PER_TARGET]
#
# Every input that crashes, leaks, hangs or breaks a check is kept in BUILD_FOLDER/findings/. A
# failure in our code fails the run: fix the code, then keep
# the input in tests/fuzz/inputs/<target>/ so the ordinary test suite replays it. A crash inside
# a system library (assimp, SDL) that our code cannot prevent is listed but does not fail the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:?usage: run_fuzzers.sh BUILD_FOLDER [BIN_DIR] [SECONDS]}
bin=${2:-}
seconds=${3:-20}
mkdir -p "$build"
build=$(cd "$build" && pwd)

if [[ ! -f $build/build.ninja ]]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --parallel 2 >/dev/null

# Files go to memory-backed storage when there is some: the settings writer flushes to disk on
# every write, which would otherwise bound the fuzzer's speed.
scratch_parent=/dev/shm
[[ -d $scratch_parent && -w $scratch_parent ]] || scratch_parent=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$scratch_parent/pondix-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Huge allocations asked of malloc by uninstrumented system libraries (SDL zero-fills a surface
# of the size a header claims) fail cleanly, as on a smaller machine, instead of slowing the run.
export ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=512:detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Prints "system" when the failure that ended a run is a memory fault or allocation failure whose
# first frame outside the sanitizer runtime lies in a system library, else "ours". Only the last
# report counts: child processes of the code under test may have printed reports of their own.
classify() {
  local report=$1 last
  last=$(grep -nE '==[0-9]+== ?ERROR:|check failed:' "$report" | tail -1 | cut -d: -f1)
  [[ -n $last ]] || last=1
  tail -n +"$last" "$report" >"$report.last"
  if grep -q 'check failed' "$report.last" ||
    ! grep -qE 'ERROR: AddressSanitizer: (SEGV|BUS|FPE|stack-overflow|out-of-memory|allocator is out of memory|requested allocation size)' "$report.last"; then
    echo ours
    return
  fi
  local frame
  frame=$(grep -E '^ +#[0-9]+ 0x' "$report.last" |
    grep -vE ' in (malloc|calloc|realloc|operator new|__interceptor_|__asan_|__sanitizer_)' |
    head -1)
  if [[ $frame =~ \((/usr)?/lib/[^\)]*\.so ]] && [[ ! $frame =~ /libc\.so ]]; then
    echo system
  else
    echo ours
  fi
}

findings=$build/findings
mkdir -p "$findings"
status=0
for target in settings mesh texture replay; do
  corpus=$build/corpus/$target
  seeds=$scratch/seeds-$target
  work=$scratch/work-$target
  mkdir -p "$corpus" "$seeds" "$work"
  cp "$here/inputs/$target"/* "$seeds"/
  if [[ $target == mesh ]]; then
    # Meshes find the textures they name in the current folder.
    cp "$here/inputs/texture"/*.bmp "$work"/
    [[ -n $bin && -d $bin ]] && find "$bin" -maxdepth 1 -name '*.bmp' -exec cp {} "$work"/ \;
  fi
  if [[ -n $bin && -d $bin ]]; then
    case $target in
      mesh) find "$bin" -maxdepth 1 -name '*.x' -exec cp {} "$seeds"/ \; ;;
      texture) find "$bin" -maxdepth 1 -name '*.bmp' -exec cp {} "$seeds"/ \; ;;
    esac
  fi
  # Assimp leaks on many error paths (suppressed as a system library's); checking for leaks after
  # each such input would cost more than the input itself. Leaks of our own still fail the run at
  # its end.
  leak_check=1
  [[ $target == mesh ]] && leak_check=0
  # The mesh reader runs the importer in a child process and stops one silent for 20 s: the
  # per-input timeout lies above that. A child that crashes leaves a crash file in findings/
  # (it shares the fuzzer's handlers), but only a report that ends the run counts.
  # A finding ends a libFuzzer run: after one inside a system library the run goes on with the
  # time left (the corpus grown so far is kept); a finding in our code fails the step.
  runs=0
  deadline=$((SECONDS + seconds))
  for attempt in $(seq 20); do
    left=$((deadline - SECONDS))
    ((left > 0)) || break
    log=$scratch/$target-$attempt.log
    if (cd "$work" && "$build/fuzz_$target" -max_total_time="$left" -timeout=30 \
      -rss_limit_mb=4096 -max_len=65536 -artifact_prefix="$findings/$target-" \
      -detect_leaks=$leak_check -print_final_stats=1 "$corpus" "$seeds") >"$log" 2>&1; then
      clean=1
    else
      clean=0
    fi
    done_runs=$(sed -nE 's/^stat::number_of_executed_units: ([0-9]+)/\1/p' "$log" | tail -1)
    runs=$((runs + ${done_runs:-0}))
    ((clean)) && break
    artifact=$(sed -nE 's/.*Test unit written to (.*)$/\1/p' "$log" | tail -1)
    if [[ -n $artifact && $(classify "$log") == system ]]; then
      echo "  crash inside a system library, kept as $artifact:"
      grep -E 'ERROR: AddressSanitizer' "$log" | head -1 | sed 's/^/    /'
      continue
    fi
    status=1
    echo "FAIL fuzz_$target: ${artifact:-no input saved}"
    grep -E 'ERROR|check failed|SUMMARY|#[0-9]+ 0x' "$log" | head -30 | sed 's/^/    /' ||
      tail -20 "$log"
    break
  done
  echo "fuzz_$target: ${seconds}s, $runs runs, corpus $(ls "$corpus" | wc -l) inputs"
done
exit $status
