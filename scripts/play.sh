#!/usr/bin/env bash
# Builds the game and starts it with ./saves as its directory, where it keeps its settings,
# scores and boards. The rules come from beside the program, unless saves/ holds a copy of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/quendarium --dir saves "$@"
