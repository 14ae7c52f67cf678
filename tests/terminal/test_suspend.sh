#!/bin/bash
# Ctrl-Z gives the terminal back to the shell; fg takes it again, repaints
# the screen and reads keys raw as before.
source "$(dirname "$0")/lib.sh" "$1"

start_session 80 25 "HISTFILE=/dev/null PS1='$ ' exec bash --norc --noprofile -i"
wait_row 1 "\$"
type_text "'$KESTRA'"
send Enter
wait_for "or Q to quit :"
send C-z
wait_for "Stopped"
screen | grep -q "Select one of two modes" && fail "the program's screen stays up while it is stopped"
type_text "stty -a | grep -o -- '-\\?icanon' | sed 's/^/MODE:/'"
send Enter
wait_for "MODE:"
screen | grep -qx "MODE:icanon" || fail "the terminal is not in its normal modes while stopped"
type_text "fg"
send Enter
wait_row 5 "Select one of two modes:"
wait_row 13 "enter S for Student mode, T for Teacher mode, or Q to quit :"
screen | grep -q "MODE:" && fail "the shell's text is still on the program's screen"
send q
wait_row 1 "\$ '$KESTRA'"
type_text 'echo "RC=$?"'
send Enter
wait_for "RC=0"
pass
