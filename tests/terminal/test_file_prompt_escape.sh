#!/bin/bash
# A real Escape at Student F's file-name question goes back to the menu with
# nothing written; a name then saves the file, and the row above the next
# prompt says what was written.
source "$(dirname "$0")/lib.sh" "$1"

mkdir "$TMP/work"
start_session 80 25 "cd '$TMP/work' && KESTRA_SEED=4,5,6 '$KESTRA'; echo \"EXIT=\$?\"; exec sleep 86400"
wait_for "or Q to quit :"
send s
wait_for "Design Specifications:"
send C-q
wait_for "Levels Specifications:"
send C-q
prompt="Type P,S, or F to display Problem or Solution, or save to File; Ctrl-Q to Quit :"
wait_for "$prompt"
type_text f
wait_for "Enter output file name:"
send Escape
# The menu's prompt comes back below the name question.
end=$(($(now_ms) + DEADLINE_SECONDS * 1000))
until [ "$(screen | grep -cF "$prompt")" = 2 ]; do
  [ "$(now_ms)" -lt "$end" ] || fail "the menu did not come back after Escape"
  sleep 0.02
done
[ -z "$(ls -A "$TMP/work")" ] || fail "Escape left files: $(ls -A "$TMP/work")"

type_text f
type_text "ex.txt"
send Enter
wait_for "Saved ex.txt ("
lines=$(grep -c $'\r$' "$TMP/work/ex.txt")
wait_for "Saved ex.txt ($lines lines)."
send C-q
wait_for "Start over again (y/n) ?"
send n
expect_exit 0
[ "$(ls -A "$TMP/work")" = "ex.txt" ] || fail "files written: $(ls -A "$TMP/work")"
pass
