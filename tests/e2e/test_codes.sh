#!/usr/bin/env bash
# Boards that travel, end to end: --print-code needs no terminal; --code opens the board player on
# the board of the code, kept in the game directory with its record, and the same code later plays
# the same file; a damaged code is refused before the terminal is touched, with nothing written;
# --day plays the day's board under its dated title, and winning it leaves the result on the shell.
# Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

work=$(mktemp -d)
E2E_ROOTS+=("$work")
cd "$work" || exit 1
printf 'Cross\r\n11AGM 100\r\n\r\n' >Cross.brd
cross=$("$bin" --print-code Cross.brd </dev/null 2>err)
[ "$?" = 0 ] && [ -n "$cross" ] || e2e_fail "--print-code Cross.brd: '$cross' $(cat err)"
[ "$cross" = AgZDcm9zcwGYSdSo ] || e2e_fault "the code of Cross is $cross"
[ "$("$bin" --print-code --day 2026-12-22 </dev/null)" = DQpCb2FyZCBvZiB0aGUgZGF5IDIwMjYtMTItMjKzZXcL4w1 ] ||
  e2e_fault "the day's code of 2026-12-22 differs"

# ---- refused before the terminal: a damaged code, an impossible date ----
mkdir games
for args in "--code AgZDcm9zcwGYSdSx" "--code AgZDcm9zcwGYSdS" "--day 2026-02-30" "--day 26-12-22" "--day="; do
  # shellcheck disable=SC2086  # each case is several words
  "$bin" --dir games $args </dev/null >out 2>err
  status=$?
  [ "$status" = 2 ] || e2e_fault "'$args': status $status, not 2"
  [ "$(wc -l <err)" = 1 ] || e2e_fault "'$args': stderr is not one line: $(cat -v err)"
  [ -s out ] && e2e_fault "'$args': stdout holds $(cat -v out)"
done
grep -q "damaged" <("$bin" --dir games --code AgZDcm9zcwGYSdSx 2>&1 </dev/null) ||
  e2e_fault "a damaged code is not called damaged"
[ -z "$(ls -A games)" ] || e2e_fault "a refused start wrote $(ls -A games)"

# ---- a code played twice: the record set the first time is kept and shown the second ----
for round in 1 2; do
  e2e_start -d games -c '"$GAME" --mute --code '"$cross" "$bin"
  (
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_keys Enter
    e2e_wait_for "MOVE?"
    e2e_expect_row 1 "$(printf '%19s%-30s%s\xe2\x96\x88' '' Cross 'ACTIVE COLOURS: ')"
    if [ $round = 1 ]; then
      e2e_type agm
      e2e_wait_for "Please Enter your name, oh brave one:"
      e2e_type Ann
      e2e_keys Enter
    else
      e2e_wait_for "Best Score: 3"
      e2e_wait_for "Champion: Ann"
      e2e_type z
    fi
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    e2e_quit
  ) || e2e_fault "the code, round $round"
  boards=$(cd games && ls ./*.brd)
  [ "$(echo "$boards" | wc -l)" = 1 ] || e2e_fault "round $round: the boards are $boards"
  grep -q 'Ann' games/*.brd || e2e_fault "round $round: the record is not in $boards"
done

# ---- the board of a day, won: its title, its file, and the line left on the shell ----
e2e_start -d games -c '"$GAME" --mute --day 2026-12-21' "$bin"
(
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "Board of the day 2026-12-21"
  e2e_wait_for "MOVE?"
  [ -f games/D261221.brd ] || e2e_fail "the day's board is not kept as D261221.brd"
  # A Monday's board has one colour: pressing its own moves again switches it off.
  moves=$(sed -n '2s/^..\([A-Y]*\) .*/\1/p' games/D261221.brd)
  [ -n "$moves" ] || e2e_fail "no moves in the day's board"
  e2e_type "$(echo "$moves" | tr 'A-Y' 'a-y')"
  e2e_wait_for "Please Enter your name, oh brave one:"
  e2e_type Bea
  e2e_keys Enter
  e2e_wait_for "Press ENTER to continue . . ."
  e2e_keys Enter
  e2e_wait_for "Please enter a choice:"
  e2e_quit
  line=$(e2e_screen | grep '^QUENDARIUM 2026-12-21: ')
  echo "$line" | grep -Eq "^QUENDARIUM 2026-12-21: ${#moves} presses? \(fewest [0-9]+\)$" ||
    e2e_fail "the shell was told '$line'"
) || e2e_fault "the board of the day"

[ "$E2E_FAULTS" = 0 ]
