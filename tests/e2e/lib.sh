# Shared helpers of the end-to-end tests: the real game in a real terminal (a private tmux
# server), driven by keys and read back from the screen. Source it from a test script:
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_start "$1"                      # the game at 80x25 in a fresh, empty directory
#   e2e_wait_for "Press ENTER to continue . . ."
#   e2e_keys Enter
#   ...
#
# Every wait polls the screen (or a file) until what it waits for is there, and fails after a
# timeout; nothing sleeps and hopes. The server, the pane and the temporary directories go away
# when the script ends (set E2E_KEEP=1 to keep the directories for a look afterwards).
#
# Starting and stopping
#   e2e_start [options] BIN       starts the game in a tmux pane. Options:
#       -s WxH        the terminal's size (80x25)
#       -t TERM       the terminal type the game is given (tmux-256color)
#       -e NAME=VALUE an environment variable for the game (repeatable)
#       -d DIR        start in DIR instead of a fresh empty directory
#       -2            standard error to $E2E_ROOT/stderr instead of the screen
#       -c COMMAND    a bash command run in place of the game, "$GAME" standing for it
#                     (for example -c '"$GAME" | cat'); "$GAME" is BIN --dir .
#     Sets E2E_DIR (where the game runs: its files land there) and E2E_ROOT (the helpers' own
#     files: pid, status, stty, output, stderr). Everything the pane is sent is recorded in
#     $E2E_ROOT/output from the first byte.
#   e2e_wait_exit [SECONDS]       waits for the game to end (10 s) and prints its exit status
#   e2e_elapsed_ms                after the end: the game's run time in milliseconds
#   e2e_pid                       the game's process id
#   e2e_signal SIGNAL             sends SIGNAL (TERM, INT, HUP...) to the game
#   e2e_resize W H                resizes the terminal
#   e2e_fresh_dir [FILE...]       empties the directory E2E_FRESH (made on first use, removed at
#                                 the end) and copies into it each FILE that exists: a game
#                                 directory prepared before e2e_start -d "$E2E_FRESH"
#   e2e_goto SCREEN [SECONDS]     from the title, brings the game to one of its screens: menu,
#                                 move (a normal game waiting for a move), settings (the settings
#                                 editor), pager (the instructions), name (a board's name being
#                                 typed); each wait lasts up to SECONDS (10)
#
# Keys
#   e2e_keys KEY...               tmux key names: Enter, BSpace, Up, F1, C-c, or plain text
#   e2e_type TEXT                 TEXT typed literally, one key per character
#   e2e_escape                    Escape, and a pause longer than the escape delay, so that it
#                                 is not read as the start of the next key
#
# The screen
#   e2e_screen                    the screen as text, trailing blanks removed
#   e2e_screen_styled             the screen with colours and attributes as SGR sequences and
#                                 the trailing blanks kept (capture-pane -p -e -N)
#   e2e_row N                     row N (1..25) as text, trailing blanks removed
#   e2e_rows_styled FIRST LAST    rows FIRST..LAST with colours and attributes as SGR sequences,
#                                 trailing blanks removed; the first row starts from the
#                                 default attributes (capture-pane -p -e -S FIRST-1 -E LAST-1)
#   e2e_expect_screen [-m MASK]... NAME [SECONDS]
#                                 waits until the whole screen, text and colours, is the golden
#                                 screen tests/e2e/screens/NAME.screen (10 s), or fails with the
#                                 difference. A golden is the capture-pane -p -e -N of its
#                                 screen as it stands (`cat` shows it in colour, `cat -v` shows
#                                 its escapes). A missing golden fails; E2E_UPDATE=1 writes the
#                                 goldens instead, each from the screen once it has stood still
#                                 for 2 s, longer than the game's longest pause (so a screen
#                                 that shows only during a pause is waited for by its text, not
#                                 made a golden). The goldens come from tmux 3.3a: another
#                                 tmux may write the same cells with other escapes, and its
#                                 goldens are rewritten. MASK hides what differs from run to run, in
#                                 the capture and the golden alike:
#                                   random  what a scrambled board changes: the colours of
#                                           the lights, the letters of the hint and the last move
#                                   folder  the folder that the board listing names on row 1
#                                           (the test's own temporary one) becomes FOLDER
#   e2e_wait_still [SECONDS]      waits until the screen has stood still for a fifth of a second
#   e2e_wait_for TEXT [SECONDS]   waits until TEXT stands on the screen (10 s); blanks at the
#                                 end of TEXT count
#   e2e_wait_gone TEXT [SECONDS]  waits until TEXT is no longer on the screen
#   e2e_wait_row N TEXT [SECONDS] waits until row N reads exactly TEXT
#   e2e_pane_state                "alternate cursor keypad-cursor keypad": 4 flags, 0 or 1
#   e2e_cursor                    "COLUMN ROW" of the cursor (1-based), and "shown" or "hidden"
#   e2e_mouse_state               "any sgr": 1 while the pane reports the mouse's buttons (any
#                                 mode), and 1 while it reports them in the SGR form
#   e2e_pane_title                the pane's title, as the game may have set it
#
# Checks
#   e2e_fail MESSAGE...           prints the message and the screen on stderr and exits 1
#   e2e_fault MESSAGE...          prints the message and the screen on stderr, counts it in
#                                 E2E_FAULTS and goes on: a script of many cases ends with
#                                 [ "$E2E_FAULTS" = 0 ]. A fatal helper run in a subshell,
#                                 ( e2e_wait_for TEXT ) || ..., fails its case alone
#   e2e_quit                      from the main menu: 0, the farewell screen, Enter; the game
#                                 must end with status 0 and leave the terminal restored
#   e2e_expect_restored           after the end: the terminal is out of the alternate screen,
#                                 the cursor shows, the keypad is back in normal mode, the mouse
#                                 reports nothing and the modes after the game include icanon,
#                                 echo and icrnl
#   e2e_file_hex FILE             the bytes of FILE (relative to E2E_DIR) as hex pairs
#   e2e_expect_file_hex FILE HEX  waits until FILE holds exactly these bytes ("39 0d 0a ...")
#   e2e_expect_file FILE BYTES [SECONDS]
#                                 waits until FILE holds exactly BYTES, written as a printf
#                                 format ('9\r\n12\r\n'), for 10 s; SECONDS 0 checks once, now
#   e2e_expect_row N TEXT         row N reads exactly TEXT now (trailing blanks removed), with no
#                                 wait

