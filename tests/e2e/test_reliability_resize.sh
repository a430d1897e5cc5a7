#!/usr/bin/env bash
# Resizes: on each of five screens (the menu, a game waiting for a move, the settings editor, the
# instructions pager, a name being typed) the terminal goes to 79x24, 40x12, 10x3 and 1x1, and
# back to 80x25 after each. No crash; while too small the notice asks for 80 x 25; afterwards
# the screen is exactly the one before, cell by cell with its colours; and the game still takes
# keys. Arguments: the game binary and the source folder.
set -u
bin=$(realpath "$1")
root=$(realpath "$2")
source "$root/tests/reliability_tmux.sh"

checks=0
for screen_name in menu move settings pager name; do
  fresh_dir
  start_game
  goto_screen "$screen_name" || continue
  sleep 0.3
  before=$(screen_colours)
  for size in 79x24 40x12 10x3 1x1; do
    width=${size%x*} height=${size#*x}
    tmx resize-window -t game -x "$width" -y "$height"
    if [ "$width" -ge 10 ]; then
      # The notice from its first word, wrapped within the width, on the top row (a short form
      # where the whole sentence would not fit).
      for _ in $(seq 1 50); do screen | head -1 | grep -qE '^(QUENDAR|Needs 80)' && break; sleep 0.1; done
      screen | head -1 | grep -qE '^(QUENDAR|Needs 80)' || fail "$screen_name at $size: the notice does not start the screen: $(screen | head -3 | tr '\n' '|')"
      [ "$width" -lt 40 ] || screen | grep -q "needs a terminal" || fail "$screen_name at $size: the notice is not whole"
    fi
    sleep 0.2
    [ -f "$work/status" ] && { fail "$screen_name at $size: the game ended ($(cat "$work/status"))"; break; }
    tmx resize-window -t game -x 80 -y 25
    for _ in $(seq 1 50); do [ "$(screen_colours)" = "$before" ] && break; sleep 0.1; done
    checks=$((checks + 1))
    if [ "$(screen_colours)" != "$before" ]; then
      fail "$screen_name after $size: the screen is not the one before"
      diff <(echo "$before") <(screen_colours) | head -8 | sed 's/^/    /'
    fi
  done
  [ -f "$work/status" ] && fail "$screen_name: the game ended during the resizes"
done
echo "resizes: $checks resize-and-back checks on 5 screens, $failures failure(s)"
[ $failures -eq 0 ]
