#!/bin/bash
# SIGTERM, SIGHUP and Ctrl-C while a long report waits at "Type space to
# continue" with the output file open: the program ends with 128 + the
# signal, gives the terminal back, and leaves the output file closed with the
# note and the whole report written before, ended by CR LF.
source "$(dirname "$0")/lib.sh" "$1"

modes='stty -a | tr " " "\n" | grep -x -e "-\?icanon" -e "-\?echo" | tr "\n" " "; echo'

# Teacher mode, one within factor, 30 subjects (60 observations), every
# estimate 0; the output file out.txt with one note; the ANOVA table written
# to it; then the decomposition, 61 lines, which pauses on the screen before
# its copy goes to the file.
to_the_pause() {
  local dir=$1
  start_session 80 25 "cd '$dir'; '$KESTRA' 2>'$dir/err'; echo \"RC=\$?\"; $modes; echo DONE; exec sleep 86400"
  wait_for "or Q to quit :"
  send t
  wait_for "Design Specifications:"
  send w
  type_text 1
  send Enter
  send s
  type_text 30
  send Enter
  wait_for "number of Subjects per group = 30"
  send C-q
  wait_for "Levels Specifications:"
  send C-q
  teacher_open_output_file out.txt
  wait_for "Hit ESC at start of line to quit:"
  type_text "first note"
  send Enter
  send Escape
  wait_for "Disk File is Open"
  send C-q
  wait_for "which of the following actions do you want?"
  send a
  wait_for "TOTAL"
  wait_for "or Ctrl-Q to proceed :"
  send d
  wait_for "Type space to continue"
}

check_file() {
  local file=$1 what=$2
  [ -f "$file" ] || fail "$what: no output file"
  head -c 15 "$file" | cmp -s - <(printf '* first note\r\n ') || fail "$what: the note is not at the top"
  grep -q $'^ANOVA Table:\r$' "$file" || fail "$what: the ANOVA table is not in the file"
  grep -q $'^TOTAL .*\r$' "$file" || fail "$what: the ANOVA table is cut short"
  [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$what: the file does not end with CR LF"
  # Every line feed follows a carriage return.
  [ "$(tr -cd '\n' <"$file" | wc -c)" = "$(grep -c $'\r$' "$file")" ] || fail "$what: a line without CR LF"
  ! grep -q "Decomposition Matrix:" "$file" || fail "$what: the file holds a report the signal cut off"
}

for sig in TERM HUP INT; do
  dir=$TMP/$sig
  mkdir -p "$dir"
  to_the_pause "$dir"
  if [ "$sig" = INT ]; then
    send C-c
    want=130
  else
    shell_pid=$(tm display -p -t t '#{pane_pid}')
    kestra_pid=$(pgrep -P "$shell_pid" -x kestra)
    [ -n "$kestra_pid" ] || fail "SIG$sig: no kestra process under the pane's shell"
    kill -"$sig" "$kestra_pid"
    [ "$sig" = TERM ] && want=143 || want=129
  fi
  wait_for "DONE"
  screen | grep -qx "RC=$want" || fail "SIG$sig: the exit status is not $want"
  [ "$(screen | grep -A1 '^RC=' | tail -1)" = "icanon echo" ] || fail "SIG$sig: terminal modes not restored"
  grep -qx "kestra: interrupted" "$dir/err" || fail "SIG$sig: no message on standard error"
  check_file "$dir/out.txt" "SIG$sig"
  tm kill-server 2>/dev/null
done
pass
