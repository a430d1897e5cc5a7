#!/usr/bin/env bash
# The terminal is restored, always: the game is sent each of INT, TERM, HUP, QUIT, SEGV and ABRT
# on each of five screens (the menu, a game waiting for a move, the settings editor, the
# instructions pager, a name being typed). Afterwards the pane is out of the alternate screen, the
# cursor shows, `stty -a` has icanon echo icrnl, and the status is 128 + the signal.
# Arguments: the game binary and the source folder.
set -u
bin=$(realpath "$1")
root=$(realpath "$2")
source "$root/tests/reliability_tmux.sh"

runs=0
for screen_name in menu move settings pager name; do
  for signal in INT TERM HUP QUIT SEGV ABRT; do
    runs=$((runs + 1))
    fresh_dir
    start_game
    if ! goto_screen "$screen_name"; then
      fail "$signal on $screen_name: could not reach the screen"
      continue
    fi
    kill -s "$signal" "$(cat "$work/pid")"
    status=$(wait_end)
    number=$(kill -l "$signal")
    [ "$status" = $((128 + number)) ] || fail "$signal on $screen_name: status $status, not $((128 + number))"
    faults=$(terminal_faults)
    [ -z "$faults" ] || fail "$signal on $screen_name:$faults"
  done
done
echo "signals: $runs runs (6 signals x 5 screens), $failures failure(s)"
[ $failures -eq 0 ]
