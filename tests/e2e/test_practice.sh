#!/usr/bin/env bash
# Practice, settings and instructions end to end in a real terminal: a practice level solved by
# following the hint, the colours count changed to 2 and saved, and a 40-line rules file paged
# over three pages. Arguments: the game binary and the source folder.
set -u

bin=$(realpath "$1")
work=$(mktemp -d)
socket="quendarium-practice-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

screen() { tmux -L "$socket" capture-pane -p -t game 2>/dev/null; }

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  screen >&2
  exit 1
}

# Waits up to ten seconds for the text to stand on the screen.
wait_for() {
  local text=$1
  for _ in $(seq 1 100); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "never saw: $text"
}

# Row n of the screen, trailing blanks removed.
row() { screen | sed -n "${1}p" | sed 's/ *$//'; }

expect_row() {
  local n=$1 want=$2 got
  got=$(row "$n")
  [ "$got" = "$want" ] || fail "row $n shows '$got', not '$want'"
}

type_text() { tmux -L "$socket" send-keys -t game -l -- "$1"; }
enter() { tmux -L "$socket" send-keys -t game Enter; }

# Waits up to ten seconds for a file to hold exactly these bytes (given with printf escapes).
expect_file() {
  local file=$1 want
  want=$(printf "$2" | od -An -tx1 -v | tr -s ' \n' ' ')
  for _ in $(seq 1 100); do
    if [ -f "$work/$file" ] && [ "$(od -An -tx1 -v "$work/$file" | tr -s ' \n' ' ')" = "$want" ]; then
      return 0
    fi
    sleep 0.1
  done
  fail "$file holds $(od -An -tx1 -v "$work/$file" 2>/dev/null | tr -s ' \n' ' '), not $want"
}

cd "$work" || exit 1
for i in $(seq -w 1 40); do printf 'rules line %s\r\n' "$i"; done > rules.txt

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s game -c "$work" \
  "'$bin'; echo \$? > '$work/status'; sleep 30" \; set -g status off

wait_for "Press ENTER to continue . . ."
enter
wait_for "Please enter a choice:"

# Practice: level 1 is one press deep, and its hint is that press.
type_text 2
wait_for "Hint: "
wait_for "MOVE?"
hint=$(row 8 | grep -o 'Hint:  [A-Y]' | cut -c8)
[ -n "$hint" ] || fail "no hint letter beside 'Hint: '"
screen | grep -qF "Remaining Moves: 1" || fail "level 1 does not start one press deep"
type_text "$(echo "$hint" | tr 'A-Y' 'a-y')"
wait_for "Level: 2"
wait_for "Remaining Moves: 2"
type_text z
wait_for "GAME OVER"
expect_row 1 "Level: 2"
enter
wait_for "MAIN MENU"

# Settings: two colours, everything else accepted as it stands.
type_text 8
wait_for "Colours (difficulty): 1"
type_text " "
wait_for "Colours (difficulty): 2"
enter
wait_for '"ON" colour #1:'
enter
wait_for '"ON" colour #2:'
enter
wait_for "Depth of starting level: 1"
enter
wait_for "Number of extra moves allowed on each level: 8"
enter
wait_for "Number of levels between extra lives: 5"
enter
wait_for "MAIN MENU"
expect_file vornix.cfg '9\r\n12\r\n14\r\n2\r\n1\r\n8\r\n5\r\n'

# Instructions: 20 lines, then 18, then the last two, each page after an Enter.
type_text 6
wait_for "rules line 20"
expect_row 1 "rules line 01"
screen | grep -qF "rules line 21" && fail "line 21 is on the first page"
enter
wait_for "rules line 38"
expect_row 1 ""
expect_row 2 ""
expect_row 3 "rules line 21"
expect_row 20 "rules line 38"
enter
wait_for "rules line 40"
expect_row 3 "rules line 39"
expect_row 4 "rules line 40"
expect_row 5 ""
enter
wait_for "MAIN MENU"

# Quit: the farewell, and status 1.
type_text 0
wait_for "Thank you for playing."
enter
for _ in $(seq 1 100); do
  [ -s "$work/status" ] && break
  sleep 0.1
done
[ "$(cat "$work/status" 2>/dev/null)" = "1" ] || fail "the game ended with status $(cat "$work/status" 2>/dev/null), not 1"
echo "PASS"
