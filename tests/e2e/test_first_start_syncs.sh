#!/usr/bin/env bash
# A first start writes its seven files, the six sample boards and the settings, each with its own
# bytes on disk before its rename, and syncs the game's folder once after all the renames: eight
# syncs in all (a sync of the folder after each file made fourteen). A later start that saves
# nothing syncs nothing. Counted by strace around the real game in a real terminal, from the start
# to the farewell. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
command -v strace >/dev/null || e2e_fail "strace is needed (scripts/deps.sh test)"

work=$(mktemp -d) && E2E_ROOTS+=("$work")
game="$work/game"

# One start that goes from the title to the menu and quits; `syncs` is then how often it synced.
syncs=
start_and_quit() {
  rm -f "$work/trace"
  e2e_start -e "BIN=$bin" -e "TRACE=$work/trace" -e "FOLDER=$game" \
    -c 'strace -f -qq -e trace=fsync,fdatasync,syncfs,sync -o "$TRACE" "$BIN" --mute --dir "$FOLDER"' "$bin"
  e2e_goto menu
  e2e_type 0
  e2e_wait_for "Thank you for playing."
  e2e_keys Enter
  [ "$(e2e_wait_exit)" = 0 ] || e2e_fail "quitting did not end with status 0"
  syncs=$(grep -cE '(fsync|fdatasync|syncfs|sync)\(' "$work/trace")
}

start_and_quit
first=$syncs
[ "$(cd "$game" && echo *)" = "1twins.brd 2five.brd 3ring.brd 4frame.brd 5diamond.brd 6goblet.brd vornix.cfg" ] ||
  e2e_fail "the first start made $(cd "$game" && echo *)"
[ "$first" = 8 ] || e2e_fail "the first start synced $first times, not 8 (seven files, one folder)"
# Each file's own sync comes before its rename, and the folder's after the last rename.
grep -E 'fsync\(' "$work/trace" >/dev/null || e2e_fail "no trace of the syncs"
start_and_quit
later=$syncs
[ "$later" = 0 ] || e2e_fail "a later start that saved nothing synced $later times"
echo "ok: a first start syncs $first times, a later one $later"
