#!/usr/bin/env bash
# The benchmark still runs: a short pass (--quick, 3 presses a run) under xterm-256color must
# measure every figure. Its parts run side by side, each a benchmark of its own (--only), the
# three tours too, with the first two pages of the rules for the instructions. A missed target in
# so short a run is not judged here; bench/run.sh is the real run.
#   test_bench_smoke.sh GAME SOURCE_DIR
set -uo pipefail
game="$1"
source_dir="$2"
bench="$(dirname "$game")/bench/quendarium_bench"
[ -x "$bench" ] || { echo "no benchmark program at $bench"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
head -n 40 "$source_dir/data/rules.txt" >"$work/rules.txt"

parts=(starts presses idle cues tour-disk tour-none tour-mute solver,days)
pids=()
for part in "${parts[@]}"; do
  "$bench" --quick --presses 3 --term xterm-256color --rules "$work/rules.txt" --only "$part" "$game" \
    >"$work/$part.out" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!parts[@]}"; do
  wait "${pids[$i]}"
  status=$?
  # Each part leaves the others' figures unmeasured (status 2); more is a benchmark that broke.
  if [ "$status" -gt 2 ]; then
    echo "the benchmark's part ${parts[$i]} ended with status $status"
    failed=1
  fi
done
for part in "${parts[@]}"; do
  echo "== --only $part"
  grep -v "not measured" "$work/$part.out"
done
[ "$failed" -eq 0 ] || exit 1

if grep -h "could not measure" "$work"/*.out; then
  echo "a part could not measure its figures"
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
  grep -q "| $figure" "$work"/*.out || { echo "missing from the tables: $figure"; exit 1; }
done
# Every row of the tables measured by one part or another.
awk -F'|' '
  /^\|/ {
    name = $2
    gsub(/^ +| +$/, "", name)
    if (name ~ /^-+$/) next
    if (!(name in measured)) measured[name] = 0
    if ($0 !~ /not measured/) measured[name] = 1
  }
  END {
    for (name in measured)
      if (!measured[name]) { print "not measured by any part: " name; bad = 1 }
    exit bad
  }' "$work"/*.out || exit 1
echo "benchmark smoke run: ok"
