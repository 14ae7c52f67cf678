#!/bin/bash
# Shrinking the terminal below 80 x 25 while running shows a notice instead
# of a garbled screen; growing it back repaints the whole screen.
source "$(dirname "$0")/lib.sh" "$1"

start_kestra 80 25
wait_for "or Q to quit :"
tm resize-window -t t -x 70 -y 20
wait_for "Please enlarge it." scrollback
wait_for "this terminal is now 70 x 20" scrollback
tm resize-window -t t -x 80 -y 25
wait_row 13 "enter S for Student mode, T for Teacher mode, or Q to quit :"
expect_row 5 "Select one of two modes:"
screen -J | grep -q "enlarge" && fail "the notice stayed on the screen"
send q
expect_exit 0
pass
