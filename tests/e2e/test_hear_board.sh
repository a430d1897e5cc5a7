#!/usr/bin/env bash
# The board said in words, for a player whose screen reader reads the text at the cursor and no
# colour: '.' at the move prompt of the designer, the board player and the normal game writes the
# lit lights on the message row, leaves the cursor at the start of the words, and costs no move.
# Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

# The words stand on row 22 with the cursor shown at their start.
expect_words() {
  e2e_wait_row 22 "$1"
  expect_cursor_at_words
}

# The cursor shown at column 1 of row 22 (polled: it lands with the words' last paint).
expect_cursor_at_words() {
  local cursor i
  for i in $(seq 1 100); do
    cursor=$(e2e_cursor)
    [ "$cursor" = "1 22 shown" ] && return 0
    sleep 0.05
  done
  e2e_fail "after '.' the cursor is at '$cursor', not '1 22 shown'"
}

e2e_start "$bin"
e2e_goto menu

# The designer: A, G and M pressed leave A, G, M, N and R lit; the depth stays at three and the
# key is no press of the design.
e2e_type 3
e2e_wait_for "Please Enter the filename of your board:"
e2e_type Cross
e2e_keys Enter
e2e_wait_for "Please Enter the title of your board:"
e2e_type Cross
e2e_keys Enter
e2e_wait_for "MOVE?"
e2e_type .
expect_words "All lights off"
e2e_type agm
e2e_wait_row 22 "MOVE?"
e2e_type .
expect_words "Lit: A G M N R"
e2e_expect_row 2 "                                                           Depth: 3"
e2e_type z
e2e_wait_for "Press ENTER to continue"
e2e_expect_file Cross.brd 'Cross\r\n11AGM 100\r\n\r\n'
e2e_keys Enter
e2e_wait_for "Please enter a choice:"

# The board player: the board as it was designed, before any move and between moves.
e2e_type 5
e2e_wait_for "Please Enter the filename of the board you wish to load:"
e2e_type Cross
e2e_keys Enter
e2e_wait_for "MOVE?"
e2e_type .
expect_words "Lit: A G M N R"
e2e_expect_row 3 "----press 'z' to exit----                   Moves Used: 0"
e2e_type a
e2e_wait_row 3 "----press 'z' to exit----                   Moves Used: 1"
e2e_type .
expect_words "Lit: B F G M N R"
e2e_type gm
e2e_wait_for "Please Enter your name, oh brave one:"
e2e_expect_row 3 "----press 'z' to exit----                   Moves Used: 3"
e2e_type Ann
e2e_keys Enter
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "Please enter a choice:"

# The normal game, which is scored: the words list the lit lights and the moves left stay as
# they were.
e2e_type 1
e2e_wait_for "MOVE?"
moves=$(e2e_row 2)
e2e_type .
e2e_wait_for "Lit: "
words=$(e2e_row 22)
[[ "$words" =~ ^Lit:( [A-Y])+$ ]] || e2e_fail "row 22 reads '$words'"
expect_cursor_at_words
[ "$(e2e_row 2)" = "$moves" ] || e2e_fail "the moves left went from '$moves' to '$(e2e_row 2)'"
e2e_type z
e2e_wait_for "GAME OVER"
e2e_keys Enter
e2e_wait_for "Please enter a choice:"

e2e_quit
echo "PASS"
