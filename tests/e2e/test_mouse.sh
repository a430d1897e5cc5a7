#!/usr/bin/env bash
# The mouse end to end, in a real terminal: mouse reports sent into the pane as a terminal sends
# them. Under xterm-256color the game asks for SGR reports: a click goes on from the Enter prompt,
# chooses a menu line and presses a light, while the wheel, the third button, releases and the
# reports in other forms press nothing and leave no stray keys; suspended, the pane reports
# nothing, and after the return it reports again. Under tmux-256color it asks for the older
# reports of mode 1000; under vt100 (no mouse in its description) for none, and reports sent all
# the same never become keys; nor under --no-mouse. Every way out (the quit choice, TERM, INT,
# HUP) switches the reports off.
# A terminal larger than 80x25 shows the screen in its middle: the clicks are found where the
# screen shows what they click. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

# The pane cell "COLUMN ROW" (from 1) where TEXT first stands on the screen.
where() {
  e2e_screen | python3 -c '
import sys
text = sys.argv[1]
for row, line in enumerate(sys.stdin.read().split("\n"), 1):
    if text in line:
        print(line.index(text) + 1, row)
        break' "$1"
}

# Sends the bytes of a printf format to the pane, as the terminal would send them.
send() { e2e_keys -H $(printf "$@" | od -An -tx1 -v); }
# An SGR report: button (0 the first, 2 the third, 64 the wheel), column, row, M for a press
# (the default) or m for a release.
sgr() { send '\033[<%d;%d;%d%s' "$1" "$2" "$3" "${4:-M}"; }
# A report of mode 1000: button (3 a release), column, row, each a byte 32 on; x10_format gives
# it as a printf format.
x10_format() { printf '\\033[M\\%03o\\%03o\\%03o' $((32 + $1)) $((32 + $2)) $((32 + $3)); }
x10() { send "$(x10_format "$@")"; }
# A click of the first button at COLUMN ROW, its press and its release in one write, as form $1
# sends them.
click() {
  case $1 in
    sgr) send '\033[<0;%d;%dM\033[<0;%d;%dm' "$2" "$3" "$2" "$3" ;;
    x10) send "$(x10_format 0 "$2" "$3")$(x10_format 3 "$2" "$3")" ;;
  esac
}

# Waits until the pane's mouse flags read $1.
expect_mouse() {
  local i
  for i in $(seq 1 100); do
    [ "$(e2e_mouse_state)" = "$1" ] && return 0
    sleep 0.05
  done
  e2e_fail "the mouse flags are '$(e2e_mouse_state)', not '$1' ($2)"
}

