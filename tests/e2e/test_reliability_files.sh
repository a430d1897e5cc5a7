#!/usr/bin/env bash
# The game's files at a real start. Huge files (a sparse 1 GB settings file and top-ten table)
# are refused at once: the title within a second, in a few MiB, the defaults shown, the files
# left until a save replaces them. What saves of a killed run left behind (temporary files of the
# game's own marker) is gone once the title shows, and nothing else is touched, not even a file
# the player named like a killed save of an older game. Files the player
# may write but not read (run as an ordinary user) are never replaced: the top ten, the settings
# editor and a game over each say so, and afterwards the files are as they were. Arguments: the
# game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
root=$(realpath "$2")
gib=$((1 << 30))

# The top ten from the menu, back to the menu.
top_ten() {
  e2e_type 7
  e2e_wait_for "HIGH SCORES FOR"
}

# ---- huge files and what a killed save left, at start ----
e2e_fresh_dir "$root/data/rules.txt"
printf '10\r\n' >"$E2E_FRESH/vornix.cfg" && truncate -s $gib "$E2E_FRESH/vornix.cfg"
printf 'Ann\r\n3\r\n30\r\n' >"$E2E_FRESH/highsco1.sav" && truncate -s $gib "$E2E_FRESH/highsco1.sav"
stale=(.vornix.cfg.quendarium-save.AbC123 .highsco1.sav.quendarium-save.Zz9999
  .cross.brd.quendarium-save.q1w2e3)
# The player's own: named like a killed save of an older game, or like no save at all.
kept=(.cross.brd.backup .vornix.cfg.before .highsco1.sav.sorted .cross.brd.2024ok .mine.brd.keepme
  .vornix.cfg.AbC123 .notes.txt.AbC123 .vornix.cfg.short vornix.cfg.quendarium-save.AbC123)
for name in "${stale[@]}" "${kept[@]}"; do echo x >"$E2E_FRESH/$name"; done
start=$(date +%s%N)
e2e_start -d "$E2E_FRESH" "$bin"
(e2e_wait_for "Press ENTER to continue" 5) || e2e_fault "huge files: no title within 5 s"
ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$ms" -lt 1000 ] || e2e_fault "huge files: the title took $ms ms"
rss=$(awk '/^VmHWM/ { print $2 }' "/proc/$(e2e_pid)/status")
[ "${rss:-999999}" -lt 32768 ] || e2e_fault "huge files: peak memory $rss kB"
for name in "${stale[@]}"; do [ ! -e "$E2E_FRESH/$name" ] || e2e_fault "start: $name was left"; done
for name in "${kept[@]}"; do [ -e "$E2E_FRESH/$name" ] || e2e_fault "start: $name, not the game's, was removed"; done
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
top_ten
# The default table: first place "The Champ" at level 10 with 45.
e2e_row 3 | grep -qE '^ The Champ {16}10 {3}45 ' ||
  e2e_fault "huge files: the top ten is not the default table: $(e2e_row 3)"
[ "$(e2e_row 23)" = "highsco1.sav is too long and is left as it is: this is the default table." ] ||
  e2e_fault "huge files: no notice on the top ten: $(e2e_row 23)"
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
e2e_type 0
e2e_wait_for "Thank you for playing"
e2e_keys Enter
status=$(e2e_wait_exit)
[ "$status" = 0 ] || e2e_fault "huge files: status $status"
for file in vornix.cfg highsco1.sav; do
  [ "$(stat -c %s "$E2E_FRESH/$file")" = $gib ] || e2e_fault "huge files: $file was changed without a save"
done
echo "huge files and stale saves: title in $ms ms, peak memory ${rss:-?} kB, ${#stale[@]} stale removed, ${#kept[@]} others kept"

# ---- files the player cannot read ----
# The ordinary user runs a copy of the game from a folder every user may enter, with its files in
# another: the checkout, or the temporary folder, may sit in a folder only its owner can enter (a
# `mktemp -d` folder is 0700).
E2E_FRESH=""
TMPDIR=/tmp e2e_fresh_dir "$root/data/rules.txt"
chmod 0777 "$E2E_FRESH"
reach=$(mktemp -d /tmp/quendarium-player.XXXXXX) && E2E_ROOTS+=("$reach")
chmod 0755 "$reach" && cp "$bin" "$reach/quendarium" && chmod 0755 "$reach/quendarium"
setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$reach/quendarium" -a -w "$E2E_FRESH" ||
  e2e_fault "unreadable: the user nobody cannot reach $reach/quendarium or $E2E_FRESH"
bin=$reach/quendarium
settings=$'10\r\n12\r\n14\r\n3\r\n15\r\n15\r\n15\r\n'
table=$'Ann\r\n3\r\n30\r\n'
printf '%s' "$settings" >"$E2E_FRESH/vornix.cfg"
printf '%s' "$table" >"$E2E_FRESH/highsco1.sav"
chown 65534:65534 "$E2E_FRESH/vornix.cfg" "$E2E_FRESH/highsco1.sav"
chmod 0200 "$E2E_FRESH/vornix.cfg" "$E2E_FRESH/highsco1.sav"
before=$(stat -c '%a %u %s %Y' "$E2E_FRESH/vornix.cfg" "$E2E_FRESH/highsco1.sav")
e2e_start -d "$E2E_FRESH" -c 'setpriv --reuid=65534 --regid=65534 --clear-groups "$GAME"' "$bin"
e2e_wait_for "Press ENTER to continue"
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
top_ten
(e2e_wait_row 23 "highsco1.sav cannot be read and is left as it is: this is the default table." 3) ||
  e2e_fault "unreadable: the top ten does not say the table cannot be read"
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
# The settings editor, walked through with one change (an extra move a level); the defaults are in
# force, so one ON colour to set.
e2e_type 8
e2e_wait_for "Press SPACE to change an option"
for key in Enter Enter Enter Space Enter Enter Enter; do e2e_keys "$key"; sleep 0.1; done
(e2e_wait_row 22 "The settings file cannot be read, so it is left as it is." 3) ||
  e2e_fault "unreadable: the editor does not say the settings file cannot be read"
e2e_expect_row 23 "These settings last until you quit."
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
e2e_type 1
e2e_wait_for "MOVE?"
e2e_type z
(e2e_wait_row 23 "The top-ten file cannot be read, so it is left as it is: no place is kept." 5) ||
  e2e_fault "unreadable: the game over does not say the table cannot be read"
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
e2e_type 0
e2e_wait_for "Thank you for playing"
e2e_keys Enter
e2e_wait_exit >/dev/null
after=$(stat -c '%a %u %s %Y' "$E2E_FRESH/vornix.cfg" "$E2E_FRESH/highsco1.sav")
[ "$after" = "$before" ] || e2e_fault "unreadable: the files changed: $before -> $after"
cmp -s "$E2E_FRESH/vornix.cfg" <(printf '%s' "$settings") || e2e_fault "unreadable: vornix.cfg was rewritten"
cmp -s "$E2E_FRESH/highsco1.sav" <(printf '%s' "$table") || e2e_fault "unreadable: highsco1.sav was rewritten"
others=$(ls -A "$E2E_FRESH" | grep -v -x -e rules.txt -e vornix.cfg -e highsco1.sav)
[ -z "$others" ] || e2e_fault "unreadable: other files appeared: $others"
echo "unreadable files as an ordinary player: top ten, settings editor, game over each said so; files as they were"

echo "files: $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
