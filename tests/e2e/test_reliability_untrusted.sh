#!/usr/bin/env bash
# Untrusted text: bytes of every class (0-8, TAB, LF, CR, BS, 11-31, ESC with CSI, OSC and DCS
# sequences, 127, 128-159, 160-255, invalid UTF-8) placed in a board's title, a board's champion,
# a high-score name, the settings file and rules.txt, each shown on its screen. The pane's title
# never changes, the screen keeps its layout, and nothing reaches the terminal but UTF-8 glyphs
# and the terminal layer's own sequences: no C1 code, no stray control code, no escape sequence
# from a file. Arguments: the game binary and the source folder.
set -u
bin=$(realpath "$1")
root=$(realpath "$2")
source "$root/tests/reliability_tmux.sh"
helper="$root/tests/reliability_untrusted.py"

# Each place: the keys from the menu, and a text its screen must show at the top when the file
# is taken (or the refusal when it is not).
show() {
  case $1 in
    title|champion) keys 5; wait_for "board you wish to load" >/dev/null && keys x && enter &&
      wait_for_either "ACTIVE COLOURS" "cannot be played" ;;
    highscore) keys 7; wait_for "HIGH SCORES FOR" ;;
    settings) keys 8; wait_for "Press SPACE to change an option" ;;
    rules) keys 6; wait_for "Press ENTER to continue" ;;
  esac
}
wait_for_either() {
  for _ in $(seq 1 100); do
    screen | grep -qF -e "$1" -e "$2" && return 0
    sleep 0.1
  done
  fail "never saw: $1 or $2"
  return 1
}
# The fixed text of each screen on its row: the layout stands.
layout_fault() {
  local top
  top=$(screen | head -2)
  case $1 in
    title|champion) screen | grep -q "cannot be played" && return
      [ "$(screen | sed -n 22p | grep -c 'MOVE?')" = 1 ] || echo "the move prompt is not on row 22"
      grep -q "ACTIVE COLOURS" <<<"$(screen | head -1)" || echo "the header is not on row 1"
      if [ "$1" = title ]; then grep -q "T<" <<<"$(screen | head -1)" || echo "the title is not on row 1"
      else grep -q "C<" <<<"$(screen | sed -n 5p)" || echo "the champion is not on row 5"; fi ;;
    highscore) grep -q "HIGH SCORES FOR" <<<"$top" || echo "the heading is not on row 2"
      grep -q "H<" <<<"$(screen | sed -n 3p)" || echo "the first name is not on row 3" ;;
    settings) grep -q "Press SPACE" <<<"$(screen | head -1)" || echo "the heading is not on row 1" ;;
    rules) [ "$(screen | sed -n 25p | grep -c 'Press ENTER')" = 1 ] || echo "the prompt is not on row 25"
      # A CR or a backspace in the rules moves the cursor back over the line, as the viewer's
      # standard output does, and a zero byte ends the line: its start or its end shows.
      screen | grep -q -e "R<" -e ">R" || echo "the first line of the rules is not shown" ;;
  esac
}

runs=0
for class in $(python3 "$helper" classes); do
  for place in title champion highscore settings rules; do
    runs=$((runs + 1))
    fresh_dir
    python3 "$helper" place "$class" "$place" "$work/run"
    start_game
    sleep 0.2
    title=$(pane '#{pane_title}')
    goto_screen menu || { fail "$class in $place: no menu"; continue; }
    show "$place" || { fail "$class in $place: the screen never came"; continue; }
    sleep 0.3
    [ -f "$work/status" ] && fail "$class in $place: the game ended ($(cat "$work/status"))"
    [ "$(pane '#{pane_title}')" = "$title" ] || fail "$class in $place: the pane title changed to $(pane '#{pane_title}')"
    fault=$(layout_fault "$place")
    [ -z "$fault" ] || fail "$class in $place: $fault"
    fault=$(python3 "$helper" check "$work/raw")
    [ -z "$fault" ] || fail "$class in $place: $fault"
    kill -s TERM "$(cat "$work/pid")"
    wait_end >/dev/null
  done
done
echo "untrusted text: $runs runs (11 byte classes x 5 places), $failures failure(s)"
[ $failures -eq 0 ]
