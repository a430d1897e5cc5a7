#!/usr/bin/env bash
# The monkey at a real terminal: the game binary in tmux gets a few thousand seeded random keys
# (menu digits, letters, Enter, Backspace, Escape, space, z, printable and control codes, with
# Ctrl-C, Ctrl-Z and Ctrl-\ left out as they are signals), started again whenever it quits.
# It must never crash (every end is status 1 from the menu), leave the terminal restored each
# time, and leave only the game's own files, each well-formed.
# Arguments: the game binary and the source folder; QUENDARIUM_TMUX_MONKEY_KEYS (default 3000)
# and QUENDARIUM_TMUX_MONKEY_SEED (default 1).
set -u
bin=$(realpath "$1")
root=$(realpath "$2")
source "$root/tests/reliability_tmux.sh"
checker="$(dirname "$bin")/reliability_save_driver"
total=${QUENDARIUM_TMUX_MONKEY_KEYS:-3000}
RANDOM=${QUENDARIUM_TMUX_MONKEY_SEED:-1}

fresh_dir
printf 'Cross\r\n11AGM 100\r\n\r\n' >"$work/run/a.brd"
start_game
starts=1 sent=0
while [ $sent -lt $total ]; do
  if [ -f "$work/status" ]; then
    status=$(cat "$work/status")
    [ "$status" = 1 ] || { fail "after $sent keys the game ended with status $status"; break; }
    faults=$(terminal_faults)
    [ -z "$faults" ] || fail "after $sent keys the game left the terminal:$faults"
    start_game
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
    if [ "$key" = Escape ]; then sleep 0.05; tmx send-keys -t game Escape; sleep 0.05
    else tmx send-keys -t game -- "$key" 2>/dev/null; fi
  done
  sent=$((sent + ${#batch[@]}))
  sleep 0.02
done
sleep 1
[ -f "$work/status" ] && [ "$(cat "$work/status")" != 1 ] && fail "the game ended with status $(cat "$work/status")"
files=$(cd "$work/run" && "$checker" check) || fail "files left malformed: $files"
echo "tmux monkey: $sent keys, $starts starts, $(ls "$work/run" | wc -l) files checked, $failures failure(s)"
[ $failures -eq 0 ]
