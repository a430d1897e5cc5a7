#!/usr/bin/env bash
# The terminal is restored, always: the game is sent each of INT, TERM, HUP, QUIT, SEGV and ABRT
# on each of five screens (the menu, a game waiting for a move, the settings editor, the
# instructions pager, a name being typed). Afterwards the pane is out of the alternate screen, the
# cursor shows, the keypad is back in normal mode, `stty -a` has icanon echo icrnl, and the
# status is 128 + the signal. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
root=$(realpath "$2")

runs=0
for screen_name in menu move settings pager name; do
  for signal in INT TERM HUP QUIT SEGV ABRT; do
    runs=$((runs + 1))
    e2e_fresh_dir "$root/data/rules.txt"
    # No core file from QUIT, SEGV or ABRT.
    e2e_start -d "$E2E_FRESH" -c 'sh -c "ulimit -c 0; exec \"\$GAME\""' "$bin"
    if ! (e2e_goto "$screen_name" 20); then
      e2e_fault "$signal on $screen_name: could not reach the screen"
      continue
    fi
    e2e_signal "$signal"
    status=$(e2e_wait_exit) || status=none
    number=$(kill -l "$signal")
    [ "$status" = $((128 + number)) ] ||
      e2e_fault "$signal on $screen_name: status $status, not $((128 + number))"
    (e2e_expect_restored) ||
      e2e_fault "$signal on $screen_name: the terminal is not restored"
  done
done
echo "signals: $runs runs (6 signals x 5 screens), $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