# A click of the first button on the middle of TEXT, as an SGR report or a report of mode 1000.
click_on() {
  local at
  at=$(where "$2")
  [ -n "$at" ] || e2e_fail "nothing to click: '$2' is not on the screen"
  set -- "$1" "$2" $at
  click "$1" $(($3 + ${#2} / 2)) "$4"
}

# The game's own process: the pane runs it under sh, which stays in the foreground with it, so
# that a stop of the game alone leaves the pane's script waiting.
game_pid() {
  local i child
  for i in $(seq 1 100); do
    child=$(pgrep -P "$(e2e_pid)" | head -1)
    [ -n "$child" ] && { echo "$child"; return 0; }
    sleep 0.05
  done
  e2e_fail "the game's process was not found"
}

# Designs a board named $2 of the presses made by the commands that follow, in mode $1 of
# click_on, the designer chosen by a click on its menu line.
design() {
  local form=$1 name=$2
  click_on "$form" "3 - Board Generator - normal"
  e2e_wait_for "Please Enter the filename of your board:"
  e2e_type "$name"
  e2e_keys Enter
  e2e_wait_for "Please Enter the title of your board:"
  e2e_type "$name"
  e2e_keys Enter
  e2e_wait_for "Depth:"
}

# ---- xterm-256color: SGR reports ----
e2e_start -t xterm-256color -c 'sh -c "\"\$GAME\"; exit \$?"' "$bin"
e2e_wait_for "Press ENTER to continue . . ."
expect_mouse "1 1" "the game asks for SGR reports"
click sgr 5 5
e2e_wait_for "Please enter a choice:"
design sgr Mouse
click_on sgr "▌A▐"
e2e_wait_for "LAST MOVE:  A"
# None of these presses a light: the reports in the forms the game did not ask for (each would
# press M if its final letter were read as a key), the wheel, the third button, a release, a move.
at=$(where "▌G▐")
set -- $at
x10 0 "$(($1 + 1))" "$2"
send '\033[0;%d;%dM' "$(($1 + 1))" "$2"
sgr 64 "$(($1 + 1))" "$2"
sgr 65 "$(($1 + 1))" "$2"
sgr 2 "$(($1 + 1))" "$2"
sgr 2 "$(($1 + 1))" "$2" m
sgr 0 "$(($1 + 1))" "$2" m
sgr 35 "$(($1 + 1))" "$2"
sleep 0.3
[ "$(e2e_row 2 | sed 's/.*Depth: *//')" = 1 ] || e2e_fail "a report that is no click pressed a light: $(e2e_row 2)"

# Suspended, the pane reports nothing; back, it reports again (the reports just read left the
# game waiting for the terminal, not stuck in a read of its own).
game=$(game_pid)
kill -TSTP "$game"
expect_mouse "0 0" "while suspended"
kill -CONT "$game"
expect_mouse "1 1" "after the return from the suspension"
e2e_wait_for "Depth:"
# The left block of M, then the right one of Y: each cell of a light is the light.
# The press and the release read apart.
at=$(where "▌M▐")
set -- $at
sgr 0 "$1" "$2"
sleep 0.1
sgr 0 "$1" "$2" m
e2e_wait_for "LAST MOVE:  M"
# Two clicks on Y read at once (curses makes them one double click), then three: each click is a
# press. With one colour a press of the last light pressed takes it back, so the five presses
# leave Y recorded once; had the clicks read together counted once, or not at all, the record
# would end with M.
at=$(where "▌Y▐")
set -- $at
twice='\033[<0;%d;%dM\033[<0;%d;%dm\033[<0;%d;%dM\033[<0;%d;%dm'
send "$twice" $(for i in 1 2 3 4; do echo "$(($1 + 2)) $2"; done)
sleep 0.3  # the two taken before the three come
send "$twice"'\033[<0;%d;%dM\033[<0;%d;%dm' $(for i in 1 2 3 4 5 6; do echo "$(($1 + 1)) $2"; done)
e2e_wait_for "LAST MOVE:  Y"
e2e_type z
e2e_wait_for "Press ENTER to continue . . ."
e2e_expect_file Mouse.brd 'Mouse\r\n11AMY 100\r\n\r\n'
click sgr 70 25
e2e_wait_for "Please enter a choice:"
# And after a click at the Enter prompt (its press and release read at once).
kill -TSTP "$game"
expect_mouse "0 0" "while suspended at the menu"
kill -CONT "$game"
expect_mouse "1 1" "after the return from the suspension at the menu"
click_on sgr "0 - Quit to DOS"
e2e_wait_for "Thank you for playing."
click sgr 1 1
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fail "quitting by clicks ended with status $status, not 0"
e2e_expect_restored

# ---- tmux-256color: the reports of mode 1000; an SGR report was not asked for ----
# On a larger terminal, with the screen in its middle: a click is on the cell it shows.
e2e_start -s 120x40 "$bin"
e2e_wait_for "Press ENTER to continue . . ."
expect_mouse "1 0" "the game asks for the reports of mode 1000"
click x10 1 1  # beside the game's screen, and still at the Enter prompt
e2e_wait_for "Please enter a choice:"
design x10 Tmux
click_on x10 "▌E▐"
e2e_wait_for "LAST MOVE:  E"
at=$(where "▌G▐")
set -- $at
click sgr "$(($1 + 1))" "$2"
x10 64 "$(($1 + 1))" "$2"
x10 2 "$(($1 + 1))" "$2"
x10 3 "$(($1 + 1))" "$2"
click_on x10 "▌U▐"
e2e_wait_for "LAST MOVE:  U"
e2e_type z
e2e_wait_for "Press ENTER to continue . . ."
e2e_expect_file Tmux.brd 'Tmux\r\n11EU 100\r\n\r\n'
e2e_signal TERM
status=$(e2e_wait_exit)
[ "$status" = 143 ] || e2e_fail "SIGTERM ended the game with status $status, not 143"
e2e_expect_restored

# ---- vt100: no mouse; reports that come all the same are no keys ----
# At the menu, a leaked digit would choose: the SGR report holds 0 (quit) and 1, the other one 1.
e2e_start -t vt100 "$bin"
e2e_goto menu
expect_mouse "0 0" "a terminal without a mouse is never asked for reports"
click sgr 10 4
click x10 17 4
sleep 0.3
e2e_type 8
e2e_wait_for "Press SPACE to change an option"
e2e_keys C-c
status=$(e2e_wait_exit)
[ "$status" = 130 ] || e2e_fail "Ctrl-C ended the game with status $status, not 130"
e2e_expect_restored

# ---- --no-mouse: the reports are never asked for, and those that come are no keys ----
e2e_start -t xterm-256color -c '"$GAME" --no-mouse' "$bin"
e2e_wait_for "Press ENTER to continue . . ."
expect_mouse "0 0" "--no-mouse"
click sgr 5 5
sleep 0.3
e2e_screen | grep -qF "Please enter a choice:" && e2e_fail "--no-mouse: a click went on from the title"
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
click sgr 10 4
click x10 17 4
sleep 0.3
e2e_type 8
e2e_wait_for "Press SPACE to change an option"
expect_mouse "0 0" "--no-mouse, at the settings"
e2e_keys C-c
status=$(e2e_wait_exit)
[ "$status" = 130 ] || e2e_fail "--no-mouse: Ctrl-C ended the game with status $status, not 130"
e2e_expect_restored

# ---- every signal that ends the game switches the SGR reports off ----
for sig in TERM INT HUP; do
  e2e_start -t xterm-256color "$bin"
  e2e_goto menu
  expect_mouse "1 1" "before SIG$sig"
  e2e_signal "$sig"
  status=$(e2e_wait_exit)
  want=$((128 + $(kill -l "$sig")))
  [ "$status" = "$want" ] || e2e_fail "SIG$sig ended the game with status $status, not $want"
  e2e_expect_restored
done
echo "PASS: the mouse end to end"
