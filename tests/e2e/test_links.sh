#!/usr/bin/env bash
# A player's symbolic links in the game directory are kept. --code with a link to nothing under
# the code's file name leaves the link and keeps the board under the next name; the settings
# editor saves through a vornix.cfg that links to a file elsewhere, the link kept and its target
# rewritten; a vornix.cfg that links to nothing is left as it is, and the editor says the file
# cannot be written. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
src=$2
cross=AgZDcm9zcwGYSdSo  # Cross.brd, kept as cwGYSdSo.brd

# ---- --code and a link to nothing with the code's file name ----
e2e_fresh_dir "$src/data/rules.txt"
ln -s nowhere.brd "$E2E_FRESH/cwGYSdSo.brd"
e2e_start -d "$E2E_FRESH" -c '"$GAME" --code '"$cross" "$bin"
(
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "MOVE?"
  e2e_type z
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "Please enter a choice:"
  e2e_quit
) || e2e_fault "--code beside a link to nothing"
[ "$(readlink "$E2E_FRESH/cwGYSdSo.brd")" = nowhere.brd ] ||
  e2e_fault "--code replaced the link cwGYSdSo.brd: $(ls -l "$E2E_FRESH/cwGYSdSo.brd")"
[ -e "$E2E_FRESH/nowhere.brd" ] && e2e_fault "--code wrote the board through the link to nothing"
grep -q Cross "$E2E_FRESH/cwGYSdS1.brd" 2>/dev/null ||
  e2e_fault "the board is not kept under the next name: $(ls -A "$E2E_FRESH")"

# ---- the settings saved through a link ----
# The settings editor walked through with one change (an extra move a level), the colour numbers
# left off: the keys given (the ON colours set decide how many options come before it).
edit_settings() {
  e2e_wait_for "Press ENTER to continue"
  e2e_keys Enter
  e2e_wait_for "Please enter a choice:"
  e2e_type 8
  e2e_wait_for "Press SPACE to change an option"
  local key
  for key in "$@"; do e2e_keys "$key"; sleep 0.1; done
}
settings=$'10\r\n12\r\n14\r\n3\r\n15\r\n15\r\n15\r\n'
elsewhere=$(mktemp -d)
E2E_ROOTS+=("$elsewhere")
printf '%s' "$settings" >"$elsewhere/mine.cfg"
e2e_fresh_dir "$src/data/rules.txt"
ln -s "$elsewhere/mine.cfg" "$E2E_FRESH/vornix.cfg"
e2e_start -d "$E2E_FRESH" "$bin"
edit_settings Enter Enter Enter Enter Enter Space Enter Enter Enter
e2e_wait_for "Please enter a choice:"
e2e_quit
[ "$(readlink "$E2E_FRESH/vornix.cfg")" = "$elsewhere/mine.cfg" ] ||
  e2e_fault "the settings save replaced the link vornix.cfg: $(ls -l "$E2E_FRESH/vornix.cfg")"
cmp -s "$elsewhere/mine.cfg" <(printf '%s' "$settings") &&
  e2e_fault "the settings were not saved through the link: its target is as it was"
[ "$(wc -l <"$elsewhere/mine.cfg")" = 7 ] || e2e_fault "the link's target holds: $(od -c "$elsewhere/mine.cfg")"
[ -z "$(ls -A "$elsewhere" | grep -v -x mine.cfg)" ] || e2e_fault "left beside the target: $(ls -A "$elsewhere")"

# ---- a settings link to nothing: left, and the editor says the file cannot be written ----
e2e_fresh_dir "$src/data/rules.txt"
ln -s "$elsewhere/none.cfg" "$E2E_FRESH/vornix.cfg"
e2e_start -d "$E2E_FRESH" "$bin"
edit_settings Enter Enter Enter Space Enter Enter Enter
(e2e_wait_for "The settings file cannot be written." 3) ||
  e2e_fault "the editor does not say the settings file cannot be written"
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
e2e_quit
[ "$(readlink "$E2E_FRESH/vornix.cfg")" = "$elsewhere/none.cfg" ] ||
  e2e_fault "a settings link to nothing was replaced: $(ls -l "$E2E_FRESH/vornix.cfg")"
[ -e "$elsewhere/none.cfg" ] && e2e_fault "the settings were written through a link to nothing"
[ "$E2E_FAULTS" = 0 ] || exit 1
echo "PASS: the player's links are kept"
