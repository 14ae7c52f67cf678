#!/bin/bash
# Memory the process may not take. First under an address-space limit of
# 100 MB: the design that once needed a matrix of 2 GB (no factors, 32767
# subjects) and the design with the most terms and values (11 factors of 2
# levels, 7 within, 15 subjects: 30720 scores of 2177 terms, which once took
# a data table of 134 MB) both have their data set computed. Then a process whose
# address space is capped just above what it already uses: the large design
# cannot get its few megabytes, the program halts with "Out of RAM" and
# status 1, the message stays readable in the normal screen, the terminal is
# given back, and the output file keeps what was written to it.
source "$(dirname "$0")/lib.sh" "$1"

# The sanitizers reserve terabytes of address space at start-up and cannot
# run under such a limit at all.
if grep -qa __asan_init "$KESTRA"; then
  echo "SKIP [$TEST_NAME]: a sanitized build cannot run under an address-space limit"
  exit 0
fi

modes='stty -a | tr " " "\n" | grep -x -e "-\?icanon" -e "-\?echo" | tr "\n" " "; echo'

# Teacher mode from the mode question: the design dialog's keys (w, b, s
# with their numbers), the levels left at 2, the terms screen passed.
teacher_design() {
  local within=$1 between=$2 subjects=$3
  wait_for "Design Specifications:"
  send w
  type_text "$within"
  send Enter
  wait_for "number of Within-Ss factors  = $within"
  send b
  type_text "$between"
  send Enter
  wait_for "number of Between-Ss factors = $between"
  send s
  type_text "$subjects"
  send Enter
  wait_for "number of Subjects per group = $subjects"
  send C-q
  wait_for "Levels Specifications:"
  send C-q
}

# Past the terms screen (the data set is computed on the way to the menu),
# then back to the design dialog.
menu_and_next_design() {
  wait_for "Specification of Terms in Linear Model:"
  send C-q
  wait_for "which of the following actions do you want?"
  send C-q
  wait_for "or Ctrl-Q to exit program :"
  send 1
}

start_session 80 25 "cd '$TMP'; (ulimit -v 100000; '$KESTRA'); echo \"RC=\$?\"; echo DONE; exec sleep 86400"
wait_for "or Q to quit :"
send t
teacher_design 0 0 32767
menu_and_next_design
teacher_design 7 4 15
menu_and_next_design
wait_for "Design Specifications:"
send C-q
wait_for "Levels Specifications:"
send C-q
wait_for "Specification of Terms in Linear Model:"
send C-q
wait_for "which of the following actions do you want?"
send C-q
wait_for "or Ctrl-Q to exit program :"
send C-q
wait_for "DONE"
screen | grep -qx "RC=0" || fail "the largest designs did not run under 100 MB"

start_session 80 25 "cd '$TMP'; sh -c 'echo \$\$ >pid; exec \"$KESTRA\"'; echo \"RC=\$?\"; $modes; echo DONE; exec sleep 86400"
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
pid=$(cat "$TMP/pid")
used_kb=$(awk '/^VmSize:/ {print $2}' "/proc/$pid/status")
[ -n "$used_kb" ] || fail "no VmSize for process $pid"
prlimit --pid "$pid" --as=$(((used_kb + 1024) * 1024)) || fail "prlimit refused"
send 1
teacher_design 7 4 15
# The halt comes in the build or in the data computation of the ANOVA table.
for _ in $(seq 1 100); do
  shown=$(screen)
  if grep -q "^DONE" <<<"$shown"; then break; fi
  if grep -q "Specification of Terms in Linear Model:" <<<"$shown"; then send C-q; fi
  if grep -q "which of the following actions do you want?" <<<"$shown"; then send a; fi
  sleep 0.1
done
wait_for "DONE"
screen | grep -qx "RC=1" || fail "the exit status is not 1"
screen | grep -qx "Sorry!  Halting because Out of RAM" || fail "no Out of RAM message in the normal screen"
[ "$(screen | grep -A1 '^RC=' | tail -1)" = "icanon echo" ] || fail "terminal modes not restored"
file=$TMP/out.txt
head -c 28 "$file" | cmp -s - <(printf '* before the large design\r\n ') || fail "the note is not at the top"
grep -q $'^TOTAL .*\r$' "$file" || fail "the ANOVA table is not whole in the file"
[ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the file does not end with CR LF"
pass
