#!/usr/bin/env bash
# A Linux console whose font lacks the half blocks (as Debian's console fonts do): the game asks
# the console which characters its font has and draws the lights' bars as their plain stand-ins,
# '[' and ']', while the frame and the full blocks, which the font has, stay line drawing. A
# console is played here by a small library loaded into the game (console_font.c), which answers
# the console's font question on standard output with a font of every character from U+0020 to
# U+25FF but the ones CONSOLE_FONT_LACKS names: more than a first guess at the table's size
# holds, so the game must ask twice. Elsewhere (no console) the bars stay half blocks.
# Needs a C compiler; without one it says so and passes. Arguments: the game binary and the
# source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
command -v cc >/dev/null || { echo "SKIP: no C compiler for the console's stand-in"; exit 0; }

shim=$(mktemp -d)
E2E_ROOTS+=("$shim")
cc -shared -fPIC -o "$shim/console.so" "$(dirname "$0")/console_font.c" -ldl || e2e_fail "the console's stand-in does not build"

# The practice board's first row of lights, and the frame above it, for a console lacking
# LACKS ("" for no console at all).
board() {
  local lacks=$1
  if [ -n "$lacks" ]; then
    e2e_start -e "LD_PRELOAD=$shim/console.so" -e "CONSOLE_FONT_LACKS=$lacks" "$bin"
  else
    e2e_start "$bin"
  fi
  e2e_goto menu
  e2e_type 2
  e2e_wait_for "MOVE?"
}

# Row N up to the frame's right edge.
framed() {
  local row
  row=$(e2e_row "$1")
  python3 -c 'import sys; print(sys.argv[1][:53])' "$row"
}
expect_framed() {
  [ "$(framed "$1")" = "$2" ] || e2e_fail "row $1 shows '$(framed "$1")', not '$2'"
}

board "258C 2590"
expect_framed 6 "                      ┌─────────────────────────────┐"
expect_framed 8 "                      │ [A]   [B]   [C]   [D]   [E] │"
e2e_type z
board ""
expect_framed 8 "                      │ ▌A▐   ▌B▐   ▌C▐   ▌D▐   ▌E▐ │"
echo "PASS: the lights' bars are drawn as the console's font allows"
