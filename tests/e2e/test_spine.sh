#!/usr/bin/env bash
# The spine end to end, in a real terminal: a first start in an empty directory from the title
# through the menu to the farewell and back to a clean shell with status 0 and the settings file
# written; a terminal one column short that grows, then a larger one; and Ctrl-C from the keyboard.
# Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
[ -x "$bin" ] || e2e_fail "no game at $bin"
esc=$'\033'

# ---- a first start: title, menu, farewell ----
e2e_start "$bin"
# Light green on black for the title (the DOS palette of a 256-colour terminal), ENTER blinking.
e2e_expect_screen title
e2e_keys Enter
e2e_expect_screen menu
# Keys that are no choice change nothing: a letter, an arrow (never read as Escape), Escape.
# Ctrl-S must not freeze the terminal, or the farewell would never show.
e2e_type x
e2e_keys Up
e2e_escape
e2e_keys C-s
e2e_expect_screen menu
e2e_quit
e2e_expect_file_hex vornix.cfg "39 0d 0a 31 32 0d 0a 31 34 0d 0a 31 0d 0a 31 0d 0a 38 0d 0a 35 0d 0a"
# The underline cursor was asked for, and the terminal's own cursor shape given back.
last_set=$(grep -aobF "${esc}[3 q" "$E2E_ROOT/output" | tail -1 | cut -d: -f1)
last_reset=$(grep -aobF "${esc}[2 q" "$E2E_ROOT/output" | tail -1 | cut -d: -f1)
[ -n "$last_set" ] || e2e_fail "the underline cursor was never set"
[ -n "$last_reset" ] && [ "$last_reset" -gt "$last_set" ] || e2e_fail "the cursor shape was not reset"
[ "$(ls "$E2E_DIR")" = "vornix.cfg" ] || e2e_fail "files other than vornix.cfg: $(ls "$E2E_DIR")"

# ---- a terminal one column short, then one that grows past 80x25 ----
e2e_start -s 79x24 "$bin"
e2e_expect_screen too-small-79x24
# A key typed while the terminal is too small waits for it to grow.
e2e_keys Enter
sleep 0.3
e2e_screen | grep -qF "MAIN MENU" && e2e_fail "the game went on in a terminal too small for it"
e2e_resize 80 25
e2e_expect_screen menu
# In a larger terminal the game stands in the middle, the rest left blank.
e2e_resize 100 30
e2e_expect_screen menu-100x30
e2e_resize 80 25
e2e_expect_screen menu
e2e_quit

# ---- Ctrl-C from the keyboard is the player's way out at once ----
e2e_start "$bin"
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys C-c
status=$(e2e_wait_exit)
[ "$status" = 130 ] || e2e_fail "Ctrl-C ended with status $status, not 130"
e2e_expect_restored

echo "spine end to end: ok"
