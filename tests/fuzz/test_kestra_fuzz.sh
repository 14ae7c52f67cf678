#!/bin/bash
# The kestra_fuzz command as the README describes it: --help prints the
# usage and runs nothing; a short run prints one line per session with its
# seed and keys, and the totals; arguments it cannot use are refused.
set -u
FUZZ=${1:?usage: $0 path/to/kestra_fuzz}
fail() { echo "FAIL [test_kestra_fuzz]: $*" >&2; exit 1; }

help=$("$FUZZ" --help) || fail "--help failed"
[ "$(sed -n 1p <<<"$help")" = "Usage: kestra_fuzz [FIRST-SEED [SESSIONS]]" ] ||
  fail "--help printed: $help"
grep -q "^sessions:" <<<"$help" && fail "--help ran sessions"

out=$("$FUZZ" 5 3) || fail "a short run failed: $out"
[ "$(grep -c '^seed [567]: [0-9]* keys: ' <<<"$out")" = 3 ] || fail "no line per session: $out"
tail -1 <<<"$out" | grep -Eq '^sessions: 3, keys: [0-9]+, findings: 0$' || fail "no totals: $out"

err=$("$FUZZ" five 2>&1 >/dev/null); code=$?
[ "$code" = 2 ] || fail "a bad seed was not refused (code $code)"
grep -q "^Usage: kestra_fuzz" <<<"$err" || fail "no usage for a bad seed: $err"
echo "PASS [test_kestra_fuzz]"
