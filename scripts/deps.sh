#!/usr/bin/env bash
# Makes sure the Debian packages a command needs are here: installs the missing ones when run as
# root, otherwise prints the exact apt-get line and stops.
#   scripts/deps.sh play    what building and playing needs
#   scripts/deps.sh bench   what building and running the benchmark needs
#   scripts/deps.sh web     what building the page needs (emscripten, the font's package)
#   scripts/deps.sh browser the page, Debian's chromium and npm, and the npm packages of the
#                           browser tests and the page's figures (tests/web/, from their lock file)
#   scripts/deps.sh test    what building and running every test needs, the browser's too; and
#                           the npm packages of the browser tests (tests/web/, from their lock file)
set -euo pipefail

play_packages=(g++ cmake ninja-build pkg-config libncurses-dev)
# The sanitizer runtime of the clang that builds the asan preset: libclang-rt-N-dev for clang N;
# before any clang is here, libclang-rt-dev, the runtime of the default clang that `clang` brings.
# The package checks need lintian, groff, mandoc, dpkg-dev, devscripts (hardening-check) and
# appstream (appstreamcli validates the metainfo); the
# mouse in a real xterm needs xvfb, xterm and xdotool; the lights in a real xterm need ImageMagick
# (its import takes the screenshots), DejaVu Sans Mono, Terminus and mkfontdir (a Linux console's
# font made an X font, where console-setup-linux is installed); the lint test needs clang-tidy.
clang_major=$(clang --version 2>/dev/null | sed -n '1s/.*clang version \([0-9][0-9]*\).*/\1/p' || true)
clang_runtime=libclang-rt-${clang_major:+$clang_major-}dev
bench_packages=("${play_packages[@]}" libvterm-dev libasound2)
# The page: emscripten, Debian's acorn for its optimizer, the misc-fixed font of the glyphs.
web_packages=(cmake ninja-build python3 emscripten node-acorn xfonts-base)
# The browser tests and the page's figures: Debian's chromium, npm for their driver.
test_packages=("${bench_packages[@]}" libgtest-dev tmux python3 clang clang-tidy "$clang_runtime" strace
  lintian groff mandoc dpkg-dev devscripts appstream xvfb xterm xdotool imagemagick fonts-dejavu-core
  xfonts-terminus xfonts-utils x11-utils "${web_packages[@]}" chromium npm)
browser_packages=("${web_packages[@]}" chromium npm)

case "${1:-play}" in
  play) wanted=("${play_packages[@]}") ;;
  bench) wanted=("${bench_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  browser) wanted=("${browser_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 play|bench|web|browser|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  # A machine with its own Node.js has its own npm, which Debian's npm package would conflict with.
  if [ "$package" = npm ] && command -v npm >/dev/null; then
    continue
  fi
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "These packages are missing. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

# The browser tests' driver, exactly as the lock file has it; it downloads no browser.
if { [ "${1:-play}" = test ] || [ "${1:-play}" = browser ]; } && [ -f tests/web/package-lock.json ]; then
  cd "$(dirname "$0")/../tests/web"
  if ! [ node_modules/.package-lock.json -nt package-lock.json ]; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  fi
fi
