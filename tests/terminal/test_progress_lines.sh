#!/bin/bash
# The progress lines of a Student pass: "Computing model .." with its four
# dots on a line of its own, then "Computing data .." with a dot after every
# fifth observation (one within factor of 1000 levels, 3 subjects: 3000
# scores, 600 dots, which fit on the screen below the model line). The work
# may be done before the painter's next frame is due, so no paint need show
# the dots arriving; what must hold is that the painted screen shows both
# lines whole, with every dot, before the menu replaces them. Everything the
# program paints is logged and replayed frame by frame.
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
type_text 1000
send Enter
wait_for "Levels = 1000"
send C-q
wait_for "Type P,S, or F to display Problem or Solution"
tm pipe-pane -t t

# Replay the log into the screens that each paint left: the painter skips
# cells that already hold the right text, so "Computing " of the data line
# may stay from the model line and never appear in the raw log.
frames=$(perl "$(dirname "$0")/paint_frames.pl" <"$TMP/painted")
# For each frame that shows the data line: whether the model line with its
# four dots stands alone on the row above, and the dots of the data line
# (its rows joined, each 80 columns wide, up to the first blank).
lines=$(awk '
  function report() {
    if (start) {
      text = ""
      for (i = start; i <= n; i++) text = text sprintf("%-80s", row[i])
      after = substr(text, 18)
      sub(/ .*$/, "", after)
      dots = after
      gsub(/[^.]/, "", dots)
      print (row[start - 1] == "Computing model ......" ? "model" : "nomodel"), length(after), \
        length(dots)
    }
    n = 0; start = 0
  }
  /^=== frame/ { report(); next }
  { row[++n] = $0; if (!start && index($0, "Computing data ..") == 1) start = n }
  END { report() }' <<<"$frames")
[ -n "$lines" ] || fail "\"Computing data ..\" was never painted"
# The last frame with the data line is the one the menu replaced.
read -r model chars dots <<<"$(tail -1 <<<"$lines")"
[ "$model" = model ] || fail "the model line with four dots is not above the data line"
[ "$dots" = 600 ] && [ "$chars" = 600 ] ||
  fail "the painted data line holds $chars characters with $dots dots after its text, not 600 dots"
pass
