#!/bin/bash
# A terminal one column too narrow, and one row too short: each gets the
# clear message and status 1, and is left in its own modes.
source "$(dirname "$0")/lib.sh" "$1"

for size in "79 25" "80 24"; do
  read -r cols rows <<<"$size"
  start_session "$cols" "$rows" "'$KESTRA'; echo \"RC=\$?\"; stty -a | grep -o -- '-\?icanon'; echo DONE; exec sleep 86400"
  wait_for "DONE"
  shown=$(scrollback | grep -v '^$' | tr '\n' '|')
  want="kestra: this terminal is $cols x $rows; Kestra needs at least 80 columns and 25 rows.|RC=1|icanon|DONE|"
  [ "$shown" = "$want" ] || fail "$cols x $rows: the terminal shows: $shown"
  tm kill-server 2>/dev/null
done
pass
