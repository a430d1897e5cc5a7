#!/usr/bin/env bash
# A terminal that reports no size (0 x 0, as `stty rows 0 cols 0` and some serial consoles say)
# is taken as 80 x 25: the game plays at once, with no size notice. Checked at the title, the
# menu and a board after a press. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

for size in "0 0" "0 80" "25 0"; do
  set -- $size
  e2e_start -c "sh -c 'stty rows $1 cols $2; exec \"\$GAME\"'" "$bin"
  (e2e_wait_for "Press ENTER to continue . . .") || { e2e_fault "rows $1 cols $2: no title"; continue; }
  e2e_keys Enter
  (e2e_wait_for "Please enter a choice:") || { e2e_fault "rows $1 cols $2: no menu"; continue; }
  e2e_type 1
  (e2e_wait_for "MOVE?") || { e2e_fault "rows $1 cols $2: no board"; continue; }
  e2e_type a
  (e2e_wait_for "LAST MOVE:  A") || e2e_fault "rows $1 cols $2: the press did not show"
  e2e_screen | grep -q "needs a terminal" && e2e_fault "rows $1 cols $2: the size notice showed"
  e2e_keys C-c
  e2e_wait_exit > /dev/null
  (e2e_expect_restored) || e2e_fault "rows $1 cols $2: the terminal is not restored"
done
echo "unknown size: $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
