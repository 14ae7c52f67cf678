#!/bin/bash
# `kestra make` and `kestra --design` from the real binary: a class set with
# the secret from the environment made twice alike, nothing on standard error
# when it is no terminal, the progress bar's summary when it is one, and bad
# arguments and design files stopped with exit code 2.
source "$(dirname "$0")/lib.sh" "$1"

cd "$TMP" || fail "no temporary folder"

# Not a terminal: nothing but errors.
KESTRA_SECRET="class of 2026" "$KESTRA" make --within 1 --between 1 --levels 3,2 --count 3 \
  --out one </dev/null >out 2>err; rc=$?
[ "$rc" = 0 ] || fail "make exited $rc: $(cat err)"
[ ! -s out ] && [ ! -s err ] || fail "make wrote '$(cat out err)'"
for f in one/index.csv one/001/problem.txt one/003/key.txt; do
  [ -s "$f" ] || fail "$f is missing"
done
# The same secret makes the same class set; the secret is kept nowhere.
printf 'class of 2026\n' >secret
"$KESTRA" make --within 1 --between 1 --levels 3,2 --count 3 --secret-file secret \
  --out two </dev/null 2>err || fail "make with --secret-file: $(cat err)"
diff -r one two >/dev/null || fail "the same secret made different class sets"
! grep -rq "class of 2026" one || fail "the secret was written into the class set"
# Without --force nothing is replaced.
"$KESTRA" make --within 1 --between 1 --levels 3,2 --count 3 --secret-file secret \
  --out two </dev/null 2>err; rc=$?
[ "$rc" = 2 ] || fail "a second make exited $rc"
grep -q "holds a class set; give --force to replace it" err || fail "no --force message: $(cat err)"

"$KESTRA" make --within 1 --levels 1 --seed 1,2,3 --out bad </dev/null 2>err; rc=$?
[ "$rc" = 2 ] || fail "a level of 1 exited $rc"
grep -qx "kestra make: the design: factor A must have at least 2 levels (it has 1)" err ||
  fail "a level of 1 gave '$(cat err)'"
[ ! -e bad ] || fail "a refused class set created its folder"

# Design files.
printf 'within = 1\nlevels = [3, 4]\n' >bad.toml
"$KESTRA" --design bad.toml </dev/null >out 2>err; rc=$?
[ "$rc" = 2 ] || fail "--design bad.toml exited $rc"
grep -qx "kestra: bad.toml:2: 2 levels given for a design of 1 factor" err ||
  fail "--design bad.toml gave '$(cat err)'"
[ ! -s out ] || fail "--design bad.toml drew on the terminal"

# A terminal: the bar ends in the summary line.
start_session 80 25 "'$KESTRA' make --count 300 --secret s --within 1 --between 1 --levels 5,4 \
  --subjects 5 --out '$TMP/big'; echo \"EXIT=\$?\"; exec sleep 86400"
expect_exit 0
wait_for "Wrote 300 exercises to $TMP/big"
screen | grep -q '\[#' && fail "the progress bar was left on the screen"
[ "$(wc -l <"$TMP/big/index.csv")" = 301 ] || fail "index.csv does not list 300 exercises"

# --design opens the file in Teacher mode: the design dialog with its counts.
printf 'within = 1\nbetween = 1\nsubjects = 4\nlevels = [3, 2]\n' >good.toml
start_kestra 80 25 "--design '$TMP/good.toml'"
wait_for "number of Subjects per group = 4"
row 3 | grep -q "^Disk File is Closed" || fail "no Teacher header"
send C-q
wait_for "Factor A (within) : Levels = 3"
send C-c
expect_exit 130
pass
