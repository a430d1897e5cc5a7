#!/usr/bin/env bash
# Terminals whose control strings carry padding (vt100 and vt102 write "$<5>" after a cursor
# move): the padding is ncurses' to honour, never text for the screen. Under each, the title,
# the menu and a board after a few presses read exactly as under tmux-256color, no "$<" reaches
# the terminal, and after Ctrl-C none is left on the shell's line. (Neither has colours: the blocks
# of the lights are shaded by colour there, and are compared as full blocks.)
# Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

# The screens of one visit: title, menu, a board designer's board after three presses.
visit() {
  e2e_start -t "$1" "$bin"
  e2e_wait_for "Press ENTER to continue . . ."
  screens=$(e2e_screen)
  e2e_keys Enter
  e2e_wait_for "Please enter a choice:"
  screens+=$'\n'$(e2e_screen)
  e2e_type 3
  e2e_wait_for "Please Enter the filename of your board:"
  e2e_type Pad
  e2e_keys Enter
  e2e_wait_for "Please Enter the title of your board:"
  e2e_type Padding
  e2e_keys Enter
  e2e_wait_for "MOVE?"
  e2e_type a
  e2e_wait_for "LAST MOVE:  A"
  e2e_type m
  e2e_wait_for "LAST MOVE:  M"
  e2e_type y
  e2e_wait_for "LAST MOVE:  Y"
  screens+=$'\n'$(e2e_screen)
  screens=$(echo "$screens" | sed 's/[░▒▓▌▐]/█/g')
  e2e_keys C-c
  e2e_wait_exit > /dev/null
}

visit tmux-256color
want=$screens
for term in vt100 vt102; do
  visit "$term"
  [ "$screens" = "$want" ] || {
    diff <(echo "$want") <(echo "$screens") >&2
    e2e_fault "TERM=$term: the screens differ from those under tmux-256color"
  }
  grep -qF '$<' "$E2E_ROOT/output" &&
    e2e_fault "TERM=$term: padding reached the terminal: $(grep -aoF '$<' "$E2E_ROOT/output" | wc -l) times"
  (e2e_expect_restored) || e2e_fault "TERM=$term: the terminal is not restored"
done
echo "terminfo padding: $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
