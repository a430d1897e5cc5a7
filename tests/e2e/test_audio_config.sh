#!/usr/bin/env bash
# ALSA's configuration as the player's environment and home name it, read only where it is made
# of regular files of a sane size: with ALSA_CONFIG_PATH=/dev/zero, a ~/.asoundrc that links to
# /dev/zero, or a configuration of 64 MiB, the speaker's thread grows no larger than it does with
# the machine's own configuration while the game plays tones (a board's clicks), and the game
# goes on silently: nothing on standard error, Ctrl-C ends it with
# status 130 and the terminal given back. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")

# The game's peak memory (VmHWM, KiB) after a board's clicks for a second and a half.
peak_after_clicks() {
  e2e_goto move
  local i
  for i in 1 2 3 4 5 6; do
    e2e_type a
    sleep 0.25
  done
  e2e_wait_for "LAST MOVE:  A"
  awk '/^VmHWM:/ { print $2 }' "/proc/$(e2e_pid)/status"
}

finish() {
  e2e_keys C-c
  local status
  status=$(e2e_wait_exit)
  [ "$status" = 130 ] || e2e_fail "$1: Ctrl-C ended the game with status $status, not 130"
  e2e_expect_restored
  [ -s "$E2E_ROOT/stderr" ] && e2e_fail "$1: standard error: $(cat "$E2E_ROOT/stderr")"
  return 0
}

e2e_start -2 -c '"$GAME"' "$bin"
normal=$(peak_after_clicks)
finish "the machine's configuration"
echo "the machine's configuration: peak $normal KiB"

home=$(mktemp -d)
E2E_ROOTS+=("$home")
ln -s /dev/zero "$home/.asoundrc"
truncate -s 64M "$home/big.conf"
mkdir -p "$home/xdg/alsa"
ln -s /dev/zero "$home/xdg/alsa/asoundrc"
for case in "ALSA_CONFIG_PATH=/dev/zero" "HOME=$home" "ALSA_CONFIG_PATH=$home/big.conf" \
            "ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:/dev/zero" "XDG_CONFIG_HOME=$home/xdg"; do
  e2e_start -2 -e "$case" -c '"$GAME"' "$bin"
  peak=$(peak_after_clicks)
  echo "$case: peak $peak KiB"
  [ $((peak - normal)) -le 8192 ] ||
    e2e_fault "$case: the game grew to $peak KiB, against $normal KiB with the machine's configuration"
  finish "$case"
done
[ "$E2E_FAULTS" = 0 ] || exit 1
echo "PASS: ALSA's configuration read only where it is sane"
