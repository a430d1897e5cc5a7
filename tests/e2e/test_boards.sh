#!/usr/bin/env bash
# Boards end to end in a real terminal: a board designed from the menu, listed, played for a
# record, tied (chosen by its name as the listing shows it), and a name that does not exist given
# up on. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

e2e_start "$bin"
e2e_goto menu

# Design "Cross" with the presses A, G, M and done.
e2e_type 3
e2e_wait_for "Please Enter the filename of your board:"
e2e_type Cross
e2e_keys Enter
e2e_wait_for "Please Enter the title of your board:"
e2e_type Cross
e2e_keys Enter
e2e_type agm
e2e_expect_screen boards-designed
e2e_type z
e2e_expect_screen boards-written
e2e_keys Enter
e2e_expect_screen menu
# The file is written by the time the menu is back: checked once, with no wait.
cross='Cross\r\n11AGM 100\r\n\r\n'
e2e_expect_file Cross.brd "$cross" 0

# Play it in three moves and set the record as Ann.
e2e_type 5
e2e_expect_screen -m folder boards-listing
e2e_type Cross
e2e_keys Enter
e2e_expect_screen boards-loaded
e2e_type agm
e2e_expect_screen boards-record
e2e_type Ann
e2e_keys Enter
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_expect_screen menu
# The score and the name padded with blanks to 20 characters.
ann='Cross\r\n11AGM 3    Ann'
for _ in $(seq 1 17); do ann="$ann "; done
e2e_expect_file Cross.brd "$ann" 0

# Play again in three moves, the name typed as the listing shows it: a tie is no record.
e2e_type 5
e2e_wait_for "Please Enter the filename of the board you wish to load:"
e2e_type Cross.brd
e2e_keys Enter
e2e_wait_for "Champion: Ann"
e2e_type agm
e2e_expect_screen boards-tie
e2e_keys Enter
e2e_expect_screen menu
e2e_expect_file Cross.brd "$ann" 0

# A board that does not exist, given up on.
e2e_type 5
e2e_wait_for "Please Enter the filename of the board you wish to load:"
e2e_type Nosuch
e2e_keys Enter
e2e_expect_screen -m folder boards-no-such
e2e_type n
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_expect_screen menu
[ ! -e "$E2E_DIR/Nosuch.brd" ] || e2e_fail "Nosuch.brd was created"
e2e_expect_file Cross.brd "$ann" 0

e2e_quit
echo "PASS: boards end to end"
