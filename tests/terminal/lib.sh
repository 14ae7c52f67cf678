# Helpers for the terminal tests: the real kestra binary in a private tmux
# server, keys typed with send-keys, the screen read with capture-pane.
#
# A test sources this file with the kestra binary as $1:
#   source "$(dirname "$0")/lib.sh" "$1"
#   start_kestra 80 25
#   wait_for "or Q to quit :"
#   send q
#   expect_exit 0
# Every wait has a deadline; on failure the screen is dumped and the test
# ends with status 1. The tmux server and the temporary directory are
# removed on every way out.

set -u

KESTRA=${1:?usage: $0 path/to/kestra}
KESTRA=$(cd "$(dirname "$KESTRA")" && pwd)/$(basename "$KESTRA")
[ -x "$KESTRA" ] || { echo "not an executable: $KESTRA" >&2; exit 1; }
# Without tmux there is no terminal to test in: the test is skipped (77, as
# CTest is told) with a line that names what is missing.
command -v tmux >/dev/null || {
  echo "SKIP [$(basename "$0" .sh)]: tmux is not installed (Debian: apt-get install tmux)"
  exit 77
}

TEST_NAME=$(basename "$0" .sh)
TMP=$(mktemp -d "${TMPDIR:-/tmp}/kestra-$TEST_NAME.XXXXXX")
SESSIONS=0
SOCK=$TMP/sock0
DEADLINE_SECONDS=${KESTRA_TEST_DEADLINE:-10}

# Commands run under bash whatever the login shell is, so that a shell
# running the program behaves the same everywhere.
BASH_PATH=$(command -v bash)
cat >"$TMP/conf" <<EOF
set -g status off
set -g history-limit 100
set -g default-shell $BASH_PATH
EOF

