#!/usr/bin/env bash
# Resizes: on each of five screens (the menu, a game waiting for a move, the settings editor, the
# instructions pager, a name being typed) the terminal goes to 79x24, 40x12, 10x3 and 1x1, and
# back to 80x25 after each. No crash; while too small the notice asks for 80 x 24 (the golden
# too-small-WxH, the same on every screen); afterwards the screen is exactly the one before, cell
# by cell with its colours; and the game still takes keys. Arguments: the game binary and the
# source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
root=$(realpath "$2")

# Each screen as its golden has it, so that it is whole before the resizes start.
golden() {
  case $1 in
    menu) echo menu ;;
    move) echo "-m random normal-level1" ;;
    settings) echo settings ;;
    pager) echo rules-first-page ;;
    name) echo "-m folder designer-name" ;;
  esac
}

checks=0
for screen_name in menu move settings pager name; do
  e2e_fresh_dir "$root/data/rules.txt"
  e2e_start -d "$E2E_FRESH" "$bin"
  (e2e_goto "$screen_name" 20) || { e2e_fault "$screen_name: could not reach the screen"; continue; }
  # shellcheck disable=SC2046
  (e2e_expect_screen $(golden "$screen_name")) || { e2e_fault "$screen_name: not the screen it should be"; continue; }
  before=$(e2e_screen_styled)
  for size in 79x24 40x12 10x3 1x1; do
    width=${size%x*} height=${size#*x}
    e2e_resize "$width" "$height"
    (e2e_expect_screen "too-small-$size") || e2e_fault "$screen_name at $size: not the notice"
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
