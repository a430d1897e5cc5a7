#!/usr/bin/env bash
# The course in a real terminal: the board player lists the course's boards below the player's
# own, plays one typed by its name like any board, keeps the record set on it in the player's
# folder (the course's own file, beside the program, stays as it is), and from then on marks the
# board as solved in its fewest presses; a player's own board of the same name comes first.
# Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
source_dir=$(realpath "$2")
course=$(dirname "$bin")/course
[ -d "$course" ] || e2e_fail "no course beside the program in $course"
before=$(cat "$course/c01.brd" | od -An -tx1)

e2e_start "$bin"
e2e_goto menu
e2e_type 5
e2e_wait_for "Course, easiest first"
e2e_expect_screen -m folder course-listing
e2e_type c01
e2e_keys Enter
e2e_wait_for "Three across the middle"
e2e_wait_for "Fewest Presses: 3"
# One colour: the board's own crosses switch it off.
e2e_type kmo
e2e_wait_for "Please Enter your name, oh brave one:"
e2e_type Ann
e2e_keys Enter
e2e_wait_for "You matched the fewest presses (3)."
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
e2e_expect_file course-c01.brd 'Three across the middle\r\n11KMO 3    Ann                 ' 0
[ "$(od -An -tx1 <"$course/c01.brd")" = "$before" ] || e2e_fault "the course's own c01.brd was written"
cmp -s "$course/c01.brd" "$source_dir/data/course/c01.brd" || e2e_fault "the course's c01.brd is not the source's"

# Listed again, the course's first board is marked, and the record file is not among the boards.
e2e_type 5
e2e_wait_for "Course, easiest first"
e2e_expect_screen -m folder course-matched
e2e_escape
e2e_wait_for "Please enter a choice:"

# A player's own board of a course's name is the one played.
printf 'Mine\r\n11M 100\r\n\r\n' >"$E2E_DIR/c02.brd"
e2e_type 5
e2e_wait_for "Course, easiest first"
e2e_type c02
e2e_keys Enter
e2e_wait_for "Mine"
e2e_type z
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
e2e_quit
[ ! -e "$E2E_DIR/course-c02.brd" ] || e2e_fault "playing the player's own c02.brd made a record file of the course's"

[ "$E2E_FAULTS" = 0 ]
