#!/bin/bash
# 'q' at the mode prompt ends the program with exit status 0 and leaves
# nothing of it in the normal screen.
source "$(dirname "$0")/lib.sh" "$1"

start_session 80 25 "printf 'BEFORE\n'; '$KESTRA'; echo \"EXIT=\$?\"; exec sleep 86400"
wait_for "or Q to quit :"
send q
expect_exit 0
# Nothing but the shell's lines: no banner, no mode text, no message.
shown=$(scrollback | grep -v '^$' | tr '\n' '|')
[ "$shown" = "BEFORE|EXIT=0|" ] || fail "the normal screen shows: $shown"
pass
