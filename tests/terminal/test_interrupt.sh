#!/bin/bash
# Ctrl-C and SIGTERM end the program with 128 + the signal, a message, and
# the terminal modes restored (canonical input, echo, flow control).
source "$(dirname "$0")/lib.sh" "$1"

modes='stty -a | tr " " "\n" | grep -x -e "-\?icanon" -e "-\?echo" -e "-\?ixon" -e "-\?icrnl" -e "-\?isig" | tr "\n" " "; echo'
start_session 80 25 "'$KESTRA'; echo \"RC=\$?\"; $modes; echo \"PID=\$\$\"; read -r _; '$KESTRA' 2>'$TMP/err2'; echo \"RC2=\$?\"; $modes; echo DONE; exec sleep 86400"

wait_for "or Q to quit :"
send C-c
wait_for "RC="
expect_row 1 "kestra: interrupted"
expect_row 2 "RC=130"
expect_row 3 "icrnl ixon isig icanon echo"
screen | grep -q "Select one of two modes" && fail "the mode screen was left in the normal screen"

# The second run: SIGTERM sent to the program's own process id.
wait_for "PID="
shell_pid=$(screen | sed -n 's/^PID=//p')
[ -n "$shell_pid" ] || fail "no shell pid"
send Enter
wait_for "or Q to quit :"
kestra_pid=$(pgrep -P "$shell_pid" -x kestra || pgrep -P "$shell_pid")
[ -n "$kestra_pid" ] || fail "no kestra process under the shell"
kill -TERM "$kestra_pid"
wait_for "DONE"
screen | grep -qx "RC2=143" || fail "SIGTERM did not end with status 143"
grep -qx "kestra: interrupted" "$TMP/err2" || fail "no message after SIGTERM"
[ "$(screen | grep -A1 '^RC2=' | tail -1)" = "icrnl ixon isig icanon echo" ] ||
  fail "terminal modes not restored after SIGTERM"
pass
