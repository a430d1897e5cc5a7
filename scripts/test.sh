#!/usr/bin/env bash
# Builds the game and runs every test: the scripted-host tests and the end-to-end tests of the
# real binary in tmux; then the same scripted-host tests built with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer, and the reliability runs (fuzzing, monkey soak, torn saves).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev

# Any sanitizer report ends the run with a failure.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cmake --preset asan >/dev/null
cmake --build --preset asan
# Here the monkey plays its five seeds for 100 000 keys each; the tests' files go to memory.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
QUENDARIUM_MONKEY_KEYS=100000 ctest --preset asan -LE e2e

# Every file format fuzzed, 2 000 000 runs a target under ASan and UBSan (scripts/fuzz.sh).
scripts/fuzz.sh 2000000
