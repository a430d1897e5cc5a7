#!/usr/bin/env bash
# Practice, settings and instructions end to end in a real terminal: a practice level solved by
# following the hint, the colours count changed to 2 and saved, and a 40-line rules file paged
# over three pages. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

# The rules file stands in the game's directory before the game starts.
work=$(mktemp -d)
E2E_ROOTS+=("$work")
for i in $(seq -w 1 40); do printf 'rules line %s\r\n' "$i"; done > "$work/rules.txt"
e2e_start -d "$work" "$bin"

e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "Please enter a choice:"

# Practice: level 1 is one press deep, and its hint is that press.
e2e_type 2
e2e_wait_for "Hint: "
e2e_wait_for "MOVE?"
hint=$(e2e_row 8 | grep -o 'Hint:  [A-Y]' | cut -c8)
[ -n "$hint" ] || e2e_fail "no hint letter beside 'Hint: '"
e2e_screen | grep -qF "Remaining Moves: 1" || e2e_fail "level 1 does not start one press deep"
e2e_type "$(echo "$hint" | tr 'A-Y' 'a-y')"
e2e_wait_for "Level: 2"
e2e_wait_for "Remaining Moves: 2"
e2e_type z
e2e_wait_for "GAME OVER"
e2e_expect_row 1 "Level: 2"
e2e_keys Enter
e2e_wait_for "MAIN MENU"

# Settings: two colours, everything else accepted as it stands.
e2e_type 8
e2e_wait_for "Colours (difficulty): 1"
e2e_type " "
e2e_wait_for "Colours (difficulty): 2"
e2e_keys Enter
e2e_wait_for '"ON" colour #1:'
e2e_keys Enter
e2e_wait_for '"ON" colour #2:'
e2e_keys Enter
e2e_wait_for "Depth of starting level: 1"
e2e_keys Enter
e2e_wait_for "Number of extra moves allowed on each level: 8"
e2e_keys Enter
e2e_wait_for "Number of levels between extra lives: 5"
e2e_keys Enter
e2e_wait_for "MAIN MENU"
e2e_expect_file vornix.cfg '9\r\n12\r\n14\r\n2\r\n1\r\n8\r\n5\r\n'

# Instructions: 20 lines, then 18, then the last two, each page after an Enter.
e2e_type 6
e2e_wait_for "rules line 20"
e2e_expect_row 1 "rules line 01"
e2e_screen | grep -qF "rules line 21" && e2e_fail "line 21 is on the first page"
e2e_keys Enter
e2e_wait_for "rules line 38"
e2e_expect_row 1 ""
e2e_expect_row 2 ""
e2e_expect_row 3 "rules line 21"
e2e_expect_row 20 "rules line 38"
e2e_keys Enter
e2e_wait_for "rules line 40"
e2e_expect_row 3 "rules line 39"
e2e_expect_row 4 "rules line 40"
e2e_expect_row 5 ""
e2e_keys Enter
e2e_wait_for "MAIN MENU"

# Quit: the farewell, and status 0.
e2e_type 0
e2e_wait_for "Thank you for playing."
e2e_keys Enter
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "the game ended with status $status, not 0"
echo "PASS"
