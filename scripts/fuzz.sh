#!/usr/bin/env bash
# Fuzzes every file format the game reads, under AddressSanitizer and UndefinedBehaviorSanitizer
# (clang's libFuzzer): the settings file, the high-score tables, board files and the text-stream
# line reader, and the instructions file through its viewer.
#   scripts/fuzz.sh [RUNS] [TARGET...]   RUNS per target (default 2000000), all targets by default
# Targets run side by side, $FUZZ_JOBS at a time (default: the number of cores, at most 4). An
# input that breaks a property is copied to tests/fixtures/fuzz/<target>/, where the ordinary
# tests replay it from then on; the script then fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-2000000}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(settings highscores board textstream rules)
jobs=${FUZZ_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}

build=$root/build/rel-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUENDARIUM_FUZZ=ON -DQUENDARIUM_SANITIZE=ON -DQUENDARIUM_TESTS=OFF >/dev/null
cmake --build "$build" --target $(printf 'fuzz_%s ' "${targets[@]}")

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

fuzz_one() {
  local target=$1 runs=$2 root=$3 build=$4
  local corpus=$build/corpus/$target found=$build/found/$target log=$build/fuzz-$target.log
  mkdir -p "$corpus" "$found"
  local seeds=("$root/tests/fixtures/fuzz/$target")
  [ "$target" = board ] && seeds+=("$root/tests/fixtures/boards" "$root/tests/fixtures/boards/damaged")
  # The viewer draws every page of its input: shorter inputs keep its runs as quick as the rest.
  local maxlen=4096
  [ "$target" = rules ] && maxlen=2048
  local start=$SECONDS status=0
  # The targets work in a scratch directory of their own: every path given is absolute.
  "$build/fuzz/fuzz_$target" -runs="$runs" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$found/" "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
  local done_runs
  done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $status -ne 0 ]; then
    for input in "$found"/*; do
      [ -e "$input" ] || continue
      cp "$input" "$root/tests/fixtures/fuzz/$target/"
    done
    echo "fuzz $target: FAILED after ${done_runs:-?} runs in $((SECONDS - start)) s (log $log); input kept in tests/fixtures/fuzz/$target/"
    grep -E 'property failed|ERROR: |SUMMARY' "$log" | head -5
    return 1
  fi
  echo "fuzz $target: ${done_runs:-?} runs in $((SECONDS - start)) s, $(ls "$corpus" | wc -l) corpus inputs, 0 crashes, leaks or timeouts"
}
export -f fuzz_one

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ {} "$runs" "$root" "$build"
