#!/usr/bin/env bash
# The examples that the README and the manual page give are the game's own: the line a won board
# of the day leaves on the shell, made here by winning that day's board in that many presses in a
# real terminal, and the code that --print-code prints for the sample board they name.
# Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
source_dir=$(realpath "$2")
readme=$source_dir/README.md
page=$source_dir/man/quendarium.6

# ---- the result line of a won board of the day ----
line=$(grep -o '`QUENDARIUM [0-9-]*: [0-9]* presses (fewest [0-9]*)`' "$readme" | tr -d '`')
[ -n "$line" ] || e2e_fail "the README gives no result line"
[ "$(wc -l <<<"$line")" = 1 ] || e2e_fail "the README gives more than one result line: $line"
man_line=$(sed -n 's/.*"\(QUENDARIUM [^"]*\)".*/\1/p' "$page" | sed 's/\\-/-/g')
[ "$man_line" = "$line" ] || e2e_fault "the manual page's result line '$man_line' is not the README's '$line'"
date=$(sed 's/^QUENDARIUM \([0-9-]*\):.*/\1/' <<<"$line")
presses=$(sed 's/.*: \([0-9]*\) presses.*/\1/' <<<"$line")

work=$(mktemp -d)
E2E_ROOTS+=("$work")
cd "$work" || exit 1
# A game directory the game makes, so that the sample boards are put in.
e2e_start -d "$work" -c "\"\$GAME\" --dir games --mute --day $date" "$bin"
(
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "Board of the day $date"
  e2e_wait_for "MOVE?"
  file=games/D$(sed 's/^..\(..\)-\(..\)-\(..\)$/\1\2\3/' <<<"$date").brd
  [ -f "$file" ] || e2e_fail "the day's board is not kept as $file"
  # A day of one colour: its own moves switch it off, and a light pressed twice is as it was.
  [ "$(sed -n '2s/^.\(.\).*/\1/p' "$file")" = 1 ] || e2e_fail "$date is not a day of one colour"
  moves=$(sed -n '2s/^..\([A-Y]*\) .*/\1/p' "$file" | tr 'A-Y' 'a-y')
  extra=$((presses - ${#moves}))
  [ "$extra" -ge 0 ] && [ $((extra % 2)) = 0 ] ||
    e2e_fail "$presses presses cannot be made of the day's ${#moves} moves and lights pressed twice"
  keys=""
  for ((i = 0; i < extra; i += 2)); do keys+=aa; done
  e2e_type "$keys$moves"
  e2e_wait_for "Please Enter your name, oh brave one:"
  e2e_type Bea
  e2e_keys Enter
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "Please enter a choice:"
  e2e_quit
  said=$(e2e_screen | grep '^QUENDARIUM ')
  [ "$said" = "$line" ] || e2e_fail "won in $presses presses, the game told the shell '$said', not '$line'"
) || e2e_fault "the result line of the board of the day"

# ---- the code of the board that the examples of --print-code name ----
read -r board code < <(sed -n 's/^ *quendarium --print-code \([^ ]*\.brd\) *# prints \([^ ]*\)$/\1 \2/p' "$readme")
[ -n "${board:-}" ] || e2e_fail "the README gives no example of --print-code"
[ -f "games/$board" ] || e2e_fault "the README's example names $board, which is not among the sample boards"
printed=$(cd games && "$bin" --print-code "$board" </dev/null 2>&1)
[ "$printed" = "$code" ] || e2e_fault "--print-code $board prints '$printed', not the README's $code"
grep -q "quendarium --code $code " "$readme" || e2e_fault "the README does not play the code it prints"
man_board=$(sed -n 's/^quendarium \\-\\-print\\-code \(.*\.brd\)$/\1/p' "$page")
man_code=$(sed -n 's/^quendarium \\-\\-code \(.*\)$/\1/p' "$page")
[ "$man_board $man_code" = "$board $code" ] ||
  e2e_fault "the manual page's example is '$man_board $man_code', not the README's '$board $code'"

[ "$E2E_FAULTS" = 0 ]
