#!/usr/bin/env bash
# No terminal, no game: started with standard input from /dev/null, with standard output into a
# pipe, or with a terminal type nobody knows, the game ends within a second with status 2, one
# line on standard error and not one escape byte written. Arguments: the game binary and the
# source folder.
set -u
bin=$(realpath "$1")
root=$(realpath "$2")
source "$root/tests/reliability_tmux.sh"

# name, how the game is started (inside the pane's shell; stdout goes to the pane or the pipe)
cases=(
  "stdin-null|\"$bin\" </dev/null 2>\"$work/err\""
  "stdout-pipe|\"$bin\" 2>\"$work/err\" | cat"
  "unknown-term|TERM=no-such-terminal-1234 \"$bin\" 2>\"$work/err\""
  "empty-term|TERM= \"$bin\" 2>\"$work/err\""
)
for entry in "${cases[@]}"; do
  name=${entry%%|*} command=${entry#*|}
  fresh_dir
  new_server
  rm -f "$work/raw" "$work/err" "$work/result"
  cat >"$work/case.sh" <<CASE
sleep 0.3
start=\$(date +%s%N)
$command
status=\${PIPESTATUS[0]}
echo "\$status \$(( (\$(date +%s%N) - start) / 1000000 ))" >"$work/result"
sleep 60
CASE
  tmx -f /dev/null new-session -d -x 80 -y 25 -s game -c "$work/run" "bash '$work/case.sh'" \; \
    set -g status off \; pipe-pane -o -t game "cat >> '$work/raw'"
  for _ in $(seq 1 50); do [ -s "$work/result" ] && break; sleep 0.1; done
  read -r status ms <"$work/result" 2>/dev/null || { fail "$name: the game never ended"; continue; }
  lines=$(wc -l <"$work/err")
  [ "$status" = 2 ] || fail "$name: status $status, not 2"
  [ "$ms" -lt 1000 ] || fail "$name: took $ms ms"
  [ "$lines" = 1 ] || fail "$name: $lines lines on stderr: $(cat "$work/err")"
  ! grep -q $'\x1b' "$work/raw" 2>/dev/null || fail "$name: an escape byte was written to the terminal"
  ! grep -q $'\x1b' "$work/err" || fail "$name: an escape byte on stderr"
  [ -z "$(ls -A "$work/run" | grep -v -x rules.txt)" ] || fail "$name: the game wrote files: $(ls -A "$work/run")"
  echo "$name: status $status in $ms ms, stderr: $(cat "$work/err")"
done
echo "no terminal: ${#cases[@]} cases, $failures failure(s)"
[ $failures -eq 0 ]
