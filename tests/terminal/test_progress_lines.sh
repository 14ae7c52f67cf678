#!/bin/bash
# The progress lines of a large Student pass: "Computing model .." with its
# four dots, then "Computing data .." with dots that appear while the scores
# are computed (one within factor of 10922 levels, 3 subjects: 32766 scores).
# Everything the program paints is logged, so that lines that stand on the
# screen only briefly are still seen, and the dots are seen to arrive in more
# than one paint.
source "$(dirname "$0")/lib.sh" "$1"

start_kestra 80 25
tm pipe-pane -o -t t "cat >> '$TMP/painted'"
wait_for "or Q to quit :"
send s
wait_for "Design Specifications:"
type_text w
type_text 1
send Enter
send C-q
wait_for "Levels Specifications:"
type_text a
type_text 10922
send Enter
wait_for "Levels = 10922"
send C-q
DEADLINE_SECONDS=$((DEADLINE_SECONDS * 6))
wait_for "Type P,S, or F to display Problem or Solution"
tm pipe-pane -t t

# Replay the log into the screens that each paint left: the painter skips
# cells that already hold the right text, so "Computing " of the data line
# may stay from the model line and never appear in the raw log.
frames=$(perl "$(dirname "$0")/paint_frames.pl" <"$TMP/painted")
grep -qF "Computing model ......" <<<"$frames" ||
  fail "the model's progress line with four dots was never painted"
grep -qF "Computing data .." <<<"$frames" || fail "\"Computing data ..\" was never painted"
# Paints from the first screen with the data line up to the menu: the dots
# must arrive in more than one of them.
paints=$(awk '/^=== frame/ { n++ } /Computing data \.\./ && !first { first = n }
  /Type P,S, or F/ && !menu { menu = n } END { print (menu ? menu : n) - first }' <<<"$frames")
[ "$paints" -ge 2 ] || fail "the dots of the data computation came in $paints paints"
pass
