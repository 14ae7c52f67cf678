#!/bin/bash
# Cursor, editing and function keys send escape sequences; none of their
# bytes may reach a prompt as letters. F2 ends in Q and F4 in S, Down in B:
# leaked, they would quit, pick Student mode or start changing a number.
# In a number field they are ignored as well. Ctrl-Q gets through to proceed.
source "$(dirname "$0")/lib.sh" "$1"

ignored=(Up Down Left Right Home End PPage NPage IC DC F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12
         C-Up S-Down M-Left C-PPage S-F5 Escape)

start_kestra 80 25
wait_for "or Q to quit :"
for k in "${ignored[@]}"; do send "$k"; done
send t
wait_for "Design Specifications:"
expect_row 3 "Disk File is Closed      with within- and between-subjects factors"

prompt="Type W, B, or S, to change the corresponding number, or Ctrl-Q to proceed:"
for k in "${ignored[@]}"; do send "$k"; done
send w
# In a number field too: no echo, no failed entry.
for k in Up Down Left Right Home End PPage NPage IC DC F1 F4 F12 C-Up S-Down; do send "$k"; done
type_text "2"
send Enter
wait_row 7 "number of Within-Ss factors  = 2"
expect_row 5 "Design Specifications:"
expect_row 6 ""
expect_row 8 "number of Between-Ss factors = 0"
expect_row 9 "number of Subjects per group = 3"
expect_row 10 ""
expect_row 11 "$prompt"
expect_row 12 ""

send C-q
wait_for "Levels Specifications:"
send C-c
expect_exit 130
pass