# Each start gets a server of its own: a server still shutting down must not take the next
# session with it.
E2E_SOCKET_BASE="quendarium-e2e-$$-$RANDOM"
E2E_SERVERS=0
E2E_SOCKET="$E2E_SOCKET_BASE-0"
E2E_ROOTS=()
E2E_FAULTS=0
E2E_FRESH=""
E2E_SCREENS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/screens"

_e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

_e2e_cleanup() {
  tmux -L "$E2E_SOCKET" kill-server 2>/dev/null
  if [ -z "${E2E_KEEP:-}" ]; then
    local root
    for root in "${E2E_ROOTS[@]}"; do rm -rf "$root"; done
  fi
}
trap _e2e_cleanup EXIT

e2e_fault() {
  echo "FAIL: $*" >&2
  if _e2e_tmux has-session -t game 2>/dev/null; then
    echo "---- screen ----" >&2
    _e2e_tmux capture-pane -p -t game >&2
    echo "----------------" >&2
  fi
  E2E_FAULTS=$((E2E_FAULTS + 1))
}

e2e_fail() {
  e2e_fault "$@"
  exit 1
}

e2e_fresh_dir() {
  if [ -z "$E2E_FRESH" ]; then
    E2E_FRESH=$(mktemp -d)
    E2E_ROOTS+=("$E2E_FRESH")
  fi
  find "$E2E_FRESH" -mindepth 1 -delete
  local file
  for file in "$@"; do
    [ -f "$file" ] && cp "$file" "$E2E_FRESH/"
  done
  return 0
}

