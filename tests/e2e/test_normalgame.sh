#!/usr/bin/env bash
# The top ten and a normal game end to end in a real terminal: the default table shown and saved
# in an empty folder, then level 1 solved by reading the lit lights off the screen, 'z', and the
# name entered at its place in the saved table. Arguments: the game binary and the source folder.
set -u

bin=$(realpath "$1")
work=$(mktemp -d)
socket="quendarium-normal-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  tmux -L "$socket" capture-pane -p -t game >&2 2>/dev/null
  exit 1
}

screen() { tmux -L "$socket" capture-pane -p -t game 2>/dev/null; }

# Waits up to ten seconds for the text to stand on the screen.
wait_for() {
  local text=$1
  for _ in $(seq 1 100); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "never saw: $text"
}

type_text() { tmux -L "$socket" send-keys -t game -l -- "$1"; }
enter() { tmux -L "$socket" send-keys -t game Enter; }

# The default table of one colour, as the file holds it.
default_table() {
  local i
  for i in 0 1 2 3 4 5 6 7 8 9; do
    printf 'The Champ\r\n%d\r\n%d\r\n' $((10 - i)) $(((9 - i) * 5))
  done
}

# The lights that are on: each light's colour is read from the escape sequences in front of its
# first block, and the colour most lights share is the off colour.
lit_lights() {
  tmux -L "$socket" capture-pane -p -e -t game -S 7 -E 15 2>/dev/null | LC_ALL=C awk '
    {
      line = $0; pending = ""; state = ""
      while (length(line) > 0) {
        if (substr(line, 1, 1) == "\033" && match(line, /^\033\[[0-9;:]*[A-Za-z]/)) {
          pending = pending substr(line, 1, RLENGTH)
          line = substr(line, RLENGTH + 1)
          continue
        }
        if (pending != "") { state = pending; pending = "" }
        if (substr(line, 1, 3) == "\342\226\210" && substr(line, 4, 1) ~ /^[A-Y]$/) {
          colour[substr(line, 4, 1)] = state
          count[state]++
          line = substr(line, 5)
          continue
        }
        line = substr(line, 2)
      }
    }
    END {
      most = 0
      for (s in count) if (count[s] > most) { most = count[s]; off = s }
      for (letter in colour) if (colour[letter] != off) printf "%s", letter
      print ""
    }' | fold -w1 | sort | tr -d '\n'
}

# The lights that a press of this letter reaches, sorted.
cross() {
  local n=$(($(printf '%d' "'$1") - 65))
  local row=$((n / 5)) column=$((n % 5))
  {
    echo "$1"
    [ $row -gt 0 ] && printf "\\$(printf '%03o' $((65 + n - 5)))\n"
    [ $row -lt 4 ] && printf "\\$(printf '%03o' $((65 + n + 5)))\n"
    [ $column -gt 0 ] && printf "\\$(printf '%03o' $((65 + n - 1)))\n"
    [ $column -lt 4 ] && printf "\\$(printf '%03o' $((65 + n + 1)))\n"
  } | sort | tr -d '\n'
}

cd "$work" || exit 1
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -s game -c "$work" \
  "'$bin'; echo \$? > '$work/status'; sleep 30" \; set -g status off

wait_for "Press ENTER to continue . . ."
enter
wait_for "Please enter a choice:"

# The top ten of a fresh start: the default table, and its file of 179 bytes.
type_text 7
wait_for "HIGH SCORES FOR"
wait_for " 1-COLOUR MODE"
screen | grep -qE '^ The Champ +10 +45' || fail "first place is not the default"
screen | grep -qE '^ +10 +The Champ +1 +0$' || fail "tenth place is not the default"
[ "$(screen | grep -c 'The Champ')" -eq 10 ] || fail "not ten places shown"
default_table > "$work/expected1"
cmp -s "$work/highsco1.sav" "$work/expected1" || fail "highsco1.sav is not the default table"
[ "$(wc -c < "$work/highsco1.sav")" -eq 179 ] || fail "highsco1.sav is not 179 bytes"
wait_for "Press ENTER to continue . . ."
enter
wait_for "Please enter a choice:"

# A normal game: solve level 1 by the lights that are on.
type_text 1
wait_for "Level: 1"
wait_for "MOVE?"
lit=$(lit_lights)
[ -n "$lit" ] || fail "no light is on at level 1"
move=""
for letter in A B C D E F G H I J K L M N O P Q R S T U V W X Y; do
  if [ "$(cross "$letter")" = "$lit" ]; then move=$letter; fi
done
[ -n "$move" ] || fail "the lit lights $lit are not one press"
type_text "$(echo "$move" | tr 'A-Z' 'a-z')"
wait_for "Success!  We will proceed to greater challenges . . ."
wait_for "Level: 2"
wait_for "MOVE?"
screen | grep -qF "Score: 8" || fail "solving level 1 in one move does not score 8"
type_text z

# 8 beats the 5 of ninth place.
wait_for "You are #9 on the top ten list!!!"
wait_for "Please enter your name, oh worthy one:"
type_text "Tess Tmux"
enter
wait_for "GAME OVER"
wait_for "Press ENTER to continue . . ."
{
  default_table | head -c 145
  printf 'Tess Tmux\r\n2\r\n8\r\nThe Champ\r\n2\r\n5\r\n'
} > "$work/expected2"
cmp -s "$work/highsco1.sav" "$work/expected2" ||
  fail "highsco1.sav does not hold the name at ninth place: $(od -c "$work/highsco1.sav" | tail -4)"
enter
wait_for "Please enter a choice:"

# Quit.
type_text 0
wait_for "Press ENTER to continue . . ."
enter
for _ in $(seq 1 50); do
  [ -f "$work/status" ] && break
  sleep 0.1
done
[ "$(cat "$work/status" 2>/dev/null)" = "1" ] || fail "the game did not end with status 1"
echo "PASS"
