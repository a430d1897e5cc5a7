#!/usr/bin/env bash
# Practice, settings and instructions end to end in a real terminal: a practice level solved by
# following the hint, the colours count changed to 2 and saved, and a 40-line rules file paged
# over three pages. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

# The rules file stands in the game's directory before the game starts.
e2e_fresh_dir
for i in $(seq -w 1 40); do printf 'rules line %s\r\n' "$i"; done > "$E2E_FRESH/rules.txt"
e2e_start -d "$E2E_FRESH" "$bin"
e2e_goto menu

# Practice: level 1 is one press deep, and its hint is that press.
e2e_type 2
e2e_expect_screen -m random practice-level1
hint=$(e2e_row 8 | grep -o 'Hint:  [A-Y]' | cut -c8)
[ -n "$hint" ] || e2e_fail "no hint letter beside 'Hint: '"
e2e_type "$(echo "$hint" | tr 'A-Y' 'a-y')"
e2e_expect_screen -m random practice-level2
e2e_type z
e2e_expect_screen -m random practice-over
e2e_keys Enter
e2e_expect_screen menu

# Settings: two colours, everything else accepted as it stands.
e2e_type 8
e2e_expect_screen settings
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
e2e_wait_for "Colour numbers on the lit lights: No"
e2e_keys Enter
e2e_wait_row 22 "Settings saved."
e2e_expect_screen menu
e2e_expect_file vornix.cfg '9\r\n12\r\n14\r\n2\r\n1\r\n8\r\n5\r\n'

# Instructions: 20 lines, then 18, then the last two, each page after an Enter.
e2e_type 6
e2e_expect_screen rules-page1
e2e_keys Enter
e2e_expect_screen rules-page2
e2e_keys Enter
e2e_expect_screen rules-page3
e2e_keys Enter
e2e_expect_screen menu

e2e_quit
echo "PASS"
