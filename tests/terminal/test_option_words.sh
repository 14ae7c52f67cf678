#!/bin/bash
# Option words reach the program from the KESTRA variable, whatever the case
# of its name, and from the command line, which wins. Seen through the saved
# Student problem and solution: "Model:" is in it unless MODEL- holds.
source "$(dirname "$0")/lib.sh" "$1"

# Runs a Student pass that saves to FILE, with the given shell prefix and
# arguments, and ends it.
save_solution() {
  local file=$1 prefix=$2 args=$3
  start_session 80 25 "cd '$TMP'; $prefix KESTRA_SEED=1,2,3 KESTRA_RECORD_DIR='$TMP' '$KESTRA' $args; echo \"EXIT=\$?\"; exec sleep 86400"
  wait_for "or Q to quit :"
  send s
  wait_for "Design Specifications:"
  send C-q
  wait_for "Levels Specifications:"
  send C-q
  wait_for "Ctrl-Q to Quit :"
  send f
  wait_for "Enter output file name:"
  type_text "$file"
  send Enter
  wait_row 10 "Type P,S, or F to display Problem or Solution, or save to File; Ctrl-Q to Quit :"
  send C-q
  wait_for "Start over again (y/n) ?"
  send n
  expect_exit 0
  [ -s "$TMP/$file" ] || fail "$file was not written"
}

save_solution plain.txt "" ""
grep -q "^Model:" "$TMP/plain.txt" || fail "the solution has no model by default"

save_solution lower.txt "env kestra=model-" ""
grep -q "^Model:" "$TMP/lower.txt" && fail "'kestra=model-' in the environment was not applied"
grep -q "SOLUTION:" "$TMP/lower.txt" || fail "lower.txt holds no solution"

save_solution args.txt "env KESTRA=model-" "Model+"
grep -q "^Model:" "$TMP/args.txt" || fail "the command line did not win over KESTRA"
pass
