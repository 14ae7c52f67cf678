#!/bin/bash
# Peak memory (maximum resident set size, from GNU time) of `kestra make`:
# one exercise of the largest design in each format, and 10,000 exercises of
# a small design. A measurement, not a test: it prints a table and fails
# only when a run fails.
#
#   bench/make_memory.sh build/kestra [FORMAT...]
#
# The largest design is the one with the most terms (7 within and 4 between
# factors of 2 levels, 15 subjects: 30720 scores, 2177 terms), whose key and
# quiz are the largest documents Kestra writes; the design with the most
# scores (A7 x B31 within, 151 subjects: 32767 scores) is measured too.
set -u
KESTRA=${1:?usage: $0 path/to/kestra [FORMAT...]}
shift
FORMATS=("$@")
[ ${#FORMATS[@]} -gt 0 ] || FORMATS=(text latex anova-csv csv-long csv-wide sav r moodle)
command -v /usr/bin/time >/dev/null || { echo "needs GNU time (apt-get install time)"; exit 1; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kestra-memory.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

measure() {
  local label=$1
  shift
  rm -rf "$WORK/out"
  if ! /usr/bin/time -f "%M %e" -o "$WORK/time" "$KESTRA" make "$@" --out "$WORK/out" \
      2>"$WORK/err"; then
    echo "FAILED: $label: $(cat "$WORK/err")"
    return 1
  fi
  read -r kb seconds <"$WORK/time"
  local bytes
  bytes=$(du -sb "$WORK/out" | cut -f1)
  printf '%-34s %10.1f MB peak %10.1f MB written %7.2f s\n' "$label" "$(echo "$kb/1024" | bc -l)" \
    "$(echo "$bytes/1048576" | bc -l)" "$seconds"
}

status=0
for format in "${FORMATS[@]}"; do
  measure "most terms, $format" --within 7 --between 4 --subjects 15 --seed 1,2,3 \
    --format "$format" || status=1
done
for format in "${FORMATS[@]}"; do
  measure "most scores, $format" --within 2 --levels 7,31 --subjects 151 --seed 1,2,3 \
    --format "$format" || status=1
done
measure "10000 exercises, text" --within 1 --between 1 --levels 3,2 --count 10000 \
  --secret s || status=1
measure "10000 exercises, every format but pdf" --within 1 --between 1 --levels 3,2 \
  --count 10000 --secret s --format text,latex,anova-csv,csv-long,csv-wide,sav,r,moodle ||
  status=1
exit $status
