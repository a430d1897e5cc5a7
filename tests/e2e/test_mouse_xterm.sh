#!/usr/bin/env bash
# The mouse in a real xterm on a virtual X display (Xvfb), clicked with the X test extension
# (xdotool): the xterm itself makes the reports the game asked for. A click goes on from the
# title, chooses the designer on the menu, and presses three lights; a right click and the wheel
# on a fourth press nothing. The board file the designer writes holds exactly the presses clicked.
# Then clicks on the Enter prompt, on "0 - Quit to DOS" and on the farewell end the game.
# Needs Xvfb, xterm and xdotool (scripts/deps.sh test); without them it says so and passes.
# Arguments: the game binary and the source folder.
set -u
bin=$(realpath "$1")
for tool in Xvfb xterm xdotool python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/deps.sh test)"; exit 0; }
done

work=$(mktemp -d)
xvfb_pid= xterm_pid=
cleanup() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "---- the game's output, its text ----" >&2
  tr -c '[:print:]\n' ' ' <"$work/output" | tr -s ' ' | tail -c 600 >&2
  echo "---- what the xterm sent, its first bytes ----" >&2
  od -c "$work/output.in" 2>/dev/null | head -8 >&2
  echo >&2
  exit 1
}

# Runs the game in a pseudo-terminal of the xterm's size and passes the bytes both ways
# untouched, a copy of the game's output in $work/output and of what the xterm sent in
# $work/output.in; writes the window's id first and the game's exit status last.
cat >"$work/relay.py" <<'EOF'
import fcntl, os, pty, select, sys, termios, tty

output, status, command = sys.argv[1], sys.argv[2], sys.argv[3:]
with open(status + ".window", "w") as f:
    f.write(os.environ.get("WINDOWID", ""))
size = fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8)
pid, master = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, size)
    os.execv(command[0], command)
tty.setraw(0)
log = open(output, "ab", buffering=0)
sent = open(output + ".in", "ab", buffering=0)
while True:
    ready = select.select([master, 0], [], [])[0]
    if 0 in ready:
        typed = os.read(0, 4096)
        sent.write(typed)
        os.write(master, typed)
    if master in ready:
        try:
            data = os.read(master, 65536)
        except OSError:
            break
        if not data:
            break
        os.write(1, data)
        log.write(data)
_, code = os.waitpid(pid, 0)
with open(status, "w") as f:
    f.write(str(os.waitstatus_to_exitcode(code)))
EOF

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")

# The game keeps its files in its directory: the current one, or under XDG_DATA_HOME where the
# game has a per-user directory.
mkdir -p "$work/game" "$work/data"
: >"$work/output"
(cd "$work/game" && XDG_DATA_HOME="$work/data" LANG=C.UTF-8 LC_ALL=C.UTF-8 exec xterm \
  -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 13 -bw 0 +sb -tn xterm-256color -u8 \
  -xrm 'XTerm*internalBorder: 0' \
  -e python3 "$work/relay.py" "$work/output" "$work/status" "$bin") 2>"$work/xterm.log" &
xterm_pid=$!

# Waits until the game has sent TEXT since the last mark.
mark=0
wait_for() {
  local i
  for i in $(seq 1 200); do
    tail -c +$((mark + 1)) "$work/output" | grep -aqF -- "$1" && { mark=$(stat -c %s "$work/output"); return 0; }
    sleep 0.05
  done
  fail "never saw: $1"
}

wait_for "to continue . . ."
window=$(cat "$work/status.window")
[ -n "$window" ] || fail "the xterm gave no window id"
eval "$(xdotool getwindowgeometry --shell "$window")"
cell_w=$((WIDTH / 80)) cell_h=$((HEIGHT / 25))
# A click of button $3 (1 the left, 3 the right, 4 the wheel) in the middle of cell ($1, $2).
click() {
  xdotool mousemove $((X + ($1 - 1) * cell_w + cell_w / 2)) $((Y + ($2 - 1) * cell_h + cell_h / 2))
  xdotool click "${3:-1}"
}

click 40 12
wait_for "Please enter a choice:"
click 12 8  # "3 - Board Generator - normal version"
wait_for "filename of your board:"
xdotool type --delay 20 "Mouse"
xdotool key Return
wait_for "title of your board:"
xdotool type --delay 20 "Mouse"
xdotool key Return
wait_for "MOVE?"
click 26 8   # A, its letter
wait_for "A"
click 37 12  # M, its left block
wait_for "M"
click 33 10 3  # G: the right button, the wheel both ways, a middle click
click 33 10 4
click 33 10 5
click 33 10 2
click 51 16  # Y, its right block
wait_for "Y"
xdotool type z
wait_for "to continue . . ."
file=$(find "$work/game" "$work/data" -name Mouse.brd | head -1)
[ -n "$file" ] || fail "the designer wrote no Mouse.brd"
want=$(printf 'Mouse\r\n11AMY 100\r\n\r\n' | od -An -tx1)
got=$(od -An -tx1 <"$file")
[ "$got" = "$want" ] || fail "Mouse.brd holds$(echo $got), not$(echo $want)"
click 70 25
wait_for "Please enter a choice:"
click 8 20  # "0 - Quit to DOS"
wait_for "Thank you for playing."
click 1 1
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.05; done
[ -s "$work/status" ] || fail "the game did not end"
status=$(cat "$work/status")
[ "$status" = 0 ] || fail "quitting by clicks ended with status $status, not 0"
# The game's last bytes switch the reports off again (xterm's SGR mode and mode 1000).
tail -c 200 "$work/output" | grep -aqF $'\033[?1006;1000l' || fail "the reports were not switched off at the end"
echo "PASS: the mouse in xterm"
