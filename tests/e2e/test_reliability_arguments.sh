#!/usr/bin/env bash
# What the player passes, end to end: arguments and a TERM holding control bytes are repeated on
# stderr escaped (as `ls -b` shows them), never raw; --print-code reads a board it may not write
# (read-only, behind a link, another user's) and says so when the file is missing; --code finds
# its board in a read-only copy and plays it without a record; a relative
# HOME is not taken for a folder below where the game starts. Arguments: the game binary and the
# source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
esc=$'\033'
bel=$'\a'

work=$(mktemp -d)
E2E_ROOTS+=("$work")
chmod 755 "$work"
cd "$work" || exit 1
export HOME="$work/home" XDG_DATA_HOME="$work/data"

# A line on stderr that repeats what was passed: one line, status 2, no ESC and no BEL in it,
# and the escaped form of the bytes in it.
expect_escaped() {
  local what=$1 status=$2 shown=$3
  [ "$status" = 2 ] || e2e_fault "$what: status $status, not 2"
  [ "$(wc -l <err)" = 1 ] || e2e_fault "$what: stderr is not one line: $(cat -v err)"
  grep -q "[$esc$bel]" err && e2e_fault "$what: a control byte on stderr: $(cat -v err)"
  grep -qF -- "$shown" err || e2e_fault "$what: stderr does not show '$shown': $(cat -v err)"
}

# ---- control bytes in arguments ----
"$bin" --print-code "$(printf 'x\e]2;OWNED\a\e[2J.brd')" </dev/null >out 2>err
expect_escaped "--print-code of a name with OSC and CSI" $? 'x\033]2;OWNED\a\033[2J.brd'
"$bin" "$(printf -- '--\e[2J\e]2;OWNED\a')" </dev/null >out 2>err
expect_escaped "an unknown option holding ESC" $? '"--\033[2J\033]2;OWNED\a"'
# A TERM holding ESC is refused in a terminal: the pane's title stays and nothing is cleared.
e2e_start -2 -t "$(printf 'x\e]2;OWNED\a\e[2J')" "$bin"
status=$(e2e_wait_exit 5)
cp "$E2E_ROOT/stderr" err
expect_escaped "a TERM holding ESC" "$status" 'unknown terminal type "x\033]2;OWNED\a\033[2J"'
[ "$(e2e_pane_title)" = OWNED ] && e2e_fault "a TERM holding ESC retitled the terminal"

# ---- --print-code only reads ----
mkdir -p boards
printf 'Cross\r\n11AGM 100\r\n\r\n' >boards/plain.brd
cp boards/plain.brd boards/readonly.brd
chmod 444 boards/readonly.brd
ln -s plain.brd boards/link.brd
cp boards/plain.brd boards/others.brd
chmod 644 boards/others.brd
chmod 755 boards
code=$("$bin" --print-code boards/plain.brd 2>err)
[ -n "$code" ] || e2e_fail "--print-code of a plain board printed nothing: $(cat err)"
for board in readonly link others; do
  if [ $board = others ]; then
    # The board is root's, the player nobody.
    got=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$bin" --print-code boards/$board.brd 2>err)
  else
    got=$("$bin" --print-code boards/$board.brd 2>err)
  fi
  status=$?
  [ "$status" = 0 ] || e2e_fault "--print-code of the $board board: status $status: $(cat err)"
  [ "$got" = "$code" ] || e2e_fault "--print-code of the $board board printed '$got', not '$code'"
done
"$bin" --print-code boards/missing.brd </dev/null >out 2>err
status=$?
[ "$status" = 2 ] || e2e_fault "--print-code of a missing board: status $status, not 2"
grep -qF "boards/missing.brd cannot be played: there is no such file" err ||
  e2e_fault "--print-code of a missing board says: $(cat err)"
[ -e boards/readonly.brd ] && [ "$(stat -c %a boards/readonly.brd)" = 444 ] ||
  e2e_fault "the read-only board changed its mode"

# ---- --code over a read-only copy of its board: that copy is played, no second one written ----
mkdir -p games
cp boards/plain.brd "games/${code: -8}.brd"
chmod 444 "games/${code: -8}.brd"
e2e_start -d games -c '"$GAME" --mute --code '"$code" "$bin"
(
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "MOVE?"
  e2e_type agm
  e2e_wait_for "cannot be written: your record is not kept."
  e2e_keys Enter
  e2e_wait_for "Please enter a choice:"
  e2e_quit
) || e2e_fault "--code over a read-only copy of its board"
[ "$(cd games && ls ./*.brd)" = "./${code: -8}.brd" ] || e2e_fault "--code over a read-only copy left: $(ls games)"
cmp -s boards/plain.brd "games/${code: -8}.brd" || e2e_fault "the read-only copy changed"

# ---- a relative HOME is no home ----
# nobody's own home (/nonexistent) cannot be made: the refusal names it, and nothing is made
# where the game started.
mkdir -p start
chmod 777 start
e2e_start -2 -d start -e "BIN=$bin" -c \
  'env -u XDG_DATA_HOME HOME=relative/home setpriv --reuid=65534 --regid=65534 --clear-groups "$BIN"' "$bin"
status=$(e2e_wait_exit 5)
[ "$status" = 2 ] || e2e_fault "a relative HOME: status $status, not 2"
[ -e start/relative ] && e2e_fault "a relative HOME made its folders where the game started"
grep -q "relative/home" "$E2E_ROOT/stderr" && e2e_fault "a relative HOME was used: $(cat "$E2E_ROOT/stderr")"

echo "arguments: $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
