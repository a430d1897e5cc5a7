#!/usr/bin/env bash
# The settings editor left with Escape, its save said on the message row, and the light numbers
# switched on there: the lit lights show their colour's number, the settings file keeps its seven
# lines, and the next start remembers them. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
defaults='9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n'

e2e_start "$bin"
e2e_goto menu
e2e_expect_file vornix.cfg "$defaults"

# Escape after changes at three steps: the menu at once, and nothing saved.
e2e_type 8
e2e_wait_for "Press SPACE to change an option"
e2e_type " "
e2e_wait_for "Colours (difficulty): 2"
e2e_keys Enter
e2e_wait_for '"ON" colour #1:'
e2e_type " "
e2e_keys Enter Enter
e2e_wait_for "Depth of starting level: 1"
e2e_type " "
e2e_wait_for "Depth of starting level: 2"
e2e_escape
e2e_wait_for "Please enter a choice:"
e2e_expect_file vornix.cfg "$defaults" 0
[ -e "$E2E_DIR/vornix.opt" ] && e2e_fail "Escape made vornix.opt"
# The settings in force are those of before: the editor opens on one colour again.
e2e_type 8
e2e_wait_for "Colours (difficulty): 1"

# Everything kept but the light numbers, switched on: the save says so.
for want in '"ON" colour #1:' "Depth of starting level: 1" "Number of extra moves allowed on each level: 8" \
            "Number of levels between extra lives: 5" "Colour numbers on the lit lights: No"; do
  e2e_keys Enter
  e2e_wait_for "$want"
done
e2e_type " "
e2e_wait_for "Colour numbers on the lit lights: Yes"
e2e_keys Enter
e2e_wait_row 22 "Settings saved."
e2e_wait_for "Please enter a choice:"
e2e_expect_file vornix.opt 'light-numbers=1\r\n'
e2e_expect_file vornix.cfg "$defaults" 0

# A design pressed A, G and M: the lit lights show 1 beside their letter, the others their bars.
design() {
  e2e_type 3
  e2e_wait_for "Please Enter the filename of your board:"
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_for "Please Enter the title of your board:"
  e2e_type "$1"
  e2e_keys Enter
  e2e_wait_for "MOVE?"
  e2e_type agm
}
design Cross
e2e_wait_row 8 "                      │ 1A1   ▌B▐   ▌C▐   ▌D▐   ▌E▐ │"
e2e_expect_row 10 "                      │ ▌F▐   1G1   ▌H▐   ▌I▐   ▌J▐ │"
e2e_expect_row 12 "                      │ ▌K▐   ▌L▐   1M1   1N1   ▌O▐ │"
e2e_expect_row 14 "                      │ ▌P▐   ▌Q▐   1R1   ▌S▐   ▌T▐ │"
e2e_type z
e2e_wait_for "Press ENTER to continue"
e2e_keys Enter
e2e_quit

# The next start remembers them.
e2e_start -d "$E2E_DIR" "$bin"
e2e_goto menu
design Again
e2e_wait_row 8 "                      │ 1A1   ▌B▐   ▌C▐   ▌D▐   ▌E▐ │"
e2e_type z
e2e_wait_for "Press ENTER to continue"
e2e_keys Enter
e2e_quit
echo "PASS"
