#!/usr/bin/env bash
# The data files opened with R: for a set of designs, anova.R must print that
# Kestra's key was reproduced (also run from another folder, through a path
# with a space, and when source()d), a changed score must make it say that it
# was not and exit with status 1, R's foreign package and haven must read
# data.sav with the values of data-wide.csv, and afex must give the key's F
# ratios. Exit code 77 (skipped) without Rscript; haven or afex missing skips
# their part with a message.
# With the program's path as a third argument, the files of `kestra make
# --format r` are run too.
# Usage: r_checks.sh WRITE_SAMPLE_DOCUMENTS TEST_SOURCE_FOLDER [KESTRA]
set -uo pipefail
writer=$1
here=$2
kestra=${3:-}
# shellcheck source=r_check_support.sh
. "$here/r_check_support.sh"
need_r foreign r-cran-foreign
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
reproduced="Kestra's key was reproduced: every df, SS and F agrees with R."

# name | design and options for the writer
cases=(
  "mixed|1 1 3 3 2"
  "two-within-one-between|2 1 2 2 3 2 --seeds 7,8,9"
  "no-within|0 2 3 2 3 --seeds 4,5,6"
  "no-between|2 0 4 3 2 --seeds 11,12,13"
  "one-subject-per-group|1 1 1 3 2"
  "one-subject|2 0 1 2 3"
  "no-factors|0 0 5"
  "decimals-corrected|1 1 3 3 2 --decimals 2 --corrected"
  "no-subject-effects|1 1 3 2 2 --no-subject-effects"
  "three-within|3 0 2 2 2 2 --seeds 21,22,23"
)
write_cases "$writer" "$work" "${cases[@]}"
for dir in "${folders[@]}"; do
  name=$(basename "$dir")
  out=$(cd "$work" && Rscript "$dir/anova.R" 2>&1)
  status=$?
  last=$(printf '%s\n' "$out" | tail -n 1)
  if [ "$status" -ne 0 ] || [ "$last" != "$reproduced" ]; then
    fail "$name: anova.R (status $status) ended with: $last"
    printf '%s\n' "$out"
  fi
done
# The SPSS files and the other readers, in one R process each.
Rscript "$here/check_sav.R" "${folders[@]}" || fail "data.sav read with foreign"
Rscript "$here/check_readers.R" "${folders[@]}" || fail "haven or afex"

# A folder with a space, the script run by Rscript from elsewhere and source()d.
spaced="$work/with space"
mkdir -p "$spaced"
"$writer" "$spaced" 1 1 2 2 2 --seeds 3,1,4 || fail "spaced: the files were not written"
last=$(cd / && Rscript "$spaced/anova.R" 2>&1 | tail -n 1)
[ "$last" = "$reproduced" ] || fail "through a path with a space: $last"
last=$(cd / && Rscript -e "source('$spaced/anova.R')" 2>&1 | tail -n 1)
[ "$last" = "$reproduced" ] || fail "source()d: $last"

# A changed score is found: the script says so and exits with status 1.
changed="$work/changed"
mkdir -p "$changed"
"$writer" "$changed" 1 1 3 3 2 || fail "changed: the files were not written"
awk -F, 'BEGIN { OFS = "," } NR == 2 { sub(/\r$/, "", $NF); $NF = $NF + 1 "\r" } { print }' \
  "$changed/data-long.csv" >"$changed/x" && mv "$changed/x" "$changed/data-long.csv"
out=$(Rscript "$changed/anova.R" 2>&1)
status=$?
last=$(printf '%s\n' "$out" | tail -n 1)
case "$last" in
  "Kestra's key was NOT reproduced:"*) ;;
  *) fail "a changed score was not found: $last" ;;
esac
[ "$status" -eq 1 ] || fail "a key not reproduced exits with status $status, not 1"

# The scripts of a class set made by `kestra make`.
if [ -n "$kestra" ] && "$kestra" make --help >/dev/null 2>&1; then
  if "$kestra" make --within 2 --between 1 --levels 2,3,2 --subjects 2 --count 2 \
    --secret r-checks --format r --out "$work/made" >/dev/null; then
    for id in 001 002; do
      last=$(Rscript "$work/made/$id/anova.R" 2>&1 | tail -n 1)
      [ "$last" = "$reproduced" ] || fail "kestra make, exercise $id: $last"
    done
  else
    fail "kestra make --format r failed"
  fi
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all R checks passed"
