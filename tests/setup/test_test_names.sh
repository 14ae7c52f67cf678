#!/bin/bash
# The names of the tests as the test binary lists them: every name and every
# parameter description is readable text (no "N-byte object <...>" dump of a
# parameter's bytes) and at most 100 columns wide, so that a listing or a
# failure report can be read in a terminal.
set -u
TESTS=${1:?usage: $0 path/to/kestra_tests}
fail() { echo "FAIL [test_test_names]: $*" >&2; exit 1; }

list=$("$TESTS" --gtest_list_tests) || fail "the test binary could not list its tests"
[ -n "$list" ] || fail "the test binary listed nothing"
dumped=$(grep -E -- '-byte object <' <<<"$list")
[ -z "$dumped" ] || fail "parameters shown as bytes (give the case a PrintTo):
$dumped"
wide=$(awk 'length($0) > 100' <<<"$list")
[ -z "$wide" ] || fail "lines wider than 100 columns:
$wide"
unprintable=$(LC_ALL=C grep -n '[^[:print:]]' <<<"$list")
[ -z "$unprintable" ] || fail "raw control bytes in the listing:
$unprintable"
echo "PASS [test_test_names]"
