#!/usr/bin/env bash
# Boards end to end in a real terminal: a board designed from the menu, played for a record, tied,
# and a name that does not exist given up on. Arguments: the game binary and the source folder.
set -u

bin=$(realpath "$1")
work=$(mktemp -d)
socket="quendarium-boards-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  tmux -L "$socket" capture-pane -p -t game >&2 2>/dev/null
  exit 1
}

# Waits up to ten seconds for the text to stand on the screen.
wait_for() {
  local text=$1
  for _ in $(seq 1 100); do
    if tmux -L "$socket" capture-pane -p -t game 2>/dev/null | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "never saw: $text"
}

type_text() { tmux -L "$socket" send-keys -t game -l -- "$1"; }
enter() { tmux -L "$socket" send-keys -t game Enter; }

# The bytes of a file as hexadecimal, one line.
hex() { od -An -tx1 -v "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

expect_bytes() {
  local file=$1 want=$2
  [ -f "$work/$file" ] || fail "$file is missing"
  local got
  got=$(hex "$work/$file")
  [ "$got" = "$want" ] || fail "$file holds $got, not $want"
}

cd "$work" || exit 1
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s game -c "$work" \
  "'$bin'; echo \$? > '$work/status'; sleep 30" \; set -g status off

wait_for "Press ENTER to continue . . ."
enter
wait_for "Please enter a choice:"

# Design "Cross" with the presses A, G, M and done.
type_text 3
wait_for "Please Enter the filename of your board:"
type_text Cross
enter
wait_for "Please Enter the title of your board:"
type_text Cross
enter
for key in a g m; do
  type_text "$key"
done
wait_for "LAST MOVE:  M"
type_text z
wait_for "Writing to file . . . A G M"
wait_for "Press ENTER to continue . . ."
enter
wait_for "Please enter a choice:"
cross="43 72 6f 73 73 0d 0a 31 31 41 47 4d 20 31 30 30 0d 0a 0d 0a"
expect_bytes Cross.brd "$cross"

# Play it in three moves and set the record as Ann.
type_text 5
wait_for "Please Enter the filename of the board you wish to load:"
wait_for "Cross.brd"
type_text Cross
enter
wait_for "Best Score: 100"
for key in a g m; do
  type_text "$key"
done
wait_for "Please Enter your name, oh brave one:"
type_text Ann
enter
wait_for "Press ENTER to continue . . ."
enter
wait_for "Please enter a choice:"
ann="43 72 6f 73 73 0d 0a 31 31 41 47 4d 20 33 20 20 20 20 41 6e 6e"
for _ in $(seq 1 17); do ann="$ann 20"; done
expect_bytes Cross.brd "$ann"

# Play again in three moves: a tie is no record.
type_text 5
wait_for "Please Enter the filename of the board you wish to load:"
type_text cross
enter
wait_for "Champion: Ann"
for key in a g m; do
  type_text "$key"
done
wait_for "Unfortunately, there is one even greater than yourself."
wait_for "And that one is Ann!    ALL HAIL Ann!!!"
enter
wait_for "Please enter a choice:"
expect_bytes Cross.brd "$ann"

# A board that does not exist, given up on.
type_text 5
wait_for "Please Enter the filename of the board you wish to load:"
type_text Nosuch
enter
wait_for "That is not a valid filename.  Try Again? (y/n)"
type_text n
wait_for "Press ENTER to continue . . ."
enter
wait_for "Please enter a choice:"
[ ! -e "$work/Nosuch.brd" ] || fail "Nosuch.brd was created"
expect_bytes Cross.brd "$ann"

# Quit: the farewell, then exit status 1.
type_text 0
wait_for "Thank you for playing."
enter
for _ in $(seq 1 100); do
  [ -f "$work/status" ] && break
  sleep 0.1
done
[ -f "$work/status" ] || fail "the game did not end"
[ "$(cat "$work/status")" = 1 ] || fail "exit status $(cat "$work/status"), not 1"
echo "PASS: boards end to end"
