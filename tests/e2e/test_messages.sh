#!/usr/bin/env bash
# Messages that tell what happened. A design saved while another copy of the game holds the
# folder's save lock says that another copy is saving and offers to try again (another name
# cannot help), and the same name saves once the other copy is done; a top-ten level of five
# places shows as written, a blank between it and its score; a folder named in UTF-8 shows in the
# listing's head as typed, '?' for a character the screen has no glyph for.
# Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

# ---- another copy saving ----
e2e_start "$bin"
e2e_goto menu
e2e_type 3
e2e_wait_for "Please Enter the filename of your board:"
e2e_type Lk1
e2e_keys Enter
e2e_wait_for "Please Enter the title of your board:"
e2e_type Locked
e2e_keys Enter
e2e_wait_for "MOVE?"
e2e_type agm
e2e_wait_for "LAST MOVE:  M"
# Another copy's save: the folder's lock held until it is told to let go.
python3 -c '
import fcntl, os, sys
fd = os.open(sys.argv[1], os.O_RDONLY)
fcntl.flock(fd, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
sys.stdin.read()' "$E2E_DIR" "$E2E_ROOT/locked" < <(sleep 30) &
locker=$!
for _ in $(seq 100); do [ -e "$E2E_ROOT/locked" ] && break; sleep 0.05; done
e2e_type z
(e2e_wait_row 22 "Another copy of the game is saving in this folder.  Try again? (y/n)" 6) ||
  e2e_fault "a save kept waiting by another copy does not say so"
kill "$locker" 2>/dev/null
wait "$locker" 2>/dev/null
(
  e2e_type y
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_expect_file Lk1.brd 'Locked\r\n11AGM 100\r\n\r\n'
  e2e_keys Enter
  e2e_wait_for "Please enter a choice:"
  e2e_quit
) || e2e_fault "the same name did not save once the other copy was done"

# ---- a top-ten level of five places ----
e2e_fresh_dir
printf 'Ann\r\n99999\r\n3\r\nBob\r\n12345\r\n2\r\n' >"$E2E_FRESH/highsco1.sav"
e2e_start -d "$E2E_FRESH" "$bin"
e2e_goto menu
e2e_type 7
e2e_wait_for "HIGH SCORES FOR"
(e2e_expect_row 3 " Ann                      99999 3                           1-COLOUR MODE") ||
  e2e_fault "the first place's level of five places"
(e2e_expect_row 9 "                    2   Bob                      12345 2") ||
  e2e_fault "the second place's level of five places"
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
e2e_quit

# ---- a folder named in UTF-8 ----
folder="$E2E_ROOT/Lämpchen-日本"
mkdir -p "$folder"
e2e_start -d "$folder" "$bin"
e2e_goto menu
e2e_type 5
e2e_wait_for "Please Enter the filename of the board you wish to load:"
row=$(e2e_row 1)
case $row in
  *"/Lämpchen-??") ;;
  *) e2e_fault "the listing's head shows the folder as '$row'" ;;
esac
e2e_escape
e2e_wait_for "Please enter a choice:"
e2e_quit
[ "$E2E_FAULTS" = 0 ] || exit 1
echo "PASS: the messages tell what happened"
