#!/usr/bin/env bash
# A sound device that worked and then cannot be written to again (ALSA's file plugin, as the
# ALSA_CONFIG_PATH below sets it up, with the folder of its file gone): the speaker backs off
# between tries instead of trying without a pause. Over
# 10 s of play with a click every half second the game uses little CPU, the clicks and the
# screen keep coming, and once the folder is back the speaker opens its device again and the
# file fills with samples. Arguments: the game binary and the source folder.
set -u
. "$(dirname "$0")/lib.sh"
bin=$(realpath "$1")
grep -qa libasound.so.2 "$bin" || { echo "audio device lost: built without sound, not run"; exit 0; }

audio=$(mktemp -d)
E2E_ROOTS+=("$audio")
mkdir "$audio/sound"
# The machine's default sound device: the samples into a file, at the pace the game writes them.
cat >"$audio/alsa.conf" <<EOF
pcm.default { type file slave.pcm { type null } file "$audio/sound/samples.raw" format raw }
EOF
e2e_start -2 -e ALSA_CONFIG_PATH="$audio/alsa.conf" "$bin"
e2e_goto move
pid=$(e2e_pid)
[ -s "$audio/sound/samples.raw" ] || e2e_fail "the speaker wrote no samples"
# Two seconds of silence close the device; then its folder goes.
sleep 3
rm -rf "$audio/sound"

ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
letters=(a b c d e f g h i j k l m n o p q r s t)
before=$(ticks)
for letter in "${letters[@]}"; do
  e2e_type "$letter"
  sleep 0.5
done
after=$(ticks)
used=$(( (after - before) * 1000 / $(getconf CLK_TCK) ))
echo "CPU over 10 s with the device gone, 20 clicks: $used ms"
[ "$used" -le 300 ] || e2e_fault "the game used $used ms of CPU in 10 s with the device gone"
e2e_wait_for "LAST MOVE:  T" 5

# The folder is back: within the longest back-off the next clicks open the device again.
mkdir -p "$audio/sound"
for i in $(seq 1 20); do
  [ -s "$audio/sound/samples.raw" ] && break
  e2e_type y
  sleep 0.5
done
[ -s "$audio/sound/samples.raw" ] || e2e_fault "the speaker did not open its device again"
e2e_keys C-c
status=$(e2e_wait_exit)
[ "$status" = 130 ] || e2e_fault "Ctrl-C ended the game with status $status, not 130"
(e2e_expect_restored) || e2e_fault "the terminal is not restored"
[ -s "$E2E_ROOT/stderr" ] && e2e_fault "standard error: $(cat "$E2E_ROOT/stderr")"
echo "audio device lost: $E2E_FAULTS failure(s)"
[ "$E2E_FAULTS" -eq 0 ]
