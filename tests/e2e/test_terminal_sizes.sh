#!/usr/bin/env bash
# The terminals people have: the same tour of screens (title, menu, a normal game and its game
# over, the board designer after a press and its end, the top ten, the settings editor, the instructions, the farewell) at 80x25, at
# 80x24 (the 25th row folded onto the 24th), at 120x40 (the screen in the middle, blank around)
# and under LC_ALL=C (the frame in the terminal's line drawing, nothing but ASCII sent). Each
# screen is checked whole against the one at 80x25. Arguments: the game binary and the source
# folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
root=$(realpath "$2")

# One screen of the tour, as text, every row (trailing blanks kept), the line-drawing cells
# translated back to the lines they show.
snap() {
  e2e_screen_styled | python3 -c '
import re, sys
lines = {"j": "┘", "k": "┐", "l": "┌", "m": "└", "n": "┼", "q": "─", "t": "├", "u": "┤",
         "v": "┴", "w": "┬", "x": "│", "0": "█", "a": "▒"}
drawing = False
out = []
for line in sys.stdin.read().split("\n"):
    text = ""
    for token in re.findall(r"\x1b\[[0-9;]*m|\x0e|\x0f|.", line):
        if token == "\x0e": drawing = True
        elif token == "\x0f": drawing = False
        elif token.startswith("\x1b"): pass
        else: text += lines.get(token, token) if drawing else token
    out.append(text)
print("\n".join(out))
'
}

# The tour; SCREENS holds the screens, one after another, each ended by a line "====".
tour() {
  SCREENS=""
  e2e_fresh_dir "$root/data/rules.txt"
  e2e_start -d "$E2E_FRESH" "$@" "$bin"
  step() {
    e2e_wait_for "$1" 20
    sleep 0.2
    SCREENS+="$(snap)"$'\n====\n'
  }
  step "Press ENTER to continue . . ."
  e2e_keys Enter
  step "Please enter a choice:"
  e2e_type 1
  step "MOVE?"
  e2e_type z
  step "GAME OVER"
  e2e_keys Enter
  e2e_wait_for "Please enter a choice:"
  e2e_type 3
  e2e_wait_for "Please Enter the filename of your board:"
  e2e_type Sizes
  e2e_keys Enter
  e2e_wait_for "Please Enter the title of your board:"
  e2e_type "Sizes of terminals"
  e2e_keys Enter
  e2e_wait_for "MOVE?"
  e2e_type a
  step "LAST MOVE:  A"
  e2e_type z
  step "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "Please enter a choice:"
  e2e_type 7
  step "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "Please enter a choice:"
  e2e_type 8
  step "Press SPACE to change an option"
  e2e_keys Enter Enter Enter Enter Enter Enter
  e2e_wait_for "Please enter a choice:"
  e2e_type 6
  step "Press ENTER to continue . . ."
  e2e_keys C-c
  e2e_wait_exit > /dev/null
  (e2e_expect_restored) || e2e_fault "$*: the terminal is not restored"
}

# The screens of a tour at 80x25, cut to rows FIRST.. and columns LEFT.. of a larger one, or
# folded (rows 24 and 25 as one: row 25's character where it has one).
reshape() {
  python3 -c '
import sys
how = sys.argv[1]
for screen in sys.stdin.read().split("====\n")[:-1]:
    rows = screen.rstrip("\n").split("\n")
    if how == "fold":
        rows = [r.ljust(80) for r in rows][:25]
        last = "".join(b if b != " " else a for a, b in zip(rows[23], rows[24]))
        rows = rows[:23] + [last]
    elif how.startswith("cut"):
        _, top, left = how.split(":")
        top, left = int(top), int(left)
        for r, row in enumerate(rows):
            outside = row[:left] + row[left + 80:]
            if (r < top or r >= top + 25) and row.strip() or outside.strip():
                print("NOT BLANK AROUND: row %d: %r" % (r, row))
        rows = [row[left:left + 80] for row in rows[top:top + 25]]
    elif how == "ascii":
        rows = [r.replace("Ω", "O").replace("░", "▒").replace("▓", "▒").replace("▌", "[").replace("▐", "]")
                for r in rows]
    print("\n".join(r.rstrip() for r in rows))
    print("====")
' "$1"
}

compare() {
  local what=$1 want=$2 got=$3
  [ "$want" = "$got" ] || {
    diff <(echo "$want") <(echo "$got") | head -40 >&2
    e2e_fault "$what: the screens differ from those at 80x25"
  }
}

tour
base=$SCREENS
want_fold=$(echo "$base" | reshape fold)
want_ascii=$(echo "$base" | reshape ascii)

tour -s 80x24
compare "80x24" "$want_fold" "$(echo "$SCREENS" | reshape none)"

tour -s 120x40
compare "120x40" "$(echo "$base" | reshape none)" "$(echo "$SCREENS" | reshape cut:7:20)"

tour -e LC_ALL=C
compare "LC_ALL=C" "$want_ascii" "$(echo "$SCREENS" | reshape none)"
LC_ALL=C grep -qaP '[\x80-\xff]' "$E2E_ROOT/output" &&
  e2e_fault "LC_ALL=C: bytes that are not ASCII were sent: $(LC_ALL=C grep -aoP '[\x80-\xff]+' "$E2E_ROOT/output" | head -3 | od -An -tx1 | head -2)"

echo "terminal sizes and locales: $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
