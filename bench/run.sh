#!/usr/bin/env bash
# Builds the game and the benchmark (Release, in build/bench), and the game without sound as the
# reference of its start (build/bench-silent), and measures the game in an 80x25 pseudo-terminal
# under TERM=xterm-256color and TERM=xterm, the presses also at 80x24 and 120x40.
# Extra arguments go to the benchmark (--quick for a short run, --presses N, --idle SECONDS,
# --starts N, --term TYPE, --size COLSxROWS, --only RUNS, --keep).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENDARIUM_TESTS=OFF -DQUENDARIUM_BENCH=ON >/dev/null
cmake --build build/bench --target quendarium quendarium_bench >/dev/null
cmake -S . -B build/bench-silent -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENDARIUM_TESTS=OFF -DQUENDARIUM_BENCH=OFF \
  -DQUENDARIUM_SOUND=OFF >/dev/null
cmake --build build/bench-silent --target quendarium >/dev/null
exec build/bench/bench/quendarium_bench --silent-build build/bench-silent/quendarium "$@" build/bench/quendarium
