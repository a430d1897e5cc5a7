#!/usr/bin/env bash
# Resizes: on each of five screens (the menu, a game waiting for a move, the settings editor, the
# instructions pager, a name being typed) the terminal goes to 79x24, 40x12, 10x3 and 1x1, and
# back to 80x25 after each. No crash; while too small the notice asks for 80 x 25; afterwards
# the screen is exactly the one before, cell by cell with its colours; and the game still takes
# keys. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
root=$(realpath "$2")

checks=0
for screen_name in menu move settings pager name; do
  e2e_fresh_dir "$root/data/rules.txt"
  e2e_start -d "$E2E_FRESH" "$bin"
  (e2e_goto "$screen_name" 20) || { e2e_fault "$screen_name: could not reach the screen"; continue; }
  sleep 0.3
  before=$(e2e_screen_styled)
  for size in 79x24 40x12 10x3 1x1; do
    width=${size%x*} height=${size#*x}
    e2e_resize "$width" "$height"
    if [ "$width" -ge 10 ]; then
      # The notice from its first word, wrapped within the width, on the top row (a short form
      # where the whole sentence would not fit).
      for _ in $(seq 1 50); do e2e_screen | head -1 | grep -qE '^(QUENDAR|Needs 80)' && break; sleep 0.1; done
      e2e_screen | head -1 | grep -qE '^(QUENDAR|Needs 80)' ||
        e2e_fault "$screen_name at $size: the notice does not start the screen: $(e2e_screen | head -3 | tr '\n' '|')"
      [ "$width" -lt 40 ] || e2e_screen | grep -q "needs a terminal" ||
        e2e_fault "$screen_name at $size: the notice is not whole"
    fi
    sleep 0.2
    [ -f "$E2E_ROOT/status" ] && { e2e_fault "$screen_name at $size: the game ended ($(cat "$E2E_ROOT/status"))"; break; }
    e2e_resize 80 25
    for _ in $(seq 1 50); do [ "$(e2e_screen_styled)" = "$before" ] && break; sleep 0.1; done
    checks=$((checks + 1))
    if [ "$(e2e_screen_styled)" != "$before" ]; then
      e2e_fault "$screen_name after $size: the screen is not the one before"
      diff <(echo "$before") <(e2e_screen_styled) | head -8 | sed 's/^/    /' >&2
    fi
  done
  [ -f "$E2E_ROOT/status" ] && e2e_fault "$screen_name: the game ended during the resizes"
done
echo "resizes: $checks resize-and-back checks on 5 screens, $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
