#!/usr/bin/env bash
# The game in a browser: builds the page into build/web/ (index.html, the front end, the style,
# quendarium.js and quendarium.wasm, the glyphs, and each of them gzipped) with emscripten and
# serves that folder on 127.0.0.1, compressed (scripts/serve.py), printing the address to open.
#   scripts/web.sh                 build, then serve on port $PORT (8080)
#   scripts/web.sh --build-only    build only
#   scripts/web.sh --screenshot    build, then take the README's picture of the page in headless
#                                  chromium (docs/screenshot-web.png)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1 picture=0
case "${1:-}" in
  --build-only) serve=0 ;;
  --screenshot) serve=0 picture=1 ;;
  "") ;;
  *) echo "usage: $0 [--build-only | --screenshot]" >&2; exit 2 ;;
esac
scripts/deps.sh "$([ "$picture" -eq 1 ] && echo browser || echo web)"
# The machine's node may not be Debian's: emscripten's optimizer finds Debian's acorn this way.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web >/dev/null
cmake --build --preset web
[ "$picture" -eq 0 ] || exec node tests/web/screenshot.mjs docs/screenshot-web.png
[ "$serve" -eq 1 ] || exit 0
port=${PORT:-8080}
echo "Open http://127.0.0.1:$port/ (Ctrl-C stops the server)"
# Each file compressed as the build left it beside the file (FILE.gz), for a browser that takes gzip.
exec python3 scripts/serve.py build/web "$port"
