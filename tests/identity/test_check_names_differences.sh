#!/bin/bash
# kestra_identity --check fails, and names the item, for each way a manifest
# and a fresh run can disagree: a fingerprint that differs (with the
# arguments that make the item again), a line that no item produced, an item
# without a line, and a malformed line; the recorded manifest itself passes.
# Run on the make corpus, which takes a fraction of a second.
set -u
TOOL=${1:?usage: $0 path/to/kestra_identity tests/identity}
MANIFESTS=${2:?usage: $0 path/to/kestra_identity tests/identity}
fail() { echo "FAIL [test_check_names_differences]: $*" >&2; exit 1; }
dir=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$dir"' EXIT

"$TOOL" --check "$MANIFESTS" make >/dev/null || fail "the recorded make manifest does not pass"

# One fingerprint changed, one line dropped, one line for no item added.
zeros=0000000000000000000000000000000000000000000000000000000000000000
awk -v zeros="$zeros" '
  $2 == "seed/one/key.txt" { print zeros "  " $2; next }
  $2 == "seed/one/problem.txt" { next }
  { print }
  END { print zeros "  no-such-run/file.txt" }' "$MANIFESTS/make.sha256" >"$dir/make.sha256"
out=$("$TOOL" --check "$dir" make); code=$?
[ "$code" = 1 ] || fail "a doctored manifest passed (code $code): $out"
grep -qx "DIFFERS seed/one/key.txt" <<<"$out" || fail "the changed item is not named: $out"
grep -qx "  recorded: $zeros" <<<"$out" || fail "no recorded fingerprint: $out"
grep -q "^  kestra make --within 1 --between 1 --levels 3,2 .* --out one$" <<<"$out" ||
  fail "no arguments to make the item again: $out"
grep -qx "NEW seed/one/problem.txt" <<<"$out" || fail "the item without a line is not named: $out"
grep -qx "MISSING no-such-run/file.txt" <<<"$out" || fail "the line for no item is not named: $out"
grep -q "^make: [0-9]* items, 3 differ" <<<"$out" ||
  fail "the summary does not count 3 differences: $out"

printf 'not a manifest line\n' >"$dir/make.sha256"
err=$("$TOOL" --check "$dir" make 2>&1 >/dev/null); code=$?
[ "$code" = 2 ] || fail "a malformed manifest was not refused (code $code)"
grep -q "make.sha256:1: not a line" <<<"$err" || fail "the malformed line is not named: $err"
echo "PASS [test_check_names_differences]"
