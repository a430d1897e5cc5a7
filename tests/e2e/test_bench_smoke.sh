#!/usr/bin/env bash
# The benchmark still runs: a short pass (--quick) under xterm-256color must measure every
# figure. A missed target in so short a run is not judged here; bench/run.sh is the real run.
#   test_bench_smoke.sh GAME SOURCE_DIR
set -uo pipefail
game="$1"
bench="$(dirname "$game")/bench/quendarium_bench"
[ -x "$bench" ] || { echo "no benchmark program at $bench"; exit 1; }
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
"$bench" --quick --term xterm-256color "$game" >"$out" 2>&1
status=$?
cat "$out"
if [ "$status" -ne 0 ] && [ "$status" -ne 1 ]; then
  echo "the benchmark could not measure every figure (status $status)"
  exit 1
fi
for figure in "bytes per press / minimum, median" "key -> repaint, median" \
              "CPU waiting for a key 10 s, own audio" "exec -> complete title, own audio, median" \
              "peak resident memory, every menu choice" "hold (wait and click)" \
              "exec -> complete title, slowest day / Monday, median" \
              "first frame, bytes / minimum with erase" \
              "whole-screen changes of the tour / minimum with erase, worst" \
              "shared libraries mapped, complete title, own audio" \
              "fewest presses, per board, in the game's process" "--print-code --day, whole process"; do
  grep -q "| $figure" "$out" || { echo "missing from the table: $figure"; exit 1; }
done
if grep -q "not measured" "$out"; then
  echo "a figure was not measured"
  exit 1
fi
echo "benchmark smoke run: ok"