e2e_start() {
  local size=80x25 term=tmux-256color stderr_to_file=0 command='"$GAME"' dir=""
  local envs=()
  local OPTIND=1 opt
  while getopts "s:t:e:d:2c:" opt; do
    case $opt in
      s) size=$OPTARG ;;
      t) term=$OPTARG ;;
      e) envs+=("$OPTARG") ;;
      d) dir=$OPTARG ;;
      2) stderr_to_file=1 ;;
      c) command=$OPTARG ;;
      *) e2e_fail "e2e_start: unknown option" ;;
    esac
  done
  shift $((OPTIND - 1))
  [ $# -ge 1 ] || e2e_fail "e2e_start: no game given"
  local game
  game=$(realpath "$1") || e2e_fail "e2e_start: no game at $1"
  _e2e_tmux kill-server 2>/dev/null
  E2E_SERVERS=$((E2E_SERVERS + 1))
  E2E_SOCKET="$E2E_SOCKET_BASE-$E2E_SERVERS"

  E2E_ROOT=$(mktemp -d)
  E2E_ROOTS+=("$E2E_ROOT")
  if [ -n "$dir" ]; then
    E2E_DIR=$(realpath "$dir")
  else
    E2E_DIR="$E2E_ROOT/game"
    mkdir -p "$E2E_DIR"
  fi
  local width=${size%x*} height=${size#*x}
  # "$GAME" is the game with its files in the directory it starts in (E2E_DIR).
  printf '#!/usr/bin/env bash\nexec %q --dir . "$@"\n' "$game" > "$E2E_ROOT/quendarium"
  chmod +x "$E2E_ROOT/quendarium"
  # Another user (a test that plays as nobody) may run it too.
  chmod go+rx "$E2E_ROOT"

  # The pane runs this script: it waits until the recording of the pane has begun, runs the
  # game, and keeps the pane open afterwards with the status and the terminal's modes written
  # down.
  {
    echo "#!/usr/bin/env bash"
    echo "set -o pipefail"
    # Job control: the game runs as the terminal's foreground job, so Ctrl-C reaches the game
    # alone, as in a player's shell, and this script lives on to write the status down.
    echo "set -m"
    # A game ended by Ctrl-C must not take this script with it (a trap, not an ignore: the game
    # gets the default back).
    echo "trap : INT QUIT"
    printf 'root=%q\n' "$E2E_ROOT"
    printf 'cd %q || exit 1\n' "$E2E_DIR"
    printf 'export GAME=%q TERM=%q\n' "$E2E_ROOT/quendarium" "$term"
    local pair
    for pair in "${envs[@]}"; do printf 'export %q\n' "$pair"; done
    echo 'until [ -e "$root/go" ]; do sleep 0.01; done'
    echo 'started=$(date +%s%N)'
    if [ "$stderr_to_file" = 1 ]; then
      printf '( echo "$BASHPID" > "$root/pid"; exec %s ) 2> "$root/stderr"\n' "$command"
    else
      printf '( echo "$BASHPID" > "$root/pid"; exec %s )\n' "$command"
    fi
    echo 'status=$?'
    echo 'echo $(( ($(date +%s%N) - started) / 1000000 )) > "$root/elapsed"'
    echo 'stty -a > "$root/stty" 2>&1'
    echo 'echo "$status" > "$root/status.new" && mv "$root/status.new" "$root/status"'
    echo 'printf "[the game ended with status %s]\n" "$status"'
    echo 'exec sleep 3600'
  } > "$E2E_ROOT/run.sh"

  _e2e_tmux -f /dev/null new-session -d -s game -x "$width" -y "$height" \
    "bash '$E2E_ROOT/run.sh'" \; set -g status off \
    || e2e_fail "tmux did not start"
  _e2e_tmux pipe-pane -t game -o "cat > '$E2E_ROOT/output'" || e2e_fail "pipe-pane failed"
  touch "$E2E_ROOT/go"
}

e2e_pid() {
  local i
  for i in $(seq 1 200); do
    [ -s "$E2E_ROOT/pid" ] && { cat "$E2E_ROOT/pid"; return 0; }
    sleep 0.05
  done
  e2e_fail "the game never started"
}

e2e_signal() { kill -s "$1" "$(e2e_pid)" || e2e_fail "could not send SIG$1"; }

e2e_resize() { _e2e_tmux resize-window -t game -x "$1" -y "$2" || e2e_fail "resize to $1x$2 failed"; }

e2e_wait_exit() {
  local seconds=${1:-10} i
  for i in $(seq 1 $((seconds * 20))); do
    [ -e "$E2E_ROOT/status" ] && { cat "$E2E_ROOT/status"; return 0; }
    sleep 0.05
  done
  e2e_fail "the game did not end within $seconds s"
}

e2e_elapsed_ms() { cat "$E2E_ROOT/elapsed"; }

e2e_keys() { _e2e_tmux send-keys -t game "$@"; }
e2e_type() { _e2e_tmux send-keys -t game -l -- "$1"; }
e2e_escape() {
  _e2e_tmux send-keys -t game Escape
  sleep 0.1
}

e2e_screen() { _e2e_tmux capture-pane -p -t game; }
e2e_screen_styled() { _e2e_tmux capture-pane -p -e -N -t game; }
e2e_row() { e2e_screen | sed -n "${1}p" | sed 's/ *$//'; }
e2e_rows_styled() { _e2e_tmux capture-pane -p -e -t game -S $(($1 - 1)) -E $(($2 - 1)); }

e2e_wait_for() {
  local text=$1 seconds=${2:-10} i
  for i in $(seq 1 $((seconds * 20))); do
    _e2e_tmux capture-pane -p -N -t game | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  e2e_fail "never saw: $text"
}

e2e_wait_gone() {
  local text=$1 seconds=${2:-10} i
  for i in $(seq 1 $((seconds * 20))); do
    _e2e_tmux capture-pane -p -N -t game | grep -qF -- "$text" || return 0
    sleep 0.05
  done
  e2e_fail "still showing: $text"
}

e2e_wait_row() {
  local n=$1 text=$2 seconds=${3:-10} i
  for i in $(seq 1 $((seconds * 20))); do
    [ "$(e2e_row "$n")" = "$text" ] && return 0
    sleep 0.05
  done
  e2e_fail "row $n shows '$(e2e_row "$n")', not '$text'"
}

e2e_cursor() {
  local x y flag
  read -r x y flag < <(_e2e_tmux display-message -p -t game '#{cursor_x} #{cursor_y} #{cursor_flag}')
  echo "$((x + 1)) $((y + 1)) $([ "$flag" = 1 ] && echo shown || echo hidden)"
}

e2e_pane_state() {
  _e2e_tmux display-message -p -t game \
    '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}'
}

e2e_mouse_state() { _e2e_tmux display-message -p -t game '#{mouse_any_flag} #{mouse_sgr_flag}'; }

e2e_pane_title() { _e2e_tmux display-message -p -t game '#{pane_title}'; }

e2e_goto() {
  local seconds=${2:-10}
  e2e_wait_for "Press ENTER to continue" "$seconds"
  e2e_keys Enter
  e2e_wait_for "Please enter a choice:" "$seconds"
  case $1 in
    menu) ;;
    move) e2e_type 1; e2e_wait_for "MOVE?" "$seconds" ;;
    settings) e2e_type 8; e2e_wait_for "Press SPACE to change an option" "$seconds" ;;
    pager) e2e_type 6; e2e_wait_for "THE PUZZLE" "$seconds" ;;
    name)
      e2e_type 3
      e2e_wait_for "Please Enter the filename of your board:" "$seconds"
      e2e_type "Lant"
      e2e_wait_for "Lant" "$seconds" ;;
    *) e2e_fail "e2e_goto: no screen called $1" ;;
  esac
}

