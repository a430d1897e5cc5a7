#!/usr/bin/env bash
# Builds the game and the benchmark (Release, in build/bench), and the game without sound as the
# reference of its start (build/bench-silent), and measures the game in an 80x25 pseudo-terminal
# under TERM=xterm-256color and TERM=xterm, the presses also at 80x24 and 120x40.
# Extra arguments go to the benchmark (--quick for a short run, --presses N, --idle SECONDS,
# --starts N, --term TYPE, --size COLSxROWS, --only RUNS, --keep). Then the page's figures in
# headless chromium (bench/web.mjs; --quick makes its run short too); --no-web leaves them out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENDARIUM_TESTS=OFF -DQUENDARIUM_BENCH=ON >/dev/null
cmake --build build/bench --target quendarium quendarium_bench >/dev/null
cmake -S . -B build/bench-silent -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENDARIUM_TESTS=OFF -DQUENDARIUM_BENCH=OFF \
  -DQUENDARIUM_SOUND=OFF >/dev/null
cmake --build build/bench-silent --target quendarium >/dev/null
web=1 quick=() terminal=()
for argument in "$@"; do
  case "$argument" in
    --no-web) web=0 ;;
    --quick) quick=(--quick); terminal+=("$argument") ;;
    *) terminal+=("$argument") ;;
  esac
done
build/bench/bench/quendarium_bench --silent-build build/bench-silent/quendarium "${terminal[@]}" build/bench/quendarium
[ "$web" -eq 1 ] || exit 0
echo
echo "The page, in headless chromium:"
scripts/deps.sh browser
scripts/web.sh --build-only >/dev/null
exec node bench/web.mjs "${quick[@]}"
