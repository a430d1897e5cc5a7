#!/usr/bin/env bash
# Fuzzes every format the game reads, under AddressSanitizer and UndefinedBehaviorSanitizer
# (clang's libFuzzer): the six targets of fuzz/targets.txt.
#   scripts/fuzz.sh [--seconds S | --budget S | --runs N] [TARGET...]
#     --seconds S  each target fuzzes for S seconds (default $FUZZ_SECONDS, else 30)
#     --budget S   the whole run lasts about S seconds: the targets share it, $FUZZ_JOBS at a time
#     --runs N     each target runs N inputs, however long that takes (a bare N means the same)
# All targets by default. Targets run side by side, $FUZZ_JOBS at a time (default: the number of
# cores, at most 4). An input that breaks a property is copied to tests/fixtures/fuzz/<target>/,
# where the ordinary tests replay it from then on; the script then fails. The corpus grows in
# build/rel-fuzz/corpus/<target>/ from one run to the next.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# The targets, from fuzz/targets.txt: a new target is one more line there.
mapfile -t all_targets < <(sed -n 's/^\([a-z][a-z0-9_]*\).*/\1/p' fuzz/targets.txt)
target_options() {  # prints: the longest input, then any seed folders besides its own
  local name maxlen rest folder seeds=()
  while read -r name maxlen rest; do
    [ "$name" = "$1" ] || continue
    for folder in $rest; do seeds+=("$root/$folder"); done
    echo "$maxlen" "${seeds[@]}"
    return
  done < <(grep '^[a-z]' "$root/fuzz/targets.txt")
  echo "fuzz: no target $1 in fuzz/targets.txt" >&2
  return 1
}

limit=(-max_total_time="${FUZZ_SECONDS:-30}")
what="${FUZZ_SECONDS:-30} s a target"
budget=""
case "${1:-}" in
  --seconds) limit=(-max_total_time="$2"); what="$2 s a target"; shift 2 ;;
  --budget) budget=$2; shift 2 ;;
  --runs) limit=(-runs="$2"); what="$2 runs a target"; shift 2 ;;
  [0-9]*) limit=(-runs="$1"); what="$1 runs a target"; shift ;;
  -*) echo "usage: $0 [--seconds S | --budget S | --runs N] [TARGET...]" >&2; exit 2 ;;
esac
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
jobs=${FUZZ_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}
if [ -n "$budget" ]; then
  # Each round runs $jobs targets side by side; the rounds share the budget.
  rounds=$(( (${#targets[@]} + jobs - 1) / jobs ))
  seconds=$(( budget / rounds ))
  limit=(-max_total_time="$seconds")
  what="$seconds s a target ($budget s in all, $jobs side by side)"
fi

build=$root/build/rel-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUENDARIUM_FUZZ=ON -DQUENDARIUM_SANITIZE=ON -DQUENDARIUM_TESTS=OFF >/dev/null
cmake --build "$build" --target $(printf 'fuzz_%s ' "${targets[@]}")

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

fuzz_one() {
  local target=$1 root=$2 build=$3
  shift 3
  local corpus=$build/corpus/$target found=$build/found/$target log=$build/fuzz-$target.log
  mkdir -p "$corpus" "$found"
  local options maxlen
  read -r maxlen options <<<"$(target_options "$target")"
  local seeds=("$root/tests/fixtures/fuzz/$target")
  [ -n "$options" ] && read -r -a extra <<<"$options" && seeds+=("${extra[@]}")
  local start=$SECONDS status=0
  echo "fuzz $target: started"
  # The targets work in a scratch directory of their own: every path given is absolute.
  "$build/fuzz/fuzz_$target" "$@" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 \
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
export -f fuzz_one target_options
export root

echo "fuzzing ${targets[*]}: $what"
printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ {} "$root" "$build" "${limit[@]}"
