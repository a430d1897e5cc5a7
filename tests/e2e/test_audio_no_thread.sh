#!/usr/bin/env bash
# With too little address space for the speaker's thread (ulimit -v 30000), the game goes on
# silently: the title, the cue after Enter, the menu, a board and its click, and the end by
# Ctrl-C with status 130 and the terminal given back; nothing on standard error.
# Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
# AddressSanitizer reserves terabytes of address space at start: no such build runs under the limit.
if grep -qa __asan_init "$bin"; then
  echo "no audio thread: not run on a sanitizer build"
  exit 0
fi

e2e_start -2 -c "sh -c 'ulimit -v 30000; exec \"\$GAME\"'" "$bin"
e2e_goto move
e2e_type a
e2e_wait_for "LAST MOVE:  A"
e2e_keys C-c
status=$(e2e_wait_exit)
[ "$status" = 130 ] || e2e_fail "Ctrl-C ended the game with status $status, not 130"
e2e_expect_restored
[ -s "$E2E_ROOT/stderr" ] && e2e_fail "standard error: $(cat "$E2E_ROOT/stderr")"
echo "no audio thread: ok"
