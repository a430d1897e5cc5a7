#!/usr/bin/env bash
# Makes the README's picture of a board: the game in a real xterm on a virtual X display (Xvfb),
# driven by keys to the board player on a three-colour board, and the xterm window saved as PNG.
#   scripts/screenshot.sh [GAME] [OUT.png]
# GAME defaults to the release build (built first), OUT.png to docs/screenshot-board.png.
# Needs xvfb, xterm and imagemagick (apt-get install -y xvfb xterm imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
game=${1:-}
out=${2:-docs/screenshot-board.png}
for tool in Xvfb xterm import python3; do
  command -v "$tool" >/dev/null ||
    { echo "$tool is missing: apt-get install -y xvfb xterm imagemagick python3" >&2; exit 1; }
done
if [ -z "$game" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release >/dev/null
  game=build/release/quendarium
fi
game=$(realpath "$game")
mkdir -p "$(dirname "$out")"
out=$(realpath "$out")

work=$(mktemp -d)
xvfb_pid= xterm_pid=
cleanup() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The game directory: the game's default settings and one board, "Rosette", made in the designer
# with three colours (title, CR LF, version 1, colours 3, the presses, a space, no record yet).
mkdir "$work/game"
printf 'Rosette\r\n13MGGIIQQSSCKOW 100\r\n\r\n' >"$work/game/rosette.brd"

# Runs the game in a pseudo-terminal of the xterm's size and passes its output to the xterm
# untouched; types the keys of the script, each once the text before it is on the screen; then
# writes the window's id to the ready file and goes on passing output until it is stopped.
cat >"$work/drive.py" <<'EOF'
import fcntl, os, pty, select, sys, termios, time, tty

ready, command = sys.argv[1], sys.argv[2:]
# (text to wait for, keys to type): the title, the board player's name prompt, the first move.
script = [(b"ENTER", b"\r"), (b"choice", b"5"), (b"load:", b"rosette\r"), (b"MOVE?", b"")]
size = fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8)
pid, master = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, size)
    os.execv(command[0], command)
tty.setraw(1)
seen = b""
deadline = time.monotonic() + 20
while True:
    if script and (script[0][0] in seen or time.monotonic() > deadline):
        time.sleep(0.3)
        os.write(master, script.pop(0)[1])
        seen = b""
        deadline = time.monotonic() + 20
        if not script:
            time.sleep(1.0)
            with open(ready, "w") as f:
                f.write(os.environ.get("WINDOWID", ""))
    if select.select([master], [], [], 0.1)[0]:
        try:
            data = os.read(master, 65536)
        except OSError:
            break
        if not data:
            break
        os.write(1, data)
        seen += data
EOF

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")

# TERM=xterm-256color: the game then shows the DOS palette among the xterm's 256 colours.
(cd "$work/game" && LANG=C.UTF-8 LC_ALL=C.UTF-8 exec xterm -geometry 80x25+0+0 \
  -fa 'DejaVu Sans Mono' -fs 13 -bg black -fg grey -bw 0 +sb -tn xterm-256color -u8 \
  -xrm 'XTerm*cursorBlink: false' \
  -e python3 "$work/drive.py" "$work/ready" "$game" --dir .) 2>"$work/xterm.log" &
xterm_pid=$!
for _ in $(seq 300); do [ -e "$work/ready" ] && break; sleep 0.1; done
[ -e "$work/ready" ] || { cat "$work/xterm.log" >&2; echo "the game did not reach the board" >&2; exit 1; }
window=$(cat "$work/ready")
[ -n "$window" ] || window=root
import -window "$window" "$out"
echo "wrote $out ($(identify -format '%wx%h' "$out"))"
