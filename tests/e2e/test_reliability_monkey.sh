#!/usr/bin/env bash
# The monkey at a real terminal: the game binary in tmux gets a few thousand seeded random keys
# (menu digits, letters, Enter, Backspace, Escape, space, z, printable and control codes, with
# Ctrl-C, Ctrl-Z and Ctrl-\ left out as they are signals), started again whenever it quits.
# It must never crash (every end is status 0 from the menu), leave the terminal restored each
# time, and leave only the game's own files, each well-formed.
# Arguments: the game binary and the source folder; QUENDARIUM_TMUX_MONKEY_KEYS (default 3000)
# and QUENDARIUM_TMUX_MONKEY_SEED (default 1).
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
root=$(realpath "$2")
checker="$(dirname "$bin")/reliability_save_driver"
total=${QUENDARIUM_TMUX_MONKEY_KEYS:-3000}
RANDOM=${QUENDARIUM_TMUX_MONKEY_SEED:-1}

e2e_fresh_dir "$root/data/rules.txt"
printf 'Cross\r\n11AGM 100\r\n\r\n' >"$E2E_FRESH/a.brd"
e2e_start -d "$E2E_FRESH" "$bin"
starts=1 sent=0
while [ $sent -lt $total ]; do
  if [ -f "$E2E_ROOT/status" ]; then
    status=$(cat "$E2E_ROOT/status")
    [ "$status" = 0 ] || { e2e_fault "after $sent keys the game ended with status $status"; break; }
    (e2e_expect_restored) || e2e_fault "after $sent keys the game left the terminal unrestored"
    e2e_start -d "$E2E_FRESH" "$bin"
    starts=$((starts + 1))
  fi
  batch=()
  for _ in $(seq 1 20); do
    roll=$((RANDOM % 100))
    if [ $roll -lt 16 ]; then batch+=(Enter)
    elif [ $roll -lt 34 ]; then batch+=("$((RANDOM % 9))")
    elif [ $roll -lt 54 ]; then batch+=("$(printf "\\x$(printf %x $((97 + RANDOM % 25)))")")
    elif [ $roll -lt 58 ]; then batch+=(z)
    elif [ $roll -lt 62 ]; then batch+=(y n)
    elif [ $roll -lt 67 ]; then batch+=(BSpace)
    elif [ $roll -lt 70 ]; then batch+=(Escape)
    elif [ $roll -lt 73 ]; then batch+=(Space)
    elif [ $roll -lt 90 ]; then
      code=$((33 + RANDOM % 94))
      [ $code = 59 ] && code=58  # a lone ";" ends a tmux command
      batch+=("$(printf "\\x$(printf %x $code)")")
    else
      code=$((RANDOM % 32))
      case $code in 3|26|28) code=1 ;; esac
      batch+=("C-$(printf "\\x$(printf %x $((code + 64)))" | tr 'A-Z' 'a-z')")
    fi
  done
  for key in "${batch[@]}"; do
    if [ "$key" = Escape ]; then sleep 0.05; e2e_keys Escape; sleep 0.05
    else e2e_keys -- "$key" 2>/dev/null; fi
  done
  sent=$((sent + ${#batch[@]}))
  sleep 0.02
done
sleep 1
[ -f "$E2E_ROOT/status" ] && [ "$(cat "$E2E_ROOT/status")" != 0 ] && e2e_fault "the game ended with status $(cat "$E2E_ROOT/status")"
files=$(cd "$E2E_FRESH" && "$checker" check) || e2e_fault "files left malformed: $files"
echo "tmux monkey: $sent keys, $starts starts, $(ls "$E2E_FRESH" | wc -l) files checked, $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
