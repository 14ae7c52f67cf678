#!/bin/bash
# The output file on a device that takes nothing (/dev/full): the failure is
# told on the options screen as soon as the file is opened, the program goes
# on, and the exit names the incomplete file on standard error after the
# terminal is given back.
source "$(dirname "$0")/lib.sh" "$1"

start_session 80 25 "cd '$TMP'; '$KESTRA' 2>'$TMP/err'; echo \"EXIT=\$?\"; exec sleep 86400"
wait_for "or Q to quit :"
send t
wait_for "Design Specifications:"
send C-q
wait_for "Levels Specifications:"
send C-q
teacher_open_output_file /dev/full
wait_for "Overwrite it, Append to it, Respecify name, or Quit program :"
send o
wait_for "Hit ESC at start of line to quit:"
send Escape
wait_for 'Cannot write output file "/dev/full": No space left on device'
# The program goes on: a report, the menu, and a normal end.
send C-q
wait_for "which of the following actions do you want?"
send a
wait_for "TOTAL"
send C-q
wait_for "or Ctrl-Q to exit program :"
send C-q
expect_exit 0
scrollback | grep -qx "Kestra terminated normally." || fail "no exit message"
grep -qxF 'kestra: output file "/dev/full" is incomplete: No space left on device' "$TMP/err" ||
  fail "standard error holds: $(cat "$TMP/err")"
pass
