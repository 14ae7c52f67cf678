#!/bin/bash
# --help, --version and a bad setting: answered before the terminal is
# touched, with their exit statuses.
source "$(dirname "$0")/lib.sh" "$1"

out=$("$KESTRA" --help </dev/null 2>"$TMP/err"); rc=$?
[ "$rc" = 0 ] || fail "--help exited $rc"
for word in "Ctrl-Q" "ESC" "MODEL+" "CORRECTED-" "KESTRA_SEED" "KESTRA_RECORD_DIR" "128+n"; do
  grep -qF -- "$word" <<<"$out" || fail "--help does not mention $word"
done
[ ! -s "$TMP/err" ] || fail "--help wrote to stderr"
[[ $out != *$'\e'* ]] || fail "--help wrote escape sequences"

out=$("$KESTRA" --version </dev/null); rc=$?
[ "$rc" = 0 ] || fail "--version exited $rc"
[[ $out =~ ^kestra\ [0-9]+\.[0-9]+ ]] || fail "--version printed '$out'"

for bad in "abc" "1,2" "1,2,30000" "1,2,3,4" "-1,2,3"; do
  out=$(KESTRA_SEED=$bad "$KESTRA" </dev/null 2>"$TMP/err"); rc=$?
  [ "$rc" = 2 ] || fail "KESTRA_SEED=$bad exited $rc"
  [ -z "$out" ] || fail "KESTRA_SEED=$bad drew on the terminal"
  grep -q "^kestra: KESTRA_SEED" "$TMP/err" || fail "KESTRA_SEED=$bad gave '$(cat "$TMP/err")'"
done
# A good one gets past the settings (and then ends at the end of input).
KESTRA_SEED=1,2,3 "$KESTRA" </dev/null >/dev/null 2>"$TMP/err"; rc=$?
[ "$rc" = 1 ] || fail "KESTRA_SEED=1,2,3 exited $rc"
grep -qx "kestra: end of input; stopping." "$TMP/err" || fail "KESTRA_SEED=1,2,3 gave '$(cat "$TMP/err")'"
pass
