#!/usr/bin/env bash
# The game in a browser: builds the page into build/web/ (index.html, the front end, the style,
# quendarium.js and quendarium.wasm, the glyphs) with emscripten and serves that folder on
# 127.0.0.1, printing the address to open.
#   scripts/web.sh                 build, then serve on port $PORT (8080)
#   scripts/web.sh --build-only    build only
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
case "${1:-}" in
  --build-only) serve=0 ;;
  "") ;;
  *) echo "usage: $0 [--build-only]" >&2; exit 2 ;;
esac
scripts/deps.sh web
# The machine's node may not be Debian's: emscripten's optimizer finds Debian's acorn this way.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web >/dev/null
cmake --build --preset web
[ "$serve" -eq 1 ] || exit 0
port=${PORT:-8080}
echo "Open http://127.0.0.1:$port/ (Ctrl-C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
