#!/usr/bin/env bash
# Makes the README's pictures of the game: the game in a real xterm on a virtual X display (Xvfb),
# driven by keys to a screen, and the xterm window saved as PNG.
#   scripts/screenshot.sh [GAME] [PICTURE...]
# GAME defaults to the release build (built first). The pictures (all by default), in docs/:
#   board     screenshot-board.png    the board player on a three-colour board, in DejaVu Sans
#                                     Mono with the DOS palette (256 colours)
#   practice  screenshot-practice.png practice with three colours, its way marked ('?')
#   numbers   lights-numbers.png      the board player's board with the light numbers on (each lit
#                                     light shows its colour's number), in DejaVu Sans Mono
#   numbers-fixed lights-numbers-fixed.png the same in xterm as it comes (not made by default)
#   listing   screenshot-listing.png  the board player's listing in a game directory the game
#                                     has just made, with its sample boards
#   fixed     lights-fixed.png        the board player's board in xterm as it comes: its default
#                                     font ("fixed") and terminal type
#   dejavu    lights-dejavu.png       the same in DejaVu Sans Mono
#   console   lights-console.png      the same in a Linux console font, the game told that font's
#                                     characters as a Linux console tells them: by default
#                                     Debian's VGA font, Uni2-VGA16 (console-setup-linux), or the
#                                     .psf[.gz] font QUENDARIUM_CONSOLE_FONT names
# Needs xvfb, xterm, imagemagick, fonts-dejavu-core and, for the console picture, a C compiler,
# and mkfontdir (apt-get install -y xvfb xterm imagemagick fonts-dejavu-core xfonts-utils
# console-setup-linux).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
game=
if [ $# -gt 0 ] && [ -f "$1" ]; then
  game=$1
  shift
fi
pictures=("$@")
[ ${#pictures[@]} -gt 0 ] || pictures=(board practice listing fixed dejavu console numbers)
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
mkdir -p docs

work=$(mktemp -d)
xvfb_pid= xterm_pid=
# (Each kill may find its process gone already, which must not stop the rest under set -e.)
cleanup() {
  [ -z "$xterm_pid" ] || kill "$xterm_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Runs the game in a pseudo-terminal of the xterm's size and passes its output to the xterm
# untouched; types the keys of the script (a JSON list of [text to wait for, keys to type]), each
# once the text before it is on the screen; then writes the window's id to the ready file and
# goes on passing output until it is stopped.
cat >"$work/drive.py" <<'EOF'
import fcntl, json, os, pty, select, sys, termios, time, tty

ready, script, command = sys.argv[1], json.loads(sys.argv[2]), sys.argv[3:]
script = [(wait.encode(), keys.encode()) for wait, keys in script]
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

# The console's font for X (in $work/fonts, which the X server is started with) and the characters
# it has; false when there is none.
console_font() {
  local font=${QUENDARIUM_CONSOLE_FONT:-/usr/share/consolefonts/Uni2-VGA16.psf.gz}
  if [ ! -f "$font" ]; then
    echo "no console font at $font: apt-get install console-setup-linux, or name a .psf font" \
      "in QUENDARIUM_CONSOLE_FONT" >&2
    return 1
  fi
  for tool in cc mkfontdir; do
    command -v "$tool" >/dev/null ||
      { echo "$tool is missing: apt-get install -y gcc xfonts-utils" >&2; return 1; }
  done
  mkdir -p "$work/fonts"
  python3 scripts/psf2bdf.py "$font" "$work/fonts/console.bdf" quendarium "$work/console.chars"
  mkfontdir "$work/fonts"
  cc -shared -fPIC -o "$work/console.so" tests/e2e/console_font.c -ldl
  console_name=$(sed -n 's/^FONT //p' "$work/fonts/console.bdf")
}

# The X server's font path: its own, and the console's font where a console picture is made.
fontpath=()
console_name=
if [[ " ${pictures[*]} " == *" console "* ]] && console_font; then
  fontpath=(-fp "/usr/share/fonts/X11/misc,/usr/share/fonts/X11/Type1,built-ins,$work/fonts")
fi

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp "${fontpath[@]}" 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")

# A fresh game directory for a picture: the game's default settings and one board, "Rosette",
# made in the designer with three colours (title, CR LF, version 1, colours 3, the presses, a
# space, no record yet).
fresh_game() {
  rm -rf "$work/game"
  mkdir "$work/game"
  printf 'Rosette\r\n13MGGIIQQSSCKOW 100\r\n\r\n' >"$work/game/rosette.brd"
}

# The keys from the title to the board player's first move on Rosette.
to_rosette='[["ENTER", "\r"], ["choice", "5"], ["load:", "rosette\r"], ["MOVE?", ""]]'

# shoot OUT KEYS [ENV=VALUE...] -- [XTERM OPTIONS...]: the game in a fresh xterm of 80x25 cells,
# started in $work/game with the game directory $game_dir (empty: the player's own), driven by
# KEYS, saved as docs/OUT once the keys are typed.
shoot() {
  local out=$1 keys=$2
  shift 2
  local env=()
  while [ "$1" != -- ]; do env+=("$1"); shift; done
  shift
  rm -f "$work/ready"
  (cd "$work/game" && exec env "${env[@]}" LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm -geometry 80x25+0+0 \
    -bw 0 +sb -xrm 'XTerm*cursorBlink: false' -xrm 'XTerm*internalBorder: 0' "$@" \
    -e python3 "$work/drive.py" "$work/ready" "$keys" "$game" ${game_dir:+--dir "$game_dir"}) \
    2>"$work/xterm.log" &
  xterm_pid=$!
  for _ in $(seq 300); do [ -e "$work/ready" ] && break; sleep 0.1; done
  [ -e "$work/ready" ] || { cat "$work/xterm.log" >&2; echo "the game did not reach $out" >&2; exit 1; }
  local window
  window=$(cat "$work/ready")
  [ -n "$window" ] || window=root
  import -window "$window" "docs/$out"
  kill "$xterm_pid" 2>/dev/null
  wait "$xterm_pid" 2>/dev/null || true
  xterm_pid=
  echo "wrote docs/$out ($(identify -format '%wx%h' "docs/$out"))"
}

for picture in "${pictures[@]}"; do
  fresh_game
  game_dir=.
  case "$picture" in
    board)
      # TERM=xterm-256color: the game then shows the DOS palette among the xterm's 256 colours.
      shoot screenshot-board.png "$to_rosette" -- -fa 'DejaVu Sans Mono' -fs 13 -bg black -fg grey \
        -tn xterm-256color -u8
      ;;
    practice)
      # Three ON colours from a level six presses deep (the settings file: the three ON colours,
      # the colours in play, the first level, the extra moves, the levels between lives).
      printf '9\n12\n14\n3\n6\n8\n5\n' >"$work/game/vornix.cfg"
      shoot screenshot-practice.png '[["ENTER", "\r"], ["choice", "2"], ["MOVE?", "?"]]' -- \
        -fa 'DejaVu Sans Mono' -fs 13 -bg black -fg grey -tn xterm-256color -u8
      ;;
    listing)
      # The first start of a player (a home of the picture's own): the game makes the player's
      # game directory and puts the sample boards in it.
      game_dir=
      mkdir "$work/home"
      shoot screenshot-listing.png '[["ENTER", "\r"], ["choice", "5"], ["load:", ""]]' \
        -u XDG_DATA_HOME "HOME=$work/home" -- \
        -fa 'DejaVu Sans Mono' -fs 13 -bg black -fg grey -tn xterm-256color -u8
      ;;
    numbers)
      printf 'light-numbers=1\r\n' >"$work/game/vornix.opt"
      shoot lights-numbers.png "$to_rosette" -- -fa 'DejaVu Sans Mono' -fs 13 -bg black -fg grey \
        -tn xterm-256color -u8
      ;;
    numbers-fixed)
      printf 'light-numbers=1\r\n' >"$work/game/vornix.opt"
      shoot lights-numbers-fixed.png "$to_rosette" --
      ;;
    fixed) shoot lights-fixed.png "$to_rosette" -- ;;
    dejavu) shoot lights-dejavu.png "$to_rosette" -- -fa 'DejaVu Sans Mono' -fs 13 ;;
    console)
      if [ -n "$console_name" ]; then
        shoot lights-console.png "$to_rosette" "LD_PRELOAD=$work/console.so" \
          "CONSOLE_FONT_CHARS=$work/console.chars" -- -fn "$console_name" \
          -xrm 'XTerm*boldMode: false' -xrm 'XTerm*allowBoldFonts: false'
      fi
      ;;
    *) echo "no such picture: $picture" >&2; exit 2 ;;
  esac
done
