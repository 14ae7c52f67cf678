#!/bin/bash
# Time of `kestra make` on one core and on every core: 10,000 exercises of a
# W=2, B=1 design (levels 3,4,2, 5 subjects) in the text and anova-csv
# formats, and 30 exercises compiled to pdf (when pdflatex is installed).
# Each class set is made with --jobs 1 and with the default jobs (the
# machine's cores), and the two folders are compared byte for byte. A
# measurement, not a test: it prints a table and fails only when a run fails
# or the folders differ.
#
#   bench/make_jobs.sh build/kestra
set -u
KESTRA=${1:?usage: $0 path/to/kestra}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kestra-jobs.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1700000000}
DESIGN=(--within 2 --between 1 --levels 3,4,2 --subjects 5 --secret bench)

# Seconds of one run, made into $WORK/$1.
timed() {
  local name=$1
  shift
  local start end
  start=$(date +%s.%N)
  if ! "$KESTRA" make "$@" --out "$WORK/$name" 2>"$WORK/err"; then
    echo "FAILED: $name: $(cat "$WORK/err")" >&2
    return 1
  fi
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

status=0
compare() {
  local label=$1
  shift
  local one all
  one=$(timed "$label-1" "$@" --jobs 1) || { status=1; return; }
  all=$(timed "$label-all" "$@") || { status=1; return; }
  local same=same
  diff -r "$WORK/$label-1" "$WORK/$label-all" >/dev/null || { same=DIFFERENT; status=1; }
  printf '%-30s %8.2f s --jobs 1 %8.2f s default (%d cores) %6.1fx  %s\n' "$label" "$one" "$all" \
    "$(nproc)" "$(echo "$one / $all" | bc -l)" "$same"
}

compare "10000 text,anova-csv" "${DESIGN[@]}" --count 10000 --format text,anova-csv
if command -v pdflatex >/dev/null; then
  compare "30 pdf" "${DESIGN[@]}" --count 30 --format pdf
else
  echo "30 pdf: skipped (no pdflatex)"
fi
exit $status
