#!/usr/bin/env bash
# The fewest presses end to end in a real terminal: a wildcat design nobody can win caught before
# it is saved and designed on, one saved anyway and announced before play, a board won in its
# fewest presses with the new record on screen, and a folder named like a board neither listed
# nor played. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

e2e_fresh_dir
mkdir "$E2E_FRESH/x.brd"
e2e_start -d "$E2E_FRESH" "$bin"
e2e_goto menu

# Wildcat: light A alone cannot be won; "n" goes back to designing, and B and F make the cross of
# A, which one press solves.
e2e_type 4
e2e_wait_for "Please Enter the filename of your board:"
e2e_type Lone
e2e_keys Enter
e2e_wait_for "Please Enter the title of your board:"
e2e_type Lone
e2e_keys Enter
e2e_wait_for "MOVE?"
e2e_type az
e2e_expect_screen solver-design-unwinnable
e2e_type n
e2e_wait_for "MOVE?"
e2e_wait_gone "Players cannot win this board"
e2e_type bfz
e2e_expect_screen solver-design-saved
e2e_keys Enter
e2e_expect_screen menu
e2e_expect_file Lone.brd 'Lone\r\n21ABF 100\r\n\r\n' 0

# Wildcat: A and B, saved although nobody can win it.
e2e_type 4
e2e_wait_for "Please Enter the filename of your board:"
e2e_type Pair
e2e_keys Enter
e2e_wait_for "Please Enter the title of your board:"
e2e_type Pair
e2e_keys Enter
e2e_wait_for "MOVE?"
e2e_type abz
e2e_wait_for "Save it anyway? (y/n)"
e2e_type y
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_expect_screen menu
e2e_expect_file Pair.brd 'Pair\r\n21AB 100\r\n\r\n' 0

# The board player announces it before play, and the player leaves.
e2e_type 5
e2e_expect_screen -m folder solver-listing
e2e_type Pair
e2e_keys Enter
e2e_expect_screen solver-play-unwinnable
e2e_type n
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_expect_screen menu
e2e_expect_file Pair.brd 'Pair\r\n21AB 100\r\n\r\n' 0

# Lone in its one press: matched, and the new record shows once written.
e2e_type 5
e2e_wait_for "Please Enter the filename of the board you wish to load:"
e2e_type Lone
e2e_keys Enter
e2e_wait_for "Fewest Presses: 1"
e2e_type a
e2e_wait_for "Please Enter your name, oh brave one:"
e2e_type Ann
e2e_keys Enter
e2e_expect_screen solver-play-record
e2e_keys Enter
e2e_expect_screen menu
ann='Lone\r\n21ABF 1    Ann'
for _ in $(seq 1 17); do ann="$ann "; done
e2e_expect_file Lone.brd "$ann" 0

# The folder x.brd is there but is no board: the question is about another board.
e2e_type 5
e2e_wait_for "Please Enter the filename of the board you wish to load:"
e2e_type x
e2e_keys Enter
e2e_expect_screen -m folder solver-refused
e2e_type n
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_expect_screen menu
[ -d "$E2E_DIR/x.brd" ] || e2e_fail "the folder x.brd is gone"

e2e_quit
echo "PASS: the fewest presses end to end"
