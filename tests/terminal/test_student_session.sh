#!/bin/bash
# A whole Student session with fixed seeds through the real keys: the design
# (W = 1, B = 1) and levels (A = 3), the problem, the solution with its
# pauses, the problem and solution saved to a file, 'n' and the exit
# message. The file must hold both sections in CR LF lines.
source "$(dirname "$0")/lib.sh" "$1"

start_session 80 25 "cd '$TMP'; KESTRA_SEED=11,22,33 KESTRA_RECORD_DIR='$TMP/none' '$KESTRA'; echo \"EXIT=\$?\"; exec sleep 86400"
wait_for "or Q to quit :"
send s
wait_for "Design Specifications:"
type_text w; type_text 1; send Enter
type_text b; type_text 1; send Enter
wait_for "number of Between-Ss factors = 1"
send C-q
wait_for "Levels Specifications:"
type_text a; type_text 3; send Enter
wait_for "Levels = 3"
send C-q
wait_for "save to File; Ctrl-Q to Quit :"
send p
wait_for "Sub  3:"
type_text s
# The solution is longer than a page: answer every pause until the menu
# prompt follows the ANOVA table's last row.
end=$(($(now_ms) + DEADLINE_SECONDS * 1000))
pauses=0
until screen | grep -q "^TOTAL " && screen | grep -v '^$' | tail -1 | grep -q "save to File; Ctrl-Q to Quit :\$"; do
  if screen | grep -v '^$' | tail -1 | grep -q "^Type space to continue :\$"; then
    send Space
    pauses=$((pauses + 1))
    sleep 0.1
  fi
  [ "$(now_ms)" -lt "$end" ] || fail "the solution never came back to the menu"
  sleep 0.05
done
[ "$pauses" -ge 1 ] || fail "the solution did not pause"
type_text f
wait_for "Enter output file name:"
type_text exercise.txt
send Enter
wait_for "save to File; Ctrl-Q to Quit :"
send C-q
wait_for "Start over again (y/n) ?"
send n
expect_exit 0
scrollback | grep -qF "Kestra terminated normally." || fail "no exit message on the normal screen"

file=$TMP/exercise.txt
[ -s "$file" ] || fail "the exercise file was not written"
head -c 44 "$file" | grep -qF "**************** PROBLEM: ****************" || fail "no PROBLEM line first"
grep -qaF "**************** SOLUTION: ****************" "$file" || fail "no SOLUTION line"
grep -qaF "ANOVA Table:" "$file" || fail "no ANOVA table in the file"
[ "$(tr -cd '\n' <"$file" | wc -c)" = "$(grep -c $'\r$' "$file")" ] || fail "a line of the file does not end in CR LF"
pass
