#!/bin/bash
# Keys from a pipe or a file: at their end the program stops with status 1
# and a message on standard error, at once, instead of waiting for ever.
source "$(dirname "$0")/lib.sh" "$1"

msg="kestra: end of input; stopping."
# Each case: a shell command that feeds standard input.
cases=(
  "printf ''"
  "printf 's'"
  "printf 's\\033[A\\033OP\\033'"
  "cat /dev/null"
)
script=""
for i in "${!cases[@]}"; do
  script+="${cases[i]} | '$KESTRA' 2>'$TMP/err$i'; echo \"CASE$i=\$?\"; "
done
script+="'$KESTRA' </dev/null >'$TMP/out' 2>'$TMP/err_null'; echo \"NULL=\$?\"; echo DONE; exec sleep 86400"
start_session 80 25 "$script"
# A program that spins at the end of its input never gets here.
wait_for "DONE"

for i in "${!cases[@]}"; do
  scrollback | grep -qx "CASE$i=1" || fail "'${cases[i]} | kestra' did not end with status 1"
  grep -qxF "$msg" "$TMP/err$i" || fail "'${cases[i]} | kestra' wrote '$(cat "$TMP/err$i")' to stderr"
done
scrollback | grep -qx "NULL=1" || fail "kestra </dev/null >file did not end with status 1"
grep -qxF "$msg" "$TMP/err_null" || fail "kestra </dev/null wrote '$(cat "$TMP/err_null")'"
# With output to a file the frames still go there, and the terminal is left
# as it was.
grep -q "Select one of two modes:" "$TMP/out" || fail "no mode screen in the output file"
pass
