#!/usr/bin/env bash
# No terminal, no game: started with standard input from /dev/null, with standard output into a
# pipe, or with a terminal type nobody knows, the game ends within a second with status 2, one
# line on standard error and not one escape byte written. Arguments: the game binary and the
# source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
root=$(realpath "$2")

# name, how the game is started (standard error goes to $E2E_ROOT/stderr; standard output to the
# pane or the pipe)
cases=(stdin-null stdout-pipe unknown-term empty-term)
start_case() {
  case $1 in
    stdin-null) e2e_start -2 -d "$E2E_FRESH" -c '"$GAME" </dev/null' "$bin" ;;
    stdout-pipe) e2e_start -2 -d "$E2E_FRESH" -c '"$GAME" | cat' "$bin" ;;
    unknown-term) e2e_start -2 -d "$E2E_FRESH" -t no-such-terminal-1234 "$bin" ;;
    empty-term) e2e_start -2 -d "$E2E_FRESH" -t '' "$bin" ;;
  esac
}
for name in "${cases[@]}"; do
  e2e_fresh_dir "$root/data/rules.txt"
  start_case "$name"
  status=$(e2e_wait_exit 5) || { e2e_fault "$name: the game never ended"; continue; }
  ms=$(e2e_elapsed_ms)
  err="$E2E_ROOT/stderr"
  lines=$(wc -l <"$err")
  [ "$status" = 2 ] || e2e_fault "$name: status $status, not 2"
  [ "$ms" -lt 1000 ] || e2e_fault "$name: took $ms ms"
  [ "$lines" = 1 ] || e2e_fault "$name: $lines lines on stderr: $(cat "$err")"
  ! grep -q $'\x1b' "$E2E_ROOT/output" 2>/dev/null || e2e_fault "$name: an escape byte was written to the terminal"
  ! grep -q $'\x1b' "$err" || e2e_fault "$name: an escape byte on stderr"
  [ "$name" != unknown-term ] || grep -q "no-such-terminal-1234" "$err" ||
    e2e_fault "$name: the message does not name the terminal type"
  [ -z "$(ls -A "$E2E_FRESH" | grep -v -x rules.txt)" ] || e2e_fault "$name: the game wrote files: $(ls -A "$E2E_FRESH")"
  echo "$name: status $status in $ms ms, stderr: $(cat "$err")"
done
echo "no terminal: ${#cases[@]} cases, $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
