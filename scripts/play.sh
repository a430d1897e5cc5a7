#!/usr/bin/env bash
# Builds the game and starts it in ./saves, where it keeps its settings, scores and boards.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release
mkdir -p saves
# The rules travel with the game; a copy the player edited is left alone.
[ -f saves/rules.txt ] || cp data/rules.txt saves/rules.txt
cd saves
exec ../build/release/quendarium
