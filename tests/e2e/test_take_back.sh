#!/usr/bin/env bash
# Forgiving play end to end in a real terminal: a kept board's name asked about before it is
# replaced (n back to the name, y replacing it); Backspace (as the terminal sends it, and as
# Ctrl-H) taking a press back in the designer, in practice with its hints, and in the board player
# with its move, where '!' starts the board again; nothing taken back in the normal game; a board
# with every light off said to be solved; practice with two colours whose hints run out handing
# the hint to the fewest presses; and from a shell, a board's name found in the game directory and
# a code of a board kept already played where it is. Arguments: the game binary and the source
# folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

# The game directory: a board with a record, a board with every light off, and two colours.
e2e_fresh_dir
twins='Twins\r\n11HR 3    Ann                 '
printf "%b" "$twins" >"$E2E_FRESH/Twins.brd"
printf 'Empty\r\n11 100\r\n\r\n' >"$E2E_FRESH/Empty.brd"
printf '9\r\n12\r\n14\r\n2\r\n1\r\n8\r\n5\r\n' >"$E2E_FRESH/vornix.cfg"

# The board player's third row with `moves` used.
moves_row() { printf '%-39s     Moves Used: %s' "----press 'z' to exit----" "$1"; }

e2e_start -d "$E2E_FRESH" "$bin"
e2e_goto menu

# ---- the designer: a kept board's name, in another case ----
e2e_type 3
e2e_wait_for "Please Enter the filename of your board:"
e2e_type TWINS
e2e_keys Enter
e2e_expect_screen -m folder take-back-name-taken
e2e_type n
e2e_wait_row 22 "Please Enter the filename of your board:"
e2e_expect_row 23 ""
e2e_expect_file Twins.brd "$twins" 0
e2e_type Mine
e2e_keys Enter
e2e_wait_for "Please Enter the title of your board:"
e2e_type Mine
e2e_keys Enter
e2e_wait_for "MOVE?"
# Two colours: A, G, then M taken back by Backspace and B by Ctrl-H.
e2e_type agm
e2e_wait_for "LAST MOVE:  M"
e2e_keys BSpace
e2e_wait_for "LAST MOVE:  G"
e2e_wait_for "Depth: 2"
e2e_type b
e2e_wait_for "LAST MOVE:  B"
e2e_keys C-h
e2e_wait_for "LAST MOVE:  G"
e2e_expect_screen take-back-designed
e2e_type z
e2e_wait_for "Press ENTER to continue . . ."
e2e_expect_file Mine.brd 'Mine\r\n12AG 100\r\n\r\n' 0
e2e_expect_file Twins.brd "$twins" 0
e2e_keys Enter
e2e_wait_for "Please enter a choice:"

# ---- practice with two colours: a press taken back, then hints that run out ----
e2e_type 2
e2e_wait_for "Hint:  "
hint=$(e2e_row 8 | grep -o 'Hint:  [A-Y]' | cut -c8)
[ -n "$hint" ] || e2e_fail "no hint letter beside 'Hint: '"
other=A
[ "$hint" = A ] && other=B
lower() { echo "$1" | tr 'A-Y' 'a-y'; }
e2e_type "$(lower "$other")"
e2e_wait_for "Hint:  $other"
e2e_wait_for "Remaining Moves: 2"
e2e_keys BSpace
e2e_wait_for "Hint:  $hint"
e2e_wait_for "Remaining Moves: 1"
e2e_expect_screen -m random take-back-practice
# Pushed, popped, and the scramble's hint followed: the stack is empty, the board is not solved.
e2e_type "$(lower "$other")"
e2e_wait_for "Remaining Moves: 2"
e2e_type "$(lower "$other")"
e2e_wait_for "Remaining Moves: 1"
e2e_type "$(lower "$hint")"
e2e_wait_row 23 "The hint stack has run out: from now on the hint follows the fewest presses."
row8=$(e2e_row 8)
echo "$row8" | grep -q 'Hint:  [A-Y]' || e2e_fault "no fewest-press hint after the stack ran out: '$row8'"
fewest=$(e2e_row 10 | grep -o 'Fewest: [0-9]*' | cut -c9-)
[ -n "$fewest" ] && [ "$fewest" != 0 ] || e2e_fault "the fewest presses are '$fewest'"
e2e_wait_for "Remaining Moves: $fewest "
e2e_type z
e2e_wait_for "GAME OVER"
e2e_keys Enter
e2e_wait_for "Please enter a choice:"