cleanup() {
  local sock
  for sock in "$TMP"/sock*; do
    [ -S "$sock" ] && tmux -S "$sock" kill-server 2>/dev/null
  done
  rm -rf "$TMP"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

tm() { tmux -S "$SOCK" "$@"; }

# Starts the session with a pane of the given size running a shell command.
# The command runs under a plain environment: TERM of an xterm, HOME in the
# test directory, no KESTRA settings unless the command sets them.
# A test may start several sessions one after the other: each gets a server
# of its own, and the one before is ended.
start_session() {
  local cols=$1 rows=$2 cmd=$3
  if [ "$SESSIONS" -gt 0 ]; then tm kill-server 2>/dev/null; fi
  SESSIONS=$((SESSIONS + 1))
  SOCK=$TMP/sock$SESSIONS
  env -u KESTRA -u KESTRA_SEED -u KESTRA_RECORD_DIR HOME="$TMP" TERM=xterm-256color \
    tmux -S "$SOCK" -f "$TMP/conf" new-session -d -s t -x "$cols" -y "$rows" \
    "export TERM=xterm-256color HOME='$TMP'; $cmd" ||
    fail "tmux could not start"
}

# The screen: rows as the pane shows them (trailing blanks trimmed).
screen() { tm capture-pane -p -t t "$@"; }
# The rows scrolled off the top and the screen, wrapped rows joined.
scrollback() { tm capture-pane -p -J -S - -t t; }

# Row r (1-based) of the screen.
row() { screen | sed -n "${1}p"; }

fail() {
  echo "FAIL [$TEST_NAME]: $*" >&2
  if tm has-session -t t 2>/dev/null; then
    echo "---- screen ----" >&2
    screen | cat -A | sed 's/\$$//' >&2
    echo "----------------" >&2
  fi
  exit 1
}

now_ms() {
  local t=${EPOCHREALTIME/./}
  echo $((t / 1000))
}

# Waits until the screen holds TEXT (a fixed string). A second argument
# "scrollback" also searches the rows scrolled off, wrapped rows joined.
wait_for() {
  local text=$1 where=${2:-screen}
  local end=$(($(now_ms) + DEADLINE_SECONDS * 1000))
  while :; do
    if "$where" | grep -qF -- "$text"; then return 0; fi
    [ "$(now_ms)" -lt "$end" ] || fail "timed out waiting for: $text"
    sleep 0.02
  done
}

# Waits until row r is exactly TEXT.
wait_row() {
  local r=$1 text=$2
  local end=$(($(now_ms) + DEADLINE_SECONDS * 1000))
  while :; do
    if [ "$(row "$r")" = "$text" ]; then return 0; fi
    [ "$(now_ms)" -lt "$end" ] || fail "timed out waiting for row $r to read: $text"
    sleep 0.02
  done
}

# One special key (C-q, Escape, Enter, Up, F1, ...) per call.
send() { tm send-keys -t t "$1" || fail "send-keys $1"; }
# Literal text.
type_text() { tm send-keys -t t -l -- "$1" || fail "send-keys -l $1"; }

# Runs kestra (with optional further shell words: arguments, redirections)
# in a new session; when it ends the shell writes its exit status as
# "EXIT=n" and stays, so the screen keeps what the program left.
start_kestra() {
  local cols=$1 rows=$2 extra=${3:-}
  start_session "$cols" "$rows" "'$KESTRA' $extra; echo \"EXIT=\$?\"; exec sleep 86400"
}

# Waits for the program started by start_kestra to end and checks its exit
# status.
expect_exit() {
  local want=$1 got
  wait_for "EXIT=" scrollback
  got=$(scrollback | sed -n 's/^EXIT=//p' | tail -1)
  [ "$got" = "$want" ] || fail "exit status $got, expected $want"
}

expect_row() {
  local r=$1 want=$2 got
  got=$(row "$r")
  [ "$got" = "$want" ] || fail "row $r reads '$got', expected '$want'"
}

# Fills FG[row,col] with the SGR foreground code of every character the pane
# shows (39 for the default). capture-pane -e marks colour changes with SGR
# sequences that may stand anywhere, so the state is carried across rows.
declare -A FG
read_colours() {
  FG=()
  local fg=39 r=0 line i ch params code c
  local esc=$'\e'
  while IFS= read -r line; do
    r=$((r + 1))
    c=0
    i=0
    while [ "$i" -lt "${#line}" ]; do
      ch=${line:i:1}
      if [ "$ch" = "$esc" ] && [ "${line:i+1:1}" = "[" ]; then
        i=$((i + 2))
        params=""
        while [ "$i" -lt "${#line}" ] && [[ ${line:i:1} == [0-9\;:?] ]]; do
          params+=${line:i:1}
          i=$((i + 1))
        done
        if [ "${line:i:1}" = "m" ]; then
          local -a codes
          IFS=';' read -r -a codes <<<"${params:-0}"
          local k=0
          while [ "$k" -lt "${#codes[@]}" ]; do
            code=${codes[k]:-0}
            if [ "$code" = 0 ] || [ "$code" = 39 ]; then
              fg=39
            elif [ "$code" -ge 30 ] && [ "$code" -le 37 ] || [ "$code" -ge 90 ] && [ "$code" -le 97 ]; then
              fg=$code
            elif [ "$code" = 38 ] || [ "$code" = 48 ]; then
              # extended colours: 38;5;n or 38;2;r;g;b
              if [ "${codes[k+1]:-}" = 5 ]; then k=$((k + 2)); else k=$((k + 4)); fi
              [ "$code" = 38 ] && fg=ext
            fi
            k=$((k + 1))
          done
        fi
        i=$((i + 1))
        continue
      fi
      c=$((c + 1))
      FG[$r,$c]=$fg
      i=$((i + 1))
    done
  done < <(screen -e)
}

# Checks that every non-blank character of row r shows in SGR colour code.
expect_row_colour() {
  local r=$1 want=$2 text c
  text=$(row "$r")
  for ((c = 1; c <= ${#text}; c++)); do
    [ "${text:c-1:1}" = " " ] && continue
    [ "${FG[$r,$c]:-none}" = "$want" ] ||
      fail "row $r column $c ('${text:c-1:1}') has colour ${FG[$r,$c]:-none}, expected $want"
  done
}

# The pane's cursor as "column,row", 1-based.
cursor() {
  local xy
  xy=$(tm display -p -t t '#{cursor_x},#{cursor_y}')
  echo "$((${xy%,*} + 1)),$((${xy#*,} + 1))"
}

# From the estimate editor of a Teacher pass: leaves the editor, opens the
# output file under NAME from the options dialog and waits for the notepad.
# An existing NAME is answered at the question that follows.
teacher_open_output_file() {
  wait_for "Specification of Terms in Linear Model:"
  send C-q
  wait_for "which of the following actions do you want?"
  send o
  wait_for "OUTPUT OPTION:"
  send f
  wait_for "Name of output file:"
  type_text "$1"
  send Enter
}

pass() { echo "PASS [$TEST_NAME]"; exit 0; }
