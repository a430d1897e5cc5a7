#!/usr/bin/env bash
# Every signal whose default action ends a process, sent to the game at its menu: each gives the
# terminal back (out of the alternate screen, cursor shown, keypad normal, icanon echo icrnl)
# and ends the game with status 128 + the signal, the real-time signals too. PIPE and XFSZ are
# the exceptions: they only say a write failed, so the game ignores them and goes on. Then the
# real case of XFSZ: under `ulimit -f 0` a save of the settings fails, the player is told, and
# the game goes on with the terminal intact.
# Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
root=$(realpath "$2")

ending="HUP INT QUIT ILL TRAP ABRT BUS FPE USR1 SEGV USR2 ALRM TERM STKFLT XCPU VTALRM PROF IO PWR SYS"
for n in $(seq "$(kill -l RTMIN)" "$(kill -l RTMAX)"); do ending+=" $n"; done
ignored="PIPE XFSZ"

# A sanitizer build leaves SEGV, BUS and FPE sent from outside to the default, as a plain build
# does, instead of reporting them as its own.
sanitizer="ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:handle_sigbus=0:handle_sigfpe=0"

# Starts the game (no core file from the signals that would write one), after the shell
# commands $1.
start() {
  e2e_fresh_dir "$root/data/rules.txt"
  e2e_start -d "$E2E_FRESH" -e "$sanitizer" -c "sh -c 'ulimit -c 0; $1 exec \"\$GAME\"'" "$bin"
}

runs=0
for signal in $ending $ignored; do
  runs=$((runs + 1))
  if [ "$signal" -eq "$signal" ] 2>/dev/null; then number=$signal; else number=$(kill -l "$signal"); fi
  name=$(kill -l "$number")
  start ""
  if ! (e2e_goto menu 20); then
    e2e_fault "SIG$name: could not reach the menu"
    continue
  fi
  kill -"$number" "$(e2e_pid)"
  case " $ignored " in
    *" $signal "*)
      # Ignored: the game still answers, and a TERM still ends it as it should.
      e2e_type 6
      (e2e_wait_for "THE PUZZLE") || e2e_fault "SIG$name: the game did not go on"
      e2e_signal TERM
      number=$(kill -l TERM) ;;
  esac
  status=$(e2e_wait_exit) || status=none
  [ "$status" = $((128 + number)) ] ||
    e2e_fault "SIG$name: status $status, not $((128 + number))"
  (e2e_expect_restored) || e2e_fault "SIG$name: the terminal is not restored"
done

# A file size limit of 0: the settings cannot be saved. The editor says so, the game goes on.
start "ulimit -f 0;"
e2e_goto settings 20
for i in 1 2 3 4 5 6; do e2e_keys Enter; sleep 0.2; done
(e2e_wait_for "The settings file cannot be written.") || e2e_fault "ulimit -f 0: no message of the failed save"
e2e_keys Enter
(e2e_wait_for "Please enter a choice:") || e2e_fault "ulimit -f 0: the game did not go on to the menu"
e2e_keys C-c
status=$(e2e_wait_exit) || status=none
[ "$status" = 130 ] || e2e_fault "ulimit -f 0: Ctrl-C ended the game with status $status, not 130"
(e2e_expect_restored) || e2e_fault "ulimit -f 0: the terminal is not restored"
[ -e "$E2E_DIR/vornix.cfg" ] && [ -s "$E2E_DIR/vornix.cfg" ] && e2e_fault "ulimit -f 0: a settings file was written"
ls -a "$E2E_DIR" | grep -q '^\.vornix' && e2e_fault "ulimit -f 0: a temporary file was left: $(ls -a "$E2E_DIR")"

echo "every ending signal: $runs signals at the menu and a save under ulimit -f 0, $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