# ---- the board player: Backspace and its move, '!' from the start, a record of the presses ----
e2e_type 5
e2e_wait_for "Please Enter the filename of the board you wish to load:"
e2e_type Twins
e2e_keys Enter
e2e_wait_for "Champion: Ann"
e2e_wait_for "MOVE?"
e2e_type ha
e2e_wait_row 3 "$(moves_row 2)"
e2e_keys BSpace
e2e_wait_row 3 "$(moves_row 1)"
e2e_wait_for "LAST MOVE:  H"
e2e_type 'b!'
e2e_wait_row 3 "$(moves_row 0)"
e2e_expect_screen take-back-board-again
e2e_type hyx
e2e_keys BSpace BSpace
e2e_type r
e2e_wait_for "Please Enter your name, oh brave one:"
e2e_wait_row 3 "$(moves_row 2)"
e2e_type Bob
e2e_keys Enter
e2e_wait_for "Press ENTER to continue . . ."
# The record is the two presses that stood, not the seven made.
twins='Twins\r\n11HR 2    Bob                 '
e2e_expect_file Twins.brd "$twins" 0
e2e_keys Enter
e2e_wait_for "Please enter a choice:"

# ---- a board with every light off ----
e2e_type 5
e2e_wait_for "Please Enter the filename of the board you wish to load:"
e2e_type Empty
e2e_keys Enter
e2e_wait_for "Fewest Presses: already solved"
e2e_wait_row 23 "This board is already solved: all its lights are off."
e2e_type z
e2e_wait_for "This task was obviously beyond your abilities"
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "Please enter a choice:"

# ---- the normal game takes nothing back ----
e2e_type 1
e2e_wait_for "MOVE?"
allowance=$(e2e_row 2 | grep -o 'Remaining Moves: [0-9]*' | cut -c18-)
e2e_type y
e2e_wait_for "Remaining Moves: $((allowance - 1)) "
e2e_keys BSpace C-h
e2e_type y
e2e_wait_for "Remaining Moves: $((allowance - 2)) "
# A score of 0 makes no place on the top ten.
e2e_type z
e2e_wait_for "GAME OVER"
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
e2e_quit

# ---- from a shell: a board's name found in the game directory, a code played where it is ----
game=$E2E_FRESH
elsewhere=$(mktemp -d)
E2E_ROOTS+=("$elsewhere")
code=$(cd "$elsewhere" && "$bin" --dir "$game" --print-code twins.brd </dev/null 2>"$elsewhere/err")
[ "$?" = 0 ] && [ -n "$code" ] || e2e_fault "--print-code twins.brd from another folder: '$code' $(cat "$elsewhere/err")"
here=$(cd "$game" && "$bin" --dir "$game" --print-code Twins.brd </dev/null)
[ "$code" = "$here" ] || e2e_fault "the code from elsewhere is '$code', in the game directory '$here'"
# The per-user game directory, as a player's shell finds it.
mkdir -p "$elsewhere/data"
ln -s "$game" "$elsewhere/data/quendarium"
found=$(cd "$elsewhere" && XDG_DATA_HOME="$elsewhere/data" "$bin" --print-code Mine </dev/null)
[ "$found" = "$(cd "$game" && "$bin" --print-code Mine.brd </dev/null)" ] || e2e_fault "--print-code Mine gave '$found'"
(cd "$elsewhere" && "$bin" --dir "$game" --print-code nosuch.brd </dev/null >/dev/null 2>&1) &&
  e2e_fault "--print-code of a board that is nowhere succeeded"

# The code of Twins, kept already: played from Twins.brd with Bob's record, no copy written.
before=$(cd "$game" && ls)
e2e_start -d "$game" -c '"$GAME" --mute --code '"$code" "$bin"
(
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "MOVE?"
  e2e_wait_for "Champion: Bob"
  e2e_type z
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "Please enter a choice:"
  e2e_quit
) || e2e_fault "the code of a board kept already"
[ "$(cd "$game" && ls)" = "$before" ] || e2e_fault "the code kept a copy: $(cd "$game" && ls)"

# The board by its name alone, played from another folder.
e2e_start -d "$elsewhere" -e "BIN=$bin" -e "GAMEDIR=$game" -c '"$BIN" --mute --dir "$GAMEDIR" mine' "$bin"
(
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "Mine"
  e2e_wait_for "MOVE?"
  e2e_type z
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "Please enter a choice:"
  e2e_quit
) || e2e_fault "a board's name alone from another folder"

# ---- the designer again: y replaces the kept board ----
e2e_start -d "$game" "$bin"
e2e_goto menu
e2e_type 3
e2e_wait_for "Please Enter the filename of your board:"
e2e_type twins
e2e_keys Enter
e2e_wait_for "Twins.brd is taken.  Replace it? (y/n)"
e2e_type y
e2e_wait_for "Please Enter the title of your board:"
e2e_type New
e2e_keys Enter
e2e_wait_for "MOVE?"
e2e_type az
e2e_wait_for "Press ENTER to continue . . ."
e2e_expect_file Twins.brd 'New\r\n12A 100\r\n\r\n' 0
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
e2e_quit

[ "$E2E_FAULTS" = 0 ] || exit 1
echo "PASS: forgiving play end to end"