e2e_expect_restored() {
  [ -e "$E2E_ROOT/status" ] || e2e_fail "e2e_expect_restored: the game has not ended"
  local state
  state=$(e2e_pane_state)
  [ "$state" = "0 1 0 0" ] ||
    e2e_fail "terminal not restored: alternate screen, cursor, keypad flags are '$state', not '0 1 0 0'"
  state=$(e2e_mouse_state)
  [ "$state" = "0 0" ] || e2e_fail "terminal not restored: the mouse flags are '$state', not '0 0'"
  local mode
  for mode in icanon echo icrnl; do
    grep -qE "(^|[ ;])$mode( |;|\$)" "$E2E_ROOT/stty" ||
      e2e_fail "terminal not restored: stty shows no '$mode': $(tr '\n' ' ' < "$E2E_ROOT/stty")"
  done
}

e2e_file_hex() { od -An -tx1 -v "$E2E_DIR/$1" 2>/dev/null | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

e2e_expect_file_hex() {
  local file=$1 want=$2 i
  for i in $(seq 1 200); do
    [ "$(e2e_file_hex "$file")" = "$want" ] && return 0
    sleep 0.05
  done
  e2e_fail "$file holds '$(e2e_file_hex "$file")', not '$want'"
}

e2e_expect_file() {
  local file=$1 want seconds=${3:-10} i
  want=$(printf -- "$2" | od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
  for i in $(seq 0 $((seconds * 20))); do
    [ "$i" = 0 ] || sleep 0.05
    [ -f "$E2E_DIR/$file" ] && [ "$(e2e_file_hex "$file")" = "$want" ] && return 0
  done
  [ -f "$E2E_DIR/$file" ] || e2e_fail "$file is missing"
  e2e_fail "$file holds '$(e2e_file_hex "$file")', not '$want'"
}

e2e_expect_row() {
  local got
  got=$(e2e_row "$1")
  [ "$got" = "$2" ] || e2e_fail "row $1 shows '$got', not '$2'"
}

# The screen as e2e_expect_screen compares it: styled, trailing blanks kept, each mask applied.
_e2e_masked_screen() {
  local capture mask
  capture=$(e2e_screen_styled)
  for mask in "$@"; do
    case $mask in
      # On each row of lights, every colour change between the two sides of the frame goes; the
      # letters of the hint and of the last move become '?'.
      random) capture=$(perl -CSD -pe '
          if (/\x{258C}[A-Y]\x{2590}/) {
            s{(\x{2502} )(.*)( \x{2502})}{my ($l, $in, $r) = ($1, $2, $3); $in =~ s/\e\[[0-9;:]*m//g; "$l$in$r"}e;
          }
          s/((?:Hint|LAST MOVE):  (?:\e\[[0-9;:]*m)*)[A-Y]/$1?/;' <<<"$capture") ;;
      # Row 1 of the listing: " 2 boards in /tmp/...", " No boards yet in /tmp/...".
      folder) capture=$(perl -CSD -pe '
          s/^((?:\e\[[0-9;:]*m)* (?:\d+ boards? in|No boards yet in) )\S.*$/$1FOLDER/ if $. == 1;' <<<"$capture") ;;
      *) e2e_fail "e2e_expect_screen: no mask called $mask" ;;
    esac
  done
  printf '%s\n' "$capture"
}

e2e_expect_screen() {
  local masks=() OPTIND=1 opt
  while getopts "m:" opt; do
    case $opt in
      m) masks+=("$OPTARG") ;;
      *) e2e_fail "e2e_expect_screen: unknown option" ;;
    esac
  done
  shift $((OPTIND - 1))
  local name=$1 seconds=${2:-10} golden="$E2E_SCREENS/$1.screen" got="" last="" still=0 i
  if [ -n "${E2E_UPDATE:-}" ]; then
    for i in $(seq 1 $((seconds * 10 + 20))); do
      got=$(_e2e_masked_screen "${masks[@]}")
      if [ "$got" = "$last" ]; then still=$((still + 1)); else still=0; fi
      [ $still -ge 20 ] && break
      last=$got
      sleep 0.1
    done
    mkdir -p "$E2E_SCREENS"
    if [ ! -f "$golden" ] || [ "$(cat "$golden")" != "$got" ]; then
      printf '%s\n' "$got" > "$golden"
      echo "updated the golden screen $name" >&2
    fi
    return 0
  fi
  [ -f "$golden" ] || e2e_fail "no golden screen $golden (E2E_UPDATE=1 writes it)"
  local want
  want=$(cat "$golden")
  for i in $(seq 1 $((seconds * 20))); do
    got=$(_e2e_masked_screen "${masks[@]}")
    [ "$got" = "$want" ] && return 0
    sleep 0.05
  done
  echo "the screen is not $name; the golden (<) against the screen (>), escapes shown by cat -v:" >&2
  diff <(cat -v <<<"$want") <(cat -v <<<"$got") | head -30 | sed 's/^/    /' >&2
  e2e_fail "the screen is not $name"
}

e2e_wait_still() {
  local seconds=${1:-10} got last="" still=0 i
  for i in $(seq 1 $((seconds * 20))); do
    got=$(e2e_screen_styled)
    if [ "$got" = "$last" ]; then still=$((still + 1)); else still=0; fi
    [ $still -ge 4 ] && return 0
    last=$got
    sleep 0.05
  done
  e2e_fail "the screen never stood still"
}

e2e_quit() {
  e2e_type 0
  e2e_expect_screen farewell
  e2e_keys Enter
  local status
  status=$(e2e_wait_exit)
  [ "$status" = 0 ] || e2e_fail "quitting ended with status $status, not 0"
  e2e_expect_restored
}
