#!/bin/bash
# Memory the process may not take (an address-space limit of 100 MB). The
# design that once needed a matrix of 2 GB (no factors, 32767 subjects) now
# runs to the end of its pass under the limit. The largest data table a legal
# design has (11 factors of 2 levels, 7 within, 15 subjects: 30720 scores of
# 2177 values each, 134 MB) does not fit: the program halts with "Out of RAM"
# and status 1, the message stays readable in the normal screen, the
# terminal is given back, and the output file keeps what was written to it.
source "$(dirname "$0")/lib.sh" "$1"

# The sanitizers reserve terabytes of address space at start-up and cannot
# run under such a limit at all.
if grep -qa __asan_init "$KESTRA"; then
  echo "SKIP [$TEST_NAME]: a sanitized build cannot run under an address-space limit"
  exit 0
fi

modes='stty -a | tr " " "\n" | grep -x -e "-\?icanon" -e "-\?echo" | tr "\n" " "; echo'
start_session 80 25 "cd '$TMP'; (ulimit -v 100000; '$KESTRA'); echo \"RC=\$?\"; $modes; echo DONE; exec sleep 86400"
wait_for "or Q to quit :"
send t
wait_for "Design Specifications:"
send C-q
wait_for "Levels Specifications:"
send C-q
teacher_open_output_file out.txt
wait_for "Hit ESC at start of line to quit:"
type_text "before the large design"
send Enter
send Escape
wait_for "Disk File is Open"
send C-q
wait_for "which of the following actions do you want?"
send a
wait_for "TOTAL"
send C-q
wait_for "or Ctrl-Q to exit program :"
send 1
wait_for "Design Specifications:"
send s
type_text 32767
send Enter
wait_for "number of Subjects per group = 32767"
send C-q
wait_for "Levels Specifications:"
send C-q
wait_for "Specification of Terms in Linear Model:"
send C-q
wait_for "which of the following actions do you want?"
send C-q
wait_for "or Ctrl-Q to exit program :"
send 1
wait_for "Design Specifications:"
send w
type_text 7
send Enter
wait_for "number of Within-Ss factors  = 7"
send b
type_text 4
send Enter
wait_for "number of Between-Ss factors = 4"
send s
type_text 15
send Enter
wait_for "number of Subjects per group = 15"
send C-q
wait_for "Levels Specifications:"
send C-q
wait_for "DONE"
screen | grep -qx "RC=1" || fail "the exit status is not 1"
screen | grep -qx "Sorry!  Halting because Out of RAM" || fail "no Out of RAM message in the normal screen"
[ "$(screen | grep -A1 '^RC=' | tail -1)" = "icanon echo" ] || fail "terminal modes not restored"
file=$TMP/out.txt
head -c 28 "$file" | cmp -s - <(printf '* before the large design\r\n ') || fail "the note is not at the top"
grep -q $'^TOTAL .*\r$' "$file" || fail "the ANOVA table is not whole in the file"
[ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the file does not end with CR LF"
pass
