#!/usr/bin/env bash
# Builds the game and runs every test: the scripted-host tests and the end-to-end tests of the
# real binary in tmux.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev
