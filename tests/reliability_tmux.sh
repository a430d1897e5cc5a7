# Helpers of the terminal-level reliability checks (tests/e2e/test_reliability_*.sh): the real
# game in a private tmux server, its pane kept after the game ends so that the terminal it left
# behind can be examined. Source it after setting `bin` (the game) and `root` (the source folder).

socket="quendarium-rel-$$-0"
servers=0
work=$(mktemp -d)
failures=0
tmx() { tmux -L "$socket" "$@"; }
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A fresh directory for the game's files, with the rules in it.
fresh_dir() {
  rm -rf "$work/run" && mkdir -p "$work/run"
  [ -f "$root/data/rules.txt" ] && cp "$root/data/rules.txt" "$work/run/"
}

# Ends the tmux server of the last run and names a new one: a server that is still shutting down
# must not take the next session with it.
new_server() {
  tmx kill-server 2>/dev/null
  servers=$((servers + 1))
  socket="quendarium-rel-$$-$servers"
}

# Starts the game in the pane "game" of a new server at 80x25. The pane writes the game's pid,
# then after it ends its status and `stty -a`, and stays. Everything written to the pane is kept
# in $work/raw. Extra arguments are put before the game (for instance an environment setting).
start_game() {
  new_server
  rm -f "$work/pid" "$work/status" "$work/stty" "$work/raw"
  tmx -f /dev/null new-session -d -x 80 -y 25 -s game -c "$work/run" \
    "sleep 0.3; ulimit -c 0; sh -c 'echo \$\$ > \"$work/pid\"; exec $* \"$bin\"'; echo \$? > \"$work/status.tmp\"; stty -a > \"$work/stty\"; mv \"$work/status.tmp\" \"$work/status\"; sleep 120" \; \
    set -g status off \; set -g remain-on-exit on \; pipe-pane -o -t game "cat >> '$work/raw'"
}

screen() { tmx capture-pane -p -t game 2>/dev/null; }
screen_colours() { tmx capture-pane -p -e -N -t game 2>/dev/null; }
pane() { tmx display -p -t game "$1" 2>/dev/null; }

# Waits up to twenty seconds (a loaded machine) for the text to stand on the screen.
wait_for() {
  local text=$1
  for _ in $(seq 1 200); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "never saw: $text"
  screen | sed 's/^/    | /' | grep -v '^    | *$' | head -30
  return 1
}

# Waits up to ten seconds for the game to end; its status then.
wait_end() {
  for _ in $(seq 1 100); do
    [ -f "$work/status" ] && { cat "$work/status"; return 0; }
    sleep 0.1
  done
  echo "none"
}

keys() { tmx send-keys -t game -l -- "$1"; }
enter() { tmx send-keys -t game Enter; }

# Brings the game to one of its screens from the title: menu, move (a normal game waiting for a
# move), settings (the settings editor), pager (the instructions), name (a name being typed).
goto_screen() {
  wait_for "Press ENTER to continue" || return 1
  enter
  wait_for "Please enter a choice:" || return 1
  case $1 in
    menu) ;;
    move) keys 1; wait_for "MOVE?" ;;
    settings) keys 8; wait_for "Press SPACE to change an option" ;;
    pager) keys 6; wait_for "THE PUZZLE" ;;
    name) keys 3; wait_for "Please Enter the filename of your board:" && keys "Lant" && wait_for "Lant" ;;
  esac
}

# The terminal as the ended game left it: out of the alternate screen, cursor shown, the line
# discipline back (icanon echo icrnl). Says what is wrong, or nothing.
terminal_faults() {
  local faults=""
  [ "$(pane '#{alternate_on}')" = 0 ] || faults+=" still in the alternate screen;"
  [ "$(pane '#{cursor_flag}')" = 1 ] || faults+=" cursor hidden;"
  for mode in icanon echo icrnl; do
    grep -qE -- "(^|[ ;])$mode([ ;]|\$)" "$work/stty" 2>/dev/null || faults+=" $mode off;"
  done
  echo "$faults"
}
