#!/usr/bin/env bash
# A player's first start, in a real terminal: with no game directory yet the game makes
# ~/.local/share/quendarium with the six sample boards in it, and the board player lists them
# under that folder as the player would type it. A click on a sample's name plays it; won, it
# keeps its record in its file, and the listing shows it. A later start adds nothing, not even
# a sample the player has deleted. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

work=$(mktemp -d) && E2E_ROOTS+=("$work")
home="$work/home"
game="$home/.local/share/quendarium"
samples="1twins.brd 2five.brd 3ring.brd 4frame.brd 5diamond.brd 6goblet.brd"

# A click of the first button at COLUMN ROW as xterm reports it (SGR), press and release.
click() { e2e_keys -H $(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$1" "$2" "$1" "$2" | od -An -tx1 -v); }
start() {
  e2e_start -d "$work" -t xterm-256color -e "BIN=$bin" -e "HOME=$home" -c 'env -u XDG_DATA_HOME "$BIN" --mute' "$bin"
  e2e_goto menu
}
quit() {
  e2e_type 0
  e2e_wait_for "Thank you for playing."
  e2e_keys Enter
  [ "$(e2e_wait_exit)" = 0 ] || e2e_fail "quitting did not end with status 0"
}
boards_there() { (cd "$game" && ls -1 ./*.brd 2>/dev/null | sed 's|^\./||' | tr '\n' ' ' | sed 's/ $//'); }

# ---- the first start ----
start
[ "$(boards_there)" = "$samples" ] || e2e_fail "the first start made the boards '$(boards_there)', not '$samples'"
e2e_type 5
e2e_expect_screen first-start-listing
# The first sample, chosen by a click on its name: won in its two presses, it keeps Ann's record.
click 5 4
e2e_wait_for "Start here: two crosses"
e2e_wait_for "Fewest Presses: 2"
e2e_type hr
e2e_wait_for "Please Enter your name, oh brave one:"
e2e_type Ann
e2e_keys Enter
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
ann='Start here: two crosses\r\n11HR 2    Ann'
for _ in $(seq 1 17); do ann="$ann "; done
e2e_expect_file home/.local/share/quendarium/1twins.brd "$ann" 0
quit

# ---- a later start, after the player deleted a sample ----
rm "$game/3ring.brd"
start
e2e_type 5
e2e_expect_screen first-start-later
[ "$(boards_there)" = "1twins.brd 2five.brd 4frame.brd 5diamond.brd 6goblet.brd" ] ||
  e2e_fail "a later start changed the boards to '$(boards_there)'"
e2e_escape
e2e_wait_for "Please enter a choice:"
quit
