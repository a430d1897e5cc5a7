#!/usr/bin/env bash
# The spine end to end, in a real terminal: a first start in an empty directory from the title
# through the menu to the farewell and back to a clean shell with status 1 and the settings file
# written; a terminal one column short, and resizes; the terminal given back after every signal
# that ends the game; and the refusal to start without a terminal.
# Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
[ -x "$bin" ] || e2e_fail "no game at $bin"
esc=$'\033'

# ---- a first start: title, menu, farewell ----
e2e_start "$bin"
e2e_wait_for "Press ENTER to continue . . ."
e2e_wait_for "QUENDARIUM"
title=$(e2e_screen_styled)
# Light green on black for the title (the DOS palette of a 256-colour terminal), ENTER blinking.
grep -q "${esc}\[38;5;83m *QUENDARIUM" <<< "$title" || e2e_fail "the title is not light green"
grep -q "${esc}\[48;5;16m" <<< "$title" || e2e_fail "the background is not set to black"
grep -q "Press ${esc}\[5mENTER" <<< "$title" || e2e_fail "ENTER does not blink"
e2e_keys Enter
e2e_wait_for "MAIN MENU"
e2e_wait_for "Please enter a choice: "
# Keys that are no choice change nothing: a letter, an arrow (never read as Escape), Escape.
# Ctrl-S must not freeze the terminal, or the farewell would never show.
e2e_type x
e2e_keys Up
e2e_escape
e2e_keys C-s
e2e_type 0
e2e_wait_for "Thank you for playing.  Have a pleasant existence."
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
status=$(e2e_wait_exit)
[ "$status" = 1 ] || e2e_fail "quitting ended with status $status, not 1"
e2e_expect_restored
e2e_expect_file_hex vornix.cfg "39 0d 0a 31 32 0d 0a 31 34 0d 0a 31 0d 0a 31 0d 0a 38 0d 0a 35 0d 0a"
# The underline cursor was asked for, and the terminal's own cursor shape given back.
last_set=$(grep -aobF "${esc}[3 q" "$E2E_ROOT/output" | tail -1 | cut -d: -f1)
last_reset=$(grep -aobF "${esc}[2 q" "$E2E_ROOT/output" | tail -1 | cut -d: -f1)
[ -n "$last_set" ] || e2e_fail "the underline cursor was never set"
[ -n "$last_reset" ] && [ "$last_reset" -gt "$last_set" ] || e2e_fail "the cursor shape was not reset"
[ "$(ls "$E2E_DIR")" = "vornix.cfg" ] || e2e_fail "files other than vornix.cfg: $(ls "$E2E_DIR")"

# ---- a terminal one column short, then resizes ----
e2e_start -s 79x24 "$bin"
e2e_wait_for "QUENDARIUM needs a terminal of 80 x 25; this one is 79 x 24."
e2e_wait_for "Please enlarge"
# A key typed while the terminal is too small waits for it to grow.
e2e_keys Enter
sleep 0.3
e2e_screen | grep -qF "MAIN MENU" && e2e_fail "the game went on in a terminal too small for it"
e2e_resize 80 25
e2e_wait_for "MAIN MENU"
e2e_wait_for "Please enter a choice: "
sleep 0.2
before=$(e2e_screen_styled)
for size in "79 24" "40 12" "10 3" "1 1"; do
  set -- $size
  e2e_resize "$1" "$2"
  [ "$1" -ge 40 ] && e2e_wait_for "this one is $1 x $2."
  e2e_wait_gone "MAIN MENU"
done
e2e_resize 100 30
e2e_wait_for "MAIN MENU"
e2e_resize 80 25
e2e_wait_for "MAIN MENU"
sleep 0.2
after=$(e2e_screen_styled)
[ "$before" = "$after" ] || e2e_fail "the menu came back different after the resizes:
$(diff <(echo "$before" | cat -v) <(echo "$after" | cat -v))"
e2e_type 0
e2e_wait_for "Thank you for playing."
e2e_keys Enter
status=$(e2e_wait_exit)
[ "$status" = 1 ] || e2e_fail "quitting after the resizes ended with status $status, not 1"
e2e_expect_restored

# ---- the signals that end the game give the terminal back ----
# A sanitizer build leaves a SEGV sent from outside to the default, as a plain build does.
sanitizer="ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0"
for sig in TERM INT HUP QUIT ABRT SEGV; do
  e2e_start -e "$sanitizer" "$bin"
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "Please enter a choice: "
  e2e_signal "$sig"
  status=$(e2e_wait_exit)
  want=$((128 + $(kill -l "$sig")))
  [ "$status" = "$want" ] || e2e_fail "SIG$sig at the menu ended with status $status, not $want"
  e2e_expect_restored
done
# Ctrl-C is the player's way out at once.
e2e_start "$bin"
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys C-c
status=$(e2e_wait_exit)
[ "$status" = 130 ] || e2e_fail "Ctrl-C ended with status $status, not 130"
e2e_expect_restored

# ---- no terminal: one line on stderr, status 2, no escape byte, at once ----
refused() {  # what, status, milliseconds, stdout file, stderr file
  [ "$2" = 2 ] || e2e_fail "$1: status $2, not 2"
  [ "$3" -lt 1000 ] || e2e_fail "$1: took $3 ms"
  [ "$(wc -l < "$5")" = 1 ] || e2e_fail "$1: stderr is not one line: $(cat -v "$5")"
  grep -q "$esc" "$4" "$5" && e2e_fail "$1: an escape byte was written"
  return 0
}
work=$(mktemp -d)
E2E_ROOTS+=("$work")
cd "$work" || exit 1
start=$(date +%s%N)
"$bin" < /dev/null > out 2> err
status=$?
refused "input from /dev/null" "$status" $((($(date +%s%N) - start) / 1000000)) out err
start=$(date +%s%N)
"$bin" 2> err | cat > out
status=${PIPESTATUS[0]}
refused "output to a pipe" "$status" $((($(date +%s%N) - start) / 1000000)) out err
[ -z "$(ls "$work" | grep -v -e '^out$' -e '^err$')" ] || e2e_fail "a refused start left files"

# In a terminal: output to a pipe, and an unknown terminal type.
e2e_start -2 -c '"$GAME" | cat > "$root/piped"' "$bin"
status=$(e2e_wait_exit)
refused "output to a pipe in a terminal" "$status" "$(e2e_elapsed_ms)" "$E2E_ROOT/piped" \
  "$E2E_ROOT/stderr"
e2e_start -2 -t nonexistent "$bin"
status=$(e2e_wait_exit)
refused "TERM=nonexistent" "$status" "$(e2e_elapsed_ms)" "$E2E_ROOT/output" "$E2E_ROOT/stderr"
grep -q "nonexistent" "$E2E_ROOT/stderr" || e2e_fail "the message does not name the terminal type"
e2e_expect_restored

echo "spine end to end: ok"
