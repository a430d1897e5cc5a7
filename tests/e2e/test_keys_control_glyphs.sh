#!/usr/bin/env bash
# Typed characters whose code page 437 code is a control code are text, not control keys: ♪ (13)
# is not Enter, ◘ (8) not Backspace, ← (27) not Escape, ○ (9) not Tab, ◙ (10) not a line feed,
# ☺ (1) and ⌂ (127) are no keys either. At the board designer's file-name and title prompts
# each is refused, as any control code is: the prompt stays and the text typed so far is kept.
# Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

glyphs="♪ ◘ ← ○ ◙ ☺ ⌂"
e2e_start "$bin"
e2e_goto menu
e2e_type 3
e2e_wait_for "Please Enter the filename of your board: "
e2e_type Ab
for glyph in $glyphs; do
  e2e_type "$glyph"
  sleep 0.1
  (e2e_wait_row 22 "Please Enter the filename of your board: Ab" 2) ||
    e2e_fault "file name: $glyph acted as a key"
done
e2e_keys Enter
e2e_wait_for "Please Enter the title of your board: "
e2e_type T
for glyph in $glyphs; do
  e2e_type "$glyph"
  sleep 0.1
  (e2e_wait_row 22 "Please Enter the title of your board: T" 2) ||
    e2e_fault "title: $glyph acted as a key"
done
e2e_keys Enter
e2e_wait_for "MOVE? "
e2e_type z
# A design with every light off is saved when the designer says so.
e2e_wait_for "Save it anyway? (y/n)"
e2e_type y
e2e_wait_for "Press ENTER to continue . . ."
head -c 3 "$E2E_DIR/Ab.brd" | od -An -tx1 | grep -q "54 0d 0a" ||
  e2e_fault "the title line of Ab.brd is $(head -c 8 "$E2E_DIR/Ab.brd" | od -An -tx1)"
e2e_keys C-c
e2e_wait_exit > /dev/null
echo "control-code glyphs: $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
