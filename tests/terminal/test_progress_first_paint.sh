#!/bin/bash
# The model's progress line reaches the terminal before the slow part of the
# build, not together with the menu after it: keys typed as fast as tmux
# sends them (the levels, Enter and Ctrl-Q within a few milliseconds), then
# a build whose decomposition matrix takes a while (3000 levels, 9000
# scores). A screen with the line and the dots of the first three steps,
# before the fourth dot and before the data line, must have been painted.
source "$(dirname "$0")/lib.sh" "$1"

start_kestra 80 25
tm pipe-pane -o -t t "cat >> '$TMP/painted'"
wait_for "or Q to quit :"
send s
wait_for "Design Specifications:"
type_text w1
send Enter
send C-q
wait_for "Levels Specifications:"
type_text a3000
send Enter
send C-q
DEADLINE_SECONDS=$((DEADLINE_SECONDS * 6))
wait_for "Type P,S, or F to display Problem or Solution"
tm pipe-pane -t t

frames=$(perl "$(dirname "$0")/paint_frames.pl" <"$TMP/painted")
grep -qx "Computing model ....." <<<"$frames" ||
  fail "no screen showed the model's progress line while its matrix was built"
pass
