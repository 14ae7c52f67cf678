#!/bin/bash
# A whole Student-mode run through the real keys: Ctrl-Q leaves the design
# and levels dialogs, P shows the problem, Ctrl-Q and 'n' end the run, and
# the exit message stays readable in the normal screen after the terminal is
# given back.
source "$(dirname "$0")/lib.sh" "$1"

mkdir -p "$TMP/rec"
start_session 80 25 "printf 'BEFORE\n'; KESTRA_SEED=1,2,3 KESTRA_RECORD_DIR='$TMP/rec' '$KESTRA'; echo \"EXIT=\$?\"; exec sleep 86400"
wait_for "or Q to quit :"
send s
wait_for "Design Specifications:"
send C-q
wait_for "Levels Specifications:"
send C-q
wait_for "Type P,S, or F to display Problem or Solution, or save to File; Ctrl-Q to Quit :"
send p
wait_for "Sub  3:"
send C-q
wait_for "Start over again (y/n) ?"
send n
expect_exit 0

# The normal screen: the line before the run, then the last screen of the
# run (two empty rows, the message and one empty row), then the shell's line.
shown=$(scrollback | sed -n '1,6p' | tr '\n' '|')
[ "$shown" = "BEFORE|||Kestra terminated normally.||EXIT=0|" ] || fail "the normal screen shows: $shown"
[ "$(ls "$TMP/rec" | wc -l)" = 1 ] || fail "no usage record was written in the record directory"
pass
