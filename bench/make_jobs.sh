#!/bin/bash
# Time of `kestra make` on one core and on every core: 10,000 exercises of a
# W=2, B=1 design (levels 3,4,2, 5 subjects) in the text and anova-csv
# formats, and 30 exercises compiled to pdf (when pdflatex is installed).
# Each class set is made RUNS times (default 5) with --jobs 1 and with the
# default jobs (the machine's cores), one after the other, and the two
# folders of the first runs are compared byte for byte; the table gives the
# median and the range of each, and the ratio of the medians. A
# measurement, not a test: it prints a table and fails only when a run fails
# or the folders differ.
#
#   bench/make_jobs.sh build/kestra
#   RUNS=9 bench/make_jobs.sh build/kestra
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

RUNS=${RUNS:-5}

# The median, lowest and highest of the numbers given.
summary() {
  printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.2f %.2f %.2f\n", m, v[1], v[NR] }'
}

status=0
compare() {
  local label=$1
  shift
  local ones=() alls=() t run same=same
  for ((run = 1; run <= RUNS; ++run)); do
    rm -rf "$WORK/$label-1" "$WORK/$label-all"
    t=$(timed "$label-1" "$@" --jobs 1) || { status=1; return; }
    ones+=("$t")
    t=$(timed "$label-all" "$@") || { status=1; return; }
    alls+=("$t")
    if ((run == 1)); then
      diff -r "$WORK/$label-1" "$WORK/$label-all" >/dev/null || { same=DIFFERENT; status=1; }
    fi
  done
  local one one_low one_high all all_low all_high
  read -r one one_low one_high <<<"$(summary "${ones[@]}")"
  read -r all all_low all_high <<<"$(summary "${alls[@]}")"
  printf '%-22s --jobs 1 %6.2f s (%.2f-%.2f)  default (%d cores) %6.2f s (%.2f-%.2f)  %5.1fx  %s\n' \
    "$label" "$one" "$one_low" "$one_high" "$(nproc)" "$all" "$all_low" "$all_high" \
    "$(echo "$one / $all" | bc -l)" "$same"
}

echo "medians of $RUNS runs (range); load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
compare "10000 text,anova-csv" "${DESIGN[@]}" --count 10000 --format text,anova-csv
if command -v pdflatex >/dev/null; then
  compare "30 pdf" "${DESIGN[@]}" --count 30 --format pdf
else
  echo "30 pdf: skipped (no pdflatex)"
fi
exit $status
