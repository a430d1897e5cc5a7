#!/usr/bin/env bash
# Boards end to end in a real terminal: a board designed from the menu, played for a record, tied,
# and a name that does not exist given up on. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

e2e_start "$bin"
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "Please enter a choice:"

# Design "Cross" with the presses A, G, M and done.
e2e_type 3
e2e_wait_for "Please Enter the filename of your board:"
e2e_type Cross
e2e_keys Enter
e2e_wait_for "Please Enter the title of your board:"
e2e_type Cross
e2e_keys Enter
for key in a g m; do
  e2e_type "$key"
done
e2e_wait_for "LAST MOVE:  M"
e2e_type z
e2e_wait_for "Writing to file . . . A G M"
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
# The file is written by the time the menu is back: checked once, with no wait.
cross='Cross\r\n11AGM 100\r\n\r\n'
e2e_expect_file Cross.brd "$cross" 0

# Play it in three moves and set the record as Ann.
e2e_type 5
e2e_wait_for "Please Enter the filename of the board you wish to load:"
e2e_wait_for "Cross.brd"
e2e_type Cross
e2e_keys Enter
e2e_wait_for "Best Score: 100"
for key in a g m; do
  e2e_type "$key"
done
e2e_wait_for "Please Enter your name, oh brave one:"
e2e_type Ann
e2e_keys Enter
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
# The score and the name padded with blanks to 20 characters.
ann='Cross\r\n11AGM 3    Ann'
for _ in $(seq 1 17); do ann="$ann "; done
e2e_expect_file Cross.brd "$ann" 0

# Play again in three moves: a tie is no record.
e2e_type 5
e2e_wait_for "Please Enter the filename of the board you wish to load:"
e2e_type cross
e2e_keys Enter
e2e_wait_for "Champion: Ann"
for key in a g m; do
  e2e_type "$key"
done
e2e_wait_for "Unfortunately, there is one even greater than yourself."
e2e_wait_for "And that one is Ann!    ALL HAIL Ann!!!"
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
e2e_expect_file Cross.brd "$ann" 0

# A board that does not exist, given up on.
e2e_type 5
e2e_wait_for "Please Enter the filename of the board you wish to load:"
e2e_type Nosuch
e2e_keys Enter
e2e_wait_for "That is not a valid filename.  Try Again? (y/n)"
e2e_type n
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
[ ! -e "$E2E_DIR/Nosuch.brd" ] || e2e_fail "Nosuch.brd was created"
e2e_expect_file Cross.brd "$ann" 0

# Quit: the farewell, then exit status 0.
e2e_type 0
e2e_wait_for "Thank you for playing."
e2e_keys Enter
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "exit status $status, not 0"
echo "PASS: boards end to end"
