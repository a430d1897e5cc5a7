#!/usr/bin/env bash
# The test command: builds the game and runs every test, in six stages, each announced as it
# starts:
#   1 the build (the dev preset)
#   2 the scripted-host tests, the fuzz replays and the torn-save checks
#   3 the end-to-end tests: the real binary in a real terminal (tmux)
#   4 the browser tests: the page built with emscripten, in Debian's chromium, headless
#   5 the same scripted-host tests built with clang under AddressSanitizer and
#     UndefinedBehaviorSanitizer, the monkey playing $QUENDARIUM_MONKEY_KEYS keys a seed (20000)
#   6 a short fuzz of every file format, $FUZZ_SECONDS seconds a target (30; scripts/fuzz.sh)
# About 11 minutes on two cores. Tests run as many side by side as there are cores
# ($TEST_JOBS to choose). CI runs this and then the long runs (.ci/run); scripts/soak.sh runs
# longer still.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TEST_JOBS:-$(nproc)}
stages=6 stage=0 started=$SECONDS
stage() {
  stage=$((stage + 1))
  echo "== stage $stage/$stages: $* ($((SECONDS - started)) s so far) =="
}

scripts/deps.sh test
stage "build (dev preset)"
cmake --preset dev >/dev/null
cmake --build --preset dev

stage "scripted-host tests"
ctest --preset dev -j "$jobs" -LE "e2e|web"

stage "end-to-end tests in tmux"
ctest --preset dev -j "$jobs" -L e2e

stage "browser tests (the page in headless chromium)"
ctest --preset dev -j "$jobs" -L web

stage "sanitizer build and run (clang, ASan + UBSan)"
# Any sanitizer report ends the run with a failure.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cmake --preset asan >/dev/null
cmake --build --preset asan
# The tests' files go to memory.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
QUENDARIUM_MONKEY_KEYS=${QUENDARIUM_MONKEY_KEYS:-20000} ctest --preset asan -j "$jobs" -LE e2e

stage "short fuzz of every target, ${FUZZ_SECONDS:-30} s each"
scripts/fuzz.sh --seconds "${FUZZ_SECONDS:-30}"

echo "== all $stages stages passed in $((SECONDS - started)) s =="
