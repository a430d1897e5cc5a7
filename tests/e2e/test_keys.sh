#!/usr/bin/env bash
# Keys as a real terminal sends them: typed characters reach the game as their code page 437
# codes (or not at all when it has none), arrows and function keys never arrive, Backspace and
# Ctrl-H both erase, keypad Enter is Enter, and keys struck while the game is busy wait their
# turn, in order. Seen through the board designer's two prompts and the file it writes.
# Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

e2e_start "$bin"
e2e_wait_for "Press ENTER to continue . . ."
# Enter and the menu choice at once: the 3 is struck while the cue plays and the menu is not
# drawn yet, and is read when the menu asks.
e2e_keys Enter 3
e2e_wait_for "Please Enter the filename of your board: "
# File-name mode: a letter, an arrow (dropped), é (no file-name character), Backspace, a name.
e2e_type k
e2e_keys Up
e2e_type "é"
e2e_keys BSpace
e2e_type Keys
e2e_expect_screen -m folder keys-filename
e2e_keys Enter
e2e_wait_for "Please Enter the title of your board: "
# Free text: é, ß and Ω have code page 437 codes, € has none; F1 and Left never arrive; Ctrl-H
# erases the x; keypad Enter ends the line.
e2e_type "éß€"
e2e_keys F1 Left
e2e_type x
e2e_keys C-h
e2e_type "Ω"
e2e_expect_screen keys-title
e2e_keys KPEnter
e2e_wait_for "MOVE? "
e2e_type a
e2e_wait_for "LAST MOVE:  A"
e2e_type z
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_expect_screen menu
head -c 5 "$E2E_DIR/Keys.brd" | od -An -tx1 | grep -q "82 e1 ea 0d 0a" ||
  e2e_fail "the title line of Keys.brd is $(head -c 8 "$E2E_DIR/Keys.brd" | od -An -tx1)"
e2e_quit
echo "keys end to end: ok"
