#!/bin/bash
# The first build of the README on a machine without GoogleTest (and, with
# the command line left out, without ReadStat), both hidden from CMake here:
# the configuration succeeds, builds the program, and says in a line of its
# own that the tests are not built and why. Asked for the tests with
# -DKESTRA_TESTS=ON, it stops and names what is missing. Only configures
# (seconds), in a folder of its own.
set -u
SRC=${1:?usage: $0 source-dir}
TMP=$(mktemp -d "${TMPDIR:-/tmp}/kestra-configure.XXXXXX")
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL [test_configure]: $*" >&2; exit 1; }

no_gtest=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)
cmake -S "$SRC" -B "$TMP/plain" "${no_gtest[@]}" >"$TMP/plain.log" 2>&1 ||
  fail "the program could not be configured without GoogleTest: $(tail -5 "$TMP/plain.log")"
grep -q "The tests are not built, for want of GoogleTest (apt-get install libgtest-dev)" \
  "$TMP/plain.log" || fail "no line tells that the tests are not built: $(cat "$TMP/plain.log")"
cmake --build "$TMP/plain" --target help >"$TMP/targets" 2>/dev/null
grep -qx "\.\.\. kestra" "$TMP/targets" || fail "the configured build has no kestra target"
grep -qx "\.\.\. kestra_tests" "$TMP/targets" && fail "the tests were configured without GoogleTest"

# ReadStat hidden too (the system's header and library folders are, for
# find_path and find_library): the program is still configured.
hide=("${no_gtest[@]}" -DKESTRA_COMMAND=OFF
      -DCMAKE_IGNORE_PATH=/usr/include\;/usr/lib/x86_64-linux-gnu\;/usr/lib)
cmake -S "$SRC" -B "$TMP/bare" "${hide[@]}" >"$TMP/bare.log" 2>&1 ||
  fail "the program could not be configured without ReadStat: $(tail -5 "$TMP/bare.log")"
grep -q "ReadStat was not found: this build writes no SPSS files" "$TMP/bare.log" ||
  fail "no line tells that ReadStat is missing: $(cat "$TMP/bare.log")"

cmake -S "$SRC" -B "$TMP/tests" -DKESTRA_TESTS=ON "${hide[@]}" >"$TMP/tests.log" 2>&1 &&
  fail "-DKESTRA_TESTS=ON configured without GoogleTest"
# CMake wraps the message: its words are compared with the lines joined.
tr -s '\n ' '  ' <"$TMP/tests.log" |
  grep -q "The tests need what was not found: GoogleTest (apt-get install libgtest-dev), ReadStat" ||
  fail "the stop does not name GoogleTest and ReadStat: $(cat "$TMP/tests.log")"
echo "PASS [test_configure]"
