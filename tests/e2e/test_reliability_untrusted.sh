#!/usr/bin/env bash
# Untrusted text: bytes of every class (0-8, TAB, LF, CR, BS, 11-31, ESC with CSI, OSC and DCS
# sequences, 127, 128-159, 160-255, invalid UTF-8) placed in a board's title, a board's champion,
# a high-score name, the settings file and rules.txt, each shown on its screen. The pane's title
# never changes, the screen keeps its layout, and nothing reaches the terminal but UTF-8 glyphs
# and the terminal layer's own sequences: no C1 code, no stray control code, no escape sequence
# from a file. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
root=$(realpath "$2")
helper="$root/tests/reliability_untrusted.py"

# Each place: the keys from the menu, and a text its screen must show at the top when the file
# is taken (or the refusal when it is not).
show() {
  case $1 in
    title|champion) e2e_type 5; e2e_wait_for "board you wish to load" 20 && e2e_type x &&
      e2e_keys Enter && wait_for_either "ACTIVE COLOURS" "cannot be played" ;;
    highscore) e2e_type 7; e2e_wait_for "HIGH SCORES FOR" 20 ;;
    settings) e2e_type 8; e2e_wait_for "Press SPACE to change an option" 20 ;;
    rules) e2e_type 6; e2e_wait_for "Press ENTER to continue" 20 ;;
  esac
}
wait_for_either() {
  for _ in $(seq 1 100); do
    e2e_screen | grep -qF -e "$1" -e "$2" && return 0
    sleep 0.1
  done
  e2e_fail "never saw: $1 or $2"
}
# The fixed text of each screen on its row: the layout stands.
layout_fault() {
  local top
  top=$(e2e_screen | head -2)
  case $1 in
    title|champion) e2e_screen | grep -q "cannot be played" && return
      [ "$(e2e_row 22 | grep -c 'MOVE?')" = 1 ] || echo "the move prompt is not on row 22"
      grep -q "ACTIVE COLOURS" <<<"$(e2e_row 1)" || echo "the header is not on row 1"
      if [ "$1" = title ]; then grep -q "T<" <<<"$(e2e_row 1)" || echo "the title is not on row 1"
      else grep -q "C<" <<<"$(e2e_row 5)" || echo "the champion is not on row 5"; fi ;;
    highscore) grep -q "HIGH SCORES FOR" <<<"$top" || echo "the heading is not on row 2"
      grep -q "H<" <<<"$(e2e_row 3)" || echo "the first name is not on row 3" ;;
    settings) grep -q "Press SPACE" <<<"$(e2e_row 1)" || echo "the heading is not on row 1" ;;
    rules) [ "$(e2e_row 25 | grep -c 'Press ENTER')" = 1 ] || echo "the prompt is not on row 25"
      # A CR or a backspace in the rules moves the cursor back over the line, as the viewer's
      # standard output does, and a zero byte ends the line: its start or its end shows.
      e2e_screen | grep -q -e "R<" -e ">R" || echo "the first line of the rules is not shown" ;;
  esac
}

runs=0
for class in $(python3 "$helper" classes); do
  for place in title champion highscore settings rules; do
    runs=$((runs + 1))
    e2e_fresh_dir "$root/data/rules.txt"
    python3 "$helper" place "$class" "$place" "$E2E_FRESH"
    e2e_start -d "$E2E_FRESH" "$bin"
    # The pane's title as it stands once the game has started, before any file is shown.
    (e2e_wait_for "Press ENTER to continue" 20) || { e2e_fault "$class in $place: no title screen"; continue; }
    title=$(e2e_pane_title)
    (e2e_goto menu 20) || { e2e_fault "$class in $place: no menu"; continue; }
    (show "$place") || { e2e_fault "$class in $place: the screen never came"; continue; }
    (e2e_wait_still) || { e2e_fault "$class in $place: the screen never stood still"; continue; }
    [ -f "$E2E_ROOT/status" ] && e2e_fault "$class in $place: the game ended ($(cat "$E2E_ROOT/status"))"
    [ "$(e2e_pane_title)" = "$title" ] || e2e_fault "$class in $place: the pane title changed to $(e2e_pane_title)"
    fault=$(layout_fault "$place")
    [ -z "$fault" ] || e2e_fault "$class in $place: $fault"
    fault=$(python3 "$helper" check "$E2E_ROOT/output")
    [ -z "$fault" ] || e2e_fault "$class in $place: $fault"
    e2e_signal TERM
    e2e_wait_exit >/dev/null
  done
done
echo "untrusted text: $runs runs (11 byte classes x 5 places), $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
