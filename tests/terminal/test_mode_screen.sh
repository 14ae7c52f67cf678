#!/bin/bash
# The mode screen as the terminal shows it: every row, the colours of the
# banner and the text, and the cursor waiting after the prompt.
source "$(dirname "$0")/lib.sh" "$1"

version=$("$KESTRA" --version) || fail "--version failed"
version=${version#kestra }

start_kestra 80 25
wait_for "or Q to quit :"

expected=(
  "Kestra: Program to generate ANOVA data            Version $version"
  "        Exact integer data sets for factorial designs"
  "                         with within- and between-subjects factors"
  ""
  "Select one of two modes:"
  ""
  "   Student mode: Generate sample data sets for computational practice."
  "                 This mode is easier to use."
  ""
  "   Teacher mode: Construct a data set to your specifications."
  "                 This mode allows you to control the data values."
  ""
  "enter S for Student mode, T for Teacher mode, or Q to quit :"
)
for i in "${!expected[@]}"; do
  expect_row $((i + 1)) "${expected[i]}"
done
for r in $(seq 14 25); do expect_row "$r" ""; done

read_colours
for r in 1 2 3; do expect_row_colour "$r" 96; done
for r in 5 7 8 10 11 13; do expect_row_colour "$r" 97; done

# The cursor stands after "quit : ", the blank included.
prompt="enter S for Student mode, T for Teacher mode, or Q to quit : "
[ "$(cursor)" = "$((${#prompt} + 1)),13" ] || fail "cursor at $(cursor), expected $((${#prompt} + 1)),13"

pass
