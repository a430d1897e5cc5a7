#!/usr/bin/env bash
# Terminals without colours (xterm-mono, vt100, vt220): the lights can be read off the screen.
# On a practice board one press deep, the lights that look lit are exactly the cross of the
# hinted light, and every other light looks the same unlit way. With three ON colours, one light
# pressed four times in the board designer shows four different looks (off, and one for each
# colour) and then the first again. A light's look is its three cells: each glyph with its
# attributes as tmux saw them. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

# The look of every light (A..Y), one line each: "A <look>", from the styled screen.
looks() {
  e2e_screen_styled | python3 -c '
import re, sys
rows = sys.stdin.read().split("\n")
state = set()
grid = []
for line in rows[:25]:
    cells = []
    for token in re.findall(r"\x1b\[([0-9;]*)m|(.)", line):
        sgr, ch = token
        if ch == "":
            for n in (sgr or "0").split(";"):
                n = int(n or 0)
                if n == 0: state = set()
                elif n in (1, 2, 4, 5, 7): state.add(n)
                elif n == 22: state -= {1, 2}
                elif n in (24, 25, 27): state.discard(n - 20)
        else:
            cells.append((ch, "".join(str(a) for a in sorted(state))))
    grid.append(cells)
for k in range(25):
    row, column = 8 + 2 * (k // 5), 25 + 6 * (k % 5)
    first, letter, last = grid[row - 1][column - 1:column + 2]
    print(chr(65 + k), first[0] + first[1], "_" + letter[1], last[0] + last[1])
'
}

# The letters of the cross of a light: itself and its neighbours on the board.
cross() {
  local n=$(( $(printf '%d' "'$1") - 65 )) r c
  r=$((n / 5)); c=$((n % 5))
  {
    echo "$1"
    [ $r -gt 0 ] && printf "\\$(printf '%03o' $((n - 5 + 65)))\n"
    [ $r -lt 4 ] && printf "\\$(printf '%03o' $((n + 5 + 65)))\n"
    [ $c -gt 0 ] && printf "\\$(printf '%03o' $((n - 1 + 65)))\n"
    [ $c -lt 4 ] && printf "\\$(printf '%03o' $((n + 1 + 65)))\n"
  } | sort | tr -d '\n'
}

for term in xterm-mono vt100 vt220; do
  # Practice, level 1: one press from solved.
  e2e_start -t "$term" "$bin"
  e2e_goto menu
  e2e_type 2
  e2e_wait_for "MOVE?"
  hint=$(e2e_row 8 | grep -o 'Hint:  [A-Y]' | cut -c8)
  all=$(looks)
  # The look most lights have is the unlit one.
  unlit=$(echo "$all" | cut -d' ' -f2- | sort | uniq -c | sort -rn | head -1 | sed 's/^ *[0-9]* //')
  lit=$(echo "$all" | grep -vF " $unlit" | cut -c1 | sort | tr -d '\n')
  want=$(cross "$hint")
  [ "$lit" = "$want" ] ||
    e2e_fault "TERM=$term: the lights that look lit are '$lit', the hint $hint's cross is '$want'"
  [ "$(echo "$all" | grep -vF " $unlit" | cut -d' ' -f2- | sort -u | wc -l)" = 1 ] ||
    e2e_fault "TERM=$term: the lit lights do not all look alike: $(echo "$all" | grep -vF " $unlit")"
  e2e_keys C-c
  e2e_wait_exit > /dev/null

  # Three ON colours: light M through its four states in the board designer.
  e2e_fresh_dir
  printf '9\r\n12\r\n14\r\n3\r\n1\r\n8\r\n5\r\n' > "$E2E_FRESH/vornix.cfg"
  e2e_start -t "$term" -d "$E2E_FRESH" "$bin"
  e2e_goto menu
  e2e_type 3
  e2e_wait_for "Please Enter the filename of your board:"
  e2e_type Mono
  e2e_keys Enter
  e2e_wait_for "Please Enter the title of your board:"
  e2e_type Mono
  e2e_keys Enter
  e2e_wait_for "MOVE?"
  seen=()
  for press in 0 1 2 3 4; do
    if [ "$press" -gt 0 ]; then
      e2e_type m
      e2e_wait_for "Depth: $press"
    fi
    seen+=("$(looks | grep '^M ' | cut -d' ' -f2-)")
  done
  distinct=$(printf '%s\n' "${seen[@]:0:4}" | sort -u | wc -l)
  [ "$distinct" = 4 ] || e2e_fault "TERM=$term: light M shows $distinct looks in its four states: $(printf '[%s] ' "${seen[@]}")"
  [ "${seen[4]}" = "${seen[0]}" ] || e2e_fault "TERM=$term: light M off again looks '${seen[4]}', not '${seen[0]}'"
  e2e_keys C-c
  e2e_wait_exit > /dev/null
done
echo "no colours: $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
