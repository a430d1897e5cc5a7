#!/usr/bin/env bash
# Saves are never torn. For every save of the game (the settings, each high-score table, a new
# board over an old one, a record written into a board) the save is run under strace once to
# list its system calls, then once per system call, killed (SIGKILL) just as that call begins:
# afterwards the file must be byte for byte the old version or the new one. Then once per system
# call with an ending signal the game takes: the file is old or new and no temporary file of the
# save is left. Then every write of
# the save fails with ENOSPC, and with EIO: the old file stays intact, the game goes on to its
# next screen, and the player is told where the game has a message for it.
#   tests/reliability_saves.sh SAVE_DRIVER
set -uo pipefail
driver=$(realpath "$1")
command -v strace >/dev/null || { echo "strace is needed (scripts/deps.sh test)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quendarium-saves.XXXXXX")
trap 'rm -rf "$work"' EXIT
# A sanitizer build runs too, but LeakSanitizer cannot work under ptrace.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# kind, the file it saves, the message the player must see when the save fails ("" for none)
saves=(
  "settings vornix.cfg cannot be written"
  "highscores1 highsco1.sav"
  "highscores2 highsco2.sav"
  "highscores3 highsco3.sav"
  "newboard x.brd not saved"
  "record x.brd could not be written"
)

fresh() {  # a directory holding the old version of the file
  rm -rf "$work/run" && mkdir "$work/run" && (cd "$work/run" && "$driver" prepare "$1")
}

for entry in "${saves[@]}"; do
  read -r kind file message <<<"$entry"
  fresh "$kind"
  old=$(cd "$work/run" && base64 -w0 "$file")
  (cd "$work/run" && "$driver" save "$kind" >/dev/null) || { fail "$kind: the save itself failed"; continue; }
  new=$(cd "$work/run" && base64 -w0 "$file")
  [ "$old" != "$new" ] || { fail "$kind: the save changed nothing"; continue; }

  # The system calls of the save: those between the two getppid() marks, each named with its
  # count among the calls of that name since the start.
  fresh "$kind"
  (cd "$work/run" && strace -qq -o "$work/trace" "$driver" save "$kind" >/dev/null)
  mapfile -t calls < <(awk '
    { name = $0; sub(/\(.*/, "", name); if (name !~ /^[a-z_0-9]+$/) next; seen[name]++ }
    name == "getppid" { inside = !inside; next }
    # Naming a new file draws random bits, and now and then draws again: only the first draw
    # happens in every run, so only it is a kill point.
    inside && name == "getrandom" && seen[name] > 1 { next }
    inside { print name ":" seen[name] }' "$work/trace")
  [ ${#calls[@]} -gt 0 ] || { fail "$kind: no system calls found in the save"; continue; }

  kept_old=0 kept_new=0 torn=0
  for call in "${calls[@]}"; do
    name=${call%%:*} nth=${call##*:}
    fresh "$kind"
    # (in a subshell of its own, so that the shell's "Killed" notice goes nowhere)
    status=$(exec 2>/dev/null; cd "$work/run" && strace -qq -o /dev/null -e trace="$name" \
      -e inject="$name:signal=KILL:when=$nth" "$driver" save "$kind" >/dev/null; echo $?)
    [ $status -eq 137 ] || fail "$kind: killed at $name #$nth, the status was $status, not 137"
    now=$(cd "$work/run" && base64 -w0 "$file" 2>/dev/null)
    if [ "$now" = "$old" ]; then kept_old=$((kept_old + 1))
    elif [ "$now" = "$new" ]; then kept_new=$((kept_new + 1))
    else torn=$((torn + 1)); fail "$kind: killed at $name #$nth, $file is torn: $(cd "$work/run" && od -c "$file" | head -3)"
    fi
  done
  echo "$kind: killed at each of ${#calls[@]} system calls: $kept_old old, $kept_new new, $torn torn"

  # An ending signal the game takes (INT, TERM and HUP in turn) at each system call: the save's
  # temporary file goes with the game.
  signals=(INT TERM HUP)
  signalled=0 i=0
  for call in "${calls[@]}"; do
    name=${call%%:*} nth=${call##*:} sig=${signals[$((i++ % 3))]}
    fresh "$kind"
    status=$(exec 2>/dev/null; cd "$work/run" && strace -qq -o /dev/null -e trace="$name" \
      -e inject="$name:signal=$sig:when=$nth" "$driver" save "$kind" >/dev/null; echo $?)
    expected=$((128 + $(kill -l "$sig")))
    [ "$status" -eq "$expected" ] || fail "$kind: SIG$sig at $name #$nth, the status was $status, not $expected"
    now=$(cd "$work/run" && base64 -w0 "$file" 2>/dev/null)
    [ "$now" = "$old" ] || [ "$now" = "$new" ] || fail "$kind: SIG$sig at $name #$nth, $file is torn"
    leftover=$(cd "$work/run" && ls -A | grep -v -x "$file")
    if [ -n "$leftover" ]; then fail "$kind: SIG$sig at $name #$nth left $leftover behind"; else signalled=$((signalled + 1)); fi
  done
  echo "$kind: SIGINT, SIGTERM, SIGHUP in turn at each of ${#calls[@]} system calls: $signalled left nothing behind"

  # Every write of the save fails.
  writes=$(printf '%s\n' "${calls[@]}" | grep -c '^write:')
  first=$(printf '%s\n' "${calls[@]}" | grep '^write:' | head -1 | cut -d: -f2)
  last=$(printf '%s\n' "${calls[@]}" | grep '^write:' | tail -1 | cut -d: -f2)
  [ "$writes" -gt 0 ] || { fail "$kind: the save has no write"; continue; }
  for errno in ENOSPC EIO; do
    fresh "$kind"
    shown=$(cd "$work/run" && strace -qq -o /dev/null -e trace=write -e inject="write:error=$errno:when=$first..$last" \
      "$driver" save "$kind" 2>&1)
    status=$?
    now=$(cd "$work/run" && base64 -w0 "$file")
    [ $status -eq 0 ] || fail "$kind: with $errno on write the game did not go on (status $status)"
    [ "$now" = "$old" ] || fail "$kind: with $errno on write the old $file was not kept"
    if [ -n "$message" ] && ! grep -q "$message" <<<"$shown"; then
      fail "$kind: with $errno on write the player was not told (\"$message\" missing): $shown"
    fi
    leftover=$(cd "$work/run" && ls -A | grep -v -x "$file")
    [ -z "$leftover" ] || fail "$kind: with $errno on write a file was left behind: $leftover"
  done
  echo "$kind: $writes write(s) failed with ENOSPC, then EIO: old file kept, the game went on${message:+, the player told}"
done

[ $failures -eq 0 ] && echo "every save: never torn" || echo "$failures failure(s)"
[ $failures -eq 0 ]
