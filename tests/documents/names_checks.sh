#!/usr/bin/env bash
# A design whose names would break every format if written as they stand
# (names/hard.toml), made by kestra make into every format, then read by the
# programs the files are for: R reads both CSVs and anova.csv with the names
# as given and the SPSS file with haven and foreign (valid variable names,
# the full names as labels, the level labels as value labels, the scores of
# the wide CSV), anova.R reproduces the key, xmllint reads the quiz (whose
# cloze blanks are exactly those of the same exercise without names), and
# pdflatex compiles the LaTeX documents (when installed).
# Exit code 77 (skipped) when Rscript, haven or foreign is missing.
# Usage: names_checks.sh KESTRA TEST_SOURCE_FOLDER
set -uo pipefail
kestra=$1
here=$2
# shellcheck source=r_check_support.sh
. "$here/r_check_support.sh"
need_r "haven foreign" "r-cran-haven r-cran-foreign"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
formats=text,csv-long,csv-wide,anova-csv,r,sav,moodle,latex
if command -v pdflatex >/dev/null; then
  formats=$formats,pdf
else
  echo "NOTE: pdflatex is not installed; the LaTeX documents were not compiled"
fi
cp "$here/names/hard.toml" "$work/hard.toml"
if ! "$kestra" make --design "$work/hard.toml" --seed 1,2,3 --format "$formats" --out "$work/named"; then
  echo "FAIL: kestra make refused or failed the design with hard names"
  exit 1
fi
# The same exercise without names, for the quiz's blanks.
grep -v '^[A-Z] = \|^score\|^unit\|^scenario\|^\[names\]' "$work/hard.toml" >"$work/plain.toml"
if ! "$kestra" make --design "$work/plain.toml" --seed 1,2,3 --format moodle --out "$work/plain"; then
  echo "FAIL: kestra make failed the design without names"
  exit 1
fi
status=0
if command -v xmllint >/dev/null; then
  xmllint --noout "$work/named/quiz.xml" || { echo "FAIL: quiz.xml is not well-formed XML"; status=1; }
else
  echo "NOTE: xmllint is not installed; quiz.xml was not parsed"
fi
named_blanks=$(grep -o '{1:NUMERICAL' "$work/named/quiz.xml" | wc -l)
plain_blanks=$(grep -o '{1:NUMERICAL' "$work/plain/quiz.xml" | wc -l)
if [ "$named_blanks" != "$plain_blanks" ] || [ "$plain_blanks" = 0 ]; then
  echo "FAIL: the quiz with names has $named_blanks cloze blanks, without names $plain_blanks"
  status=1
fi
if ! (cd "$work/named" && Rscript anova.R >"$work/anova.out" 2>&1); then
  echo "FAIL: anova.R did not reproduce the key:"
  cat "$work/anova.out"
  status=1
fi
# foreign re-encodes the file's UTF-8 labels into the session's encoding, so
# the checks run in a UTF-8 locale (anova.R above runs in any).
if ! LC_ALL=C.UTF-8 Rscript "$here/check_names.R" "$work/named" >"$work/check.out" 2>&1; then
  status=1
fi
grep -v '^re-encoding from' "$work/check.out"
if [ $status = 0 ]; then echo "every file read back with the names as given"; fi
exit $status
