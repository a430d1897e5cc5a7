#!/usr/bin/env bash
# The long reliability runs, beyond what CI runs:
#   scripts/soak.sh [KEYS] [SEEDS] [FUZZ_RUNS]
# the monkey (the whole game under seeded random keys, built with ASan and UBSan) for SEEDS
# seeds (default 5) of KEYS keys each (default 1000000), then every fuzz target for FUZZ_RUNS
# runs (default 2000000; 0 for none). Hours on two cores: the README's long-run figures come
# from here. A failing seed is named with the key it failed at; run it again alone
# with QUENDARIUM_MONKEY_FIRST_SEED=N QUENDARIUM_MONKEY_SEEDS=1.
set -euo pipefail
cd "$(dirname "$0")/.."
keys=${1:-1000000}
seeds=${2:-5}
fuzz_runs=${3:-2000000}
scripts/deps.sh test
cmake --preset asan >/dev/null
cmake --build --preset asan --target quendarium_tests
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
[ -d /dev/shm ] && export TMPDIR=/dev/shm
start=$SECONDS
# One process a seed, as many side by side as there are cores.
seq 1 "$seeds" | xargs -P "$(nproc)" -I{} env QUENDARIUM_MONKEY_KEYS="$keys" QUENDARIUM_MONKEY_SEEDS=1 \
  QUENDARIUM_MONKEY_FIRST_SEED={} build/asan/tests/quendarium_tests --gtest_filter='Seeds/MonkeyTest.*' \
  --gtest_brief=1
echo "monkey: $seeds seeds x $keys keys in $((SECONDS - start)) s"
if [ "$fuzz_runs" -gt 0 ]; then
  scripts/fuzz.sh --runs "$fuzz_runs"
fi
