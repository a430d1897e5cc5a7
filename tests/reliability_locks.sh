#!/usr/bin/env bash
# Saves wait their turn. Two copies of the game in one directory save the same file at once: the
# first is held for a second (by strace) at the call that makes its new version visible, the
# rename of a save through a temporary file or the write of a record into the board, while the
# second, another player, saves the same file. The second must wait for the save lock, re-read
# what the first saved and keep it: both changes of the settings stay, both entries of the top
# ten, and the better record, the other player told that it stands. Two copies starting in one
# new folder take their turns too: the settings file one of them makes keeps the other's change,
# and a board the other saves under a sample's name stays.
#   tests/reliability_locks.sh SAVE_DRIVER
set -uo pipefail
driver=$(realpath "$1")
command -v strace >/dev/null || { echo "strace is needed (scripts/deps.sh test)"; exit 1; }
command -v flock >/dev/null || { echo "flock is needed (util-linux)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quendarium-locks.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
crlf() { printf '%s\r\n' "$@"; }

# kind, the call that makes the first copy's save visible, the file saved, and "named" where the
# call to hold is the last of its name that names that file, "first" where it is the first
# of its name
cases=(
  "settings rename vornix.cfg"
  "highscores1 rename highsco1.sav"
  "record write x.brd"
  # A first start that found no settings file: held as it takes the lock to make one, while the
  # other copy makes the file and saves a change in the editor.
  "firstsettings flock vornix.cfg first"
  # A first start's sample boards: held where it looks at what stands under the last sample's
  # name, before it writes the board.
  "samples newfstatat 6goblet.brd named"
)

for entry in "${cases[@]}"; do
  read -r kind call file which <<<"$entry"
  rm -rf "$work/run" && mkdir "$work/run" && (cd "$work/run" && "$driver" prepare "$kind")
  # Which of the first copy's calls of that name is the save's last (the save lies between two
  # getppid() calls): the one that shows the new version.
  (cd "$work/run" && strace -qq -o "$work/trace" "$driver" save "$kind" >/dev/null)
  nth=$(awk -v call="$call" -v file="\"$file\"" -v which="${which:-}" '
    { name = $0; sub(/\(.*/, "", name); if (name == call) seen++ }
    name == "getppid" { inside = !inside }
    inside && name == call && (which != "named" || index($0, file)) && !(which == "first" && last) { last = seen }
    END { if (last) print last }' "$work/trace")
  [ -n "$nth" ] || { fail "$kind: the save makes no $call"; continue; }

  rm -rf "$work/run" && mkdir "$work/run" && (cd "$work/run" && "$driver" prepare "$kind")
  (cd "$work/run" && exec strace -qq -o /dev/null -e trace="$call" \
    -e inject="$call:delay_enter=1000000:when=$nth" "$driver" save "$kind" >"$work/first") &
  first=$!
  # The second starts once the first holds the lock (or, a save that takes none, a quarter of a
  # second on), and the first has had time to re-read the file.
  for _ in $(seq 25); do
    flock -n -E 99 "$work/run" true; [ $? -eq 99 ] && break
    sleep 0.01
  done
  sleep 0.1
  kill -0 $first 2>/dev/null || fail "$kind: the first copy was not held at its $call"
  (cd "$work/run" && "$driver" save "$kind" other >"$work/second") || fail "$kind: the second copy failed"
  wait $first || fail "$kind: the first copy failed"
  second=$(tr -s ' ' <"$work/second")
  case $kind in
    settings)
      [ "$(cat "$work/run/vornix.cfg")" = "$(crlf 9 12 14 2 1 9 5)" ] ||
        fail "settings: both changes should stay (two colours, nine extra moves): $(tr '\r\n' ' ' <"$work/run/vornix.cfg")" ;;
    highscores1)
      grep -q '^Driver' "$work/run/highsco1.sav" && grep -q '^Other' "$work/run/highsco1.sav" ||
        fail "highscores1: both entries should stay: $(tr '\r\n' ' ' <"$work/run/highsco1.sav")" ;;
    record)
      [ "$(cat "$work/run/x.brd")" = "$(printf 'Cross\r\n11AGM 3    Driver              ')" ] ||
        fail "record: the better record should stay: $(tr '\r\n' ' ' <"$work/run/x.brd")"
      grep -q "Meanwhile Driver solved it in 3 moves: that record stands." <<<"$second" ||
        fail "record: the other player should be told the record stands: $second" ;;
    firstsettings)
      [ "$(cat "$work/run/vornix.cfg")" = "$(crlf 9 12 14 1 1 9 5)" ] ||
        fail "firstsettings: the other player's nine extra moves should stay: $(tr '\r\n' ' ' <"$work/run/vornix.cfg")" ;;
    samples)
      [ "$(head -c 4 "$work/run/6goblet.brd")" = "Mine" ] ||
        fail "samples: the other player's design should stand under its name: $(tr '\r\n' ' ' <"$work/run/6goblet.brd")"
      [ "$(ls "$work/run" | grep -c '\.brd$')" -eq 6 ] || fail "samples: six boards should stand: $(ls "$work/run")" ;;
  esac
  echo "$kind: a second save while the first is held at its $call: done"
done

[ $failures -eq 0 ] && echo "every save waited its turn" || echo "$failures failure(s)"
[ $failures -eq 0 ]
