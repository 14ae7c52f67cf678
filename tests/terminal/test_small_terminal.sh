#!/bin/bash
# A terminal smaller than 80 x 25 gets a clear message and status 1, and is
# left as it was.
source "$(dirname "$0")/lib.sh" "$1"

start_session 70 20 "'$KESTRA'; echo \"RC=\$?\"; stty -a | grep -o -- '-\?icanon'; echo DONE; exec sleep 86400"
wait_for "DONE"
shown=$(scrollback | grep -v '^$' | tr '\n' '|')
want="kestra: this terminal is 70 x 20; Kestra needs at least 80 columns and 25 rows.|RC=1|icanon|DONE|"
[ "$shown" = "$want" ] || fail "the terminal shows: $shown"
pass
