#!/bin/bash
# `kestra make` stopped part-way: Ctrl-C at the terminal, SIGTERM and SIGHUP
# end the run (and its pdflatex) with 130, 143 and 129 and one line, remove
# the staging folder and pdflatex's folders, and leave --out as it was; a
# second run into a folder that a run holds is refused, and the first run's
# class set is entirely its own.
source "$(dirname "$0")/lib.sh" "$1"

cd "$TMP" || fail "no temporary folder"
mkdir tex || fail "no folder for pdflatex"

# Waits until a shell condition holds (every wait has the deadline).
wait_until() {
  local end=$(($(now_ms) + DEADLINE_SECONDS * 1000))
  until eval "$1"; do
    [ "$(now_ms)" -lt "$end" ] || fail "timed out waiting until $1"
    sleep 0.02
  done
}
staging() { compgen -G "$TMP/.$1.kestra-new-*" >/dev/null; }
latex_folders() { compgen -G "$TMP/tex/kestra-tex-*" >/dev/null; }
# A process (pdflatex) still working in one of those folders.
latex_running() {
  local p
  for p in /proc/[0-9]*; do
    [[ "$(readlink "$p/cwd" 2>/dev/null)" == "$TMP/tex/"* ]] && return 0
  done
  return 1
}
left_beside() { compgen -G "$TMP/.$1.kestra-*" >/dev/null; }

BIG="--within 1 --between 1 --levels 5,4 --subjects 5 --count 100000 --secret s"
"$KESTRA" make --count 3 --secret s --out o 2>err || fail "the first class set: $(cat err)"
cp -a o before

# SIGHUP and SIGTERM while the files are written: the class set it would
# replace stays whole.
for case in HUP:129:"a hang-up" TERM:143:"a terminate signal"; do
  IFS=: read -r sig code words <<<"$case"
  # shellcheck disable=SC2086
  "$KESTRA" make $BIG --out o --force 2>err &
  pid=$!
  wait_until "staging o"
  kill -"$sig" "$pid"
  wait "$pid"
  rc=$?
  [ "$rc" = "$code" ] || fail "SIG$sig: exit $rc, expected $code: $(cat err)"
  [ "$(cat err)" = "kestra make: stopped by $words; o is as it was" ] ||
    fail "SIG$sig printed '$(cat err)'"
  diff -r before o >/dev/null || fail "SIG$sig changed the earlier class set"
  ! left_beside o || fail "SIG$sig left $(ls -d "$TMP"/.o.kestra-*)"
done

if command -v pdflatex >/dev/null; then
  # SIGTERM while pdflatex runs: it is ended and its folder removed.
  TMPDIR=$TMP/tex "$KESTRA" make --count 5 --secret s --format pdf --out p 2>err &
  pid=$!
  wait_until latex_folders
  kill -TERM "$pid"
  wait "$pid"
  rc=$?
  [ "$rc" = 143 ] || fail "SIGTERM during pdflatex: exit $rc: $(cat err)"
  ! latex_running || fail "pdflatex kept running after SIGTERM"
  ! latex_folders || fail "SIGTERM left $(ls "$TMP/tex")"
  [ ! -e p ] && ! left_beside p || fail "SIGTERM during pdflatex left files"

  # Ctrl-C at the terminal reaches kestra (pdflatex runs in a process group
  # of its own): the same.
  start_session 80 25 "cd '$TMP' && TMPDIR='$TMP/tex' '$KESTRA' make --count 5 --secret s \
    --format pdf --out q; echo \"EXIT=\$?\"; exec sleep 86400"
  wait_until latex_folders
  send C-c
  expect_exit 130
  wait_for "kestra make: stopped by an interrupt; q is as it was"
  ! latex_running || fail "pdflatex kept running after Ctrl-C"
  ! latex_folders || fail "Ctrl-C left $(ls "$TMP/tex")"
  [ ! -e q ] && ! left_beside q || fail "Ctrl-C left files"
else
  echo "pdflatex is not installed: the stops during pdflatex are not tried"
fi

# Two runs into one folder: the second is refused while the first holds it,
# and the first's class set is whole.
"$KESTRA" make --within 1 --between 1 --levels 5,4 --subjects 5 --count 5000 --secret s \
  --out two 2>err1 &
pid=$!
wait_until "staging two"
"$KESTRA" make --count 3 --secret other --out two 2>err2
rc=$?
[ "$rc" = 2 ] || fail "the second run exited $rc: $(cat err2)"
grep -q "^kestra make: another kestra make is writing two (it holds .*\.two\.kestra-lock)" err2 ||
  fail "the second run said '$(cat err2)'"
wait "$pid" || fail "the first run failed: $(cat err1)"
[ "$(wc -l <two/index.csv)" = 5001 ] || fail "index.csv is not the first run's"
[ "$(ls two | wc -l)" = 5001 ] || fail "the folder is not the first run's"
! left_beside two || fail "the runs left $(ls -d "$TMP"/.two.kestra-*)"

# More students than the process may have open files.
(ulimit -n 64 && "$KESTRA" make --count 300 --secret s --format text,csv-long --out many 2>err) ||
  fail "300 students with 64 open files: $(cat err)"
[ "$(ls many | wc -l)" = 301 ] || fail "300 students with 64 open files made $(ls many | wc -l)"
pass
