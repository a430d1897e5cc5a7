#!/usr/bin/env bash
# The top ten and a normal game end to end in a real terminal: the default table shown and saved
# in an empty folder, then level 1 solved by reading the lit lights off the screen, 'z', and the
# name entered at its place in the saved table. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

# The default table of one colour, as the file holds it.
default_table() {
  local i
  for i in 0 1 2 3 4 5 6 7 8 9; do
    printf 'The Champ\r\n%d\r\n%d\r\n' $((10 - i)) $(((9 - i) * 5))
  done
}

# The lights that are on: each light's colour is read from the escape sequences in front of its
# first bar, and the colour most lights share is the off colour.
lit_lights() {
  e2e_rows_styled 8 16 | LC_ALL=C awk '
    {
      line = $0; pending = ""; state = ""
      while (length(line) > 0) {
        if (substr(line, 1, 1) == "\033" && match(line, /^\033\[[0-9;:]*[A-Za-z]/)) {
          pending = pending substr(line, 1, RLENGTH)
          line = substr(line, RLENGTH + 1)
          continue
        }
        if (pending != "") { state = pending; pending = "" }
        if (substr(line, 1, 3) == "\342\226\214" && substr(line, 4, 1) ~ /^[A-Y]$/) {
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

e2e_start "$bin"
e2e_goto menu

# The top ten of a fresh start: the default table, and its file of 179 bytes.
e2e_type 7
e2e_expect_screen highscores-default
default_table > "$E2E_ROOT/expected1"
cmp -s "$E2E_DIR/highsco1.sav" "$E2E_ROOT/expected1" || e2e_fail "highsco1.sav is not the default table"
[ "$(wc -c < "$E2E_DIR/highsco1.sav")" -eq 179 ] || e2e_fail "highsco1.sav is not 179 bytes"
e2e_keys Enter
e2e_expect_screen menu

# A normal game: solve level 1 by the lights that are on.
e2e_type 1
e2e_expect_screen -m random normal-level1
lit=$(lit_lights)
[ -n "$lit" ] || e2e_fail "no light is on at level 1"
move=""
for letter in A B C D E F G H I J K L M N O P Q R S T U V W X Y; do
  if [ "$(cross "$letter")" = "$lit" ]; then move=$letter; fi
done
[ -n "$move" ] || e2e_fail "the lit lights $lit are not one press"
e2e_type "$(echo "$move" | tr 'A-Z' 'a-z')"
e2e_wait_for "Success!  We will proceed to greater challenges . . ."
# Solved in one move: a score of 8.
e2e_expect_screen -m random normal-level2
e2e_type z

# 8 beats the 5 of ninth place.
e2e_wait_for "You are #9 on the top ten list!!!"
e2e_expect_screen -m random normal-ninth
e2e_type "Tess Tmux"
e2e_keys Enter
e2e_expect_screen -m random normal-over
{
  default_table | head -c 145
  printf 'Tess Tmux\r\n2\r\n8\r\nThe Champ\r\n2\r\n5\r\n'
} > "$E2E_ROOT/expected2"
cmp -s "$E2E_DIR/highsco1.sav" "$E2E_ROOT/expected2" ||
  e2e_fail "highsco1.sav does not hold the name at ninth place: $(od -c "$E2E_DIR/highsco1.sav" | tail -4)"
e2e_keys Enter
e2e_expect_screen menu

e2e_quit
echo "PASS"
