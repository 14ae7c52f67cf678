#!/usr/bin/env bash
# followup.csv against R's emmeans on afex's univariate model on designs with
# one, two and three within factors and zero, one and two between factors,
# one with decimal places and CORRECTED, one of ten levels (whose codes R
# would sort A1, A10, A2 unless told the order), one between factors only,
# and one of one subject per group, whose error terms have no df and whose
# rows must have no test. One R process checks them all. Then anova.R with
# FOLLOWUP+ on two of them: it must reproduce the follow-up tests, or say
# that there are none to compare.
# Exit code 77 (skipped) when Rscript, afex or emmeans is missing.
# Last, the design of names that break every format (names/hard.toml) with
# FOLLOWUP+: its anova.R must reproduce the follow-up tests (afex renames
# the levels of within factors, which the script must not rely on).
# Usage: followup_checks.sh WRITE_SAMPLE_DOCUMENTS TEST_SOURCE_FOLDER KESTRA
set -uo pipefail
writer=$1
here=$2
kestra=$3
# shellcheck source=r_check_support.sh
. "$here/r_check_support.sh"
need_r "afex emmeans" "r-cran-afex r-cran-emmeans"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | design and options for the writer: W B S LEVELS...
cases=(
  "one-within|1 0 5 4 --seeds 5,6,7"
  "one-within-one-between|1 1 4 3 3 --seeds 1,2,3"
  "one-within-two-between|1 2 3 3 2 3 --seeds 8,3,2"
  "two-within|2 0 6 3 4 --seeds 7,8,9"
  "two-within-one-between|2 1 4 3 2 3 --seeds 4,5,6"
  "two-within-two-between|2 2 3 2 3 2 2 --seeds 14,15,16"
  "three-within|3 0 4 2 3 2 --seeds 11,12,13"
  "three-within-one-between|3 1 3 2 3 2 2 --seeds 21,22,23"
  "three-within-two-between|3 2 3 2 2 3 2 2 --seeds 31,32,33"
  "between-only|0 2 4 3 2 --seeds 2,7,1"
  "decimals-corrected|2 1 4 3 3 2 --seeds 9,9,9 --decimals 1 --corrected"
  "ten-levels|1 1 3 10 2 --seeds 3,1,4"
  "one-subject-per-group|2 1 1 3 2 2 --seeds 6,6,6"
)
write_cases "$writer" "$work" "${cases[@]}"
Rscript "$here/check_followup.R" "${folders[@]}" || exit 1

# name | design | the line anova.R must print
scripts=(
  "script-two-within-one-between|2 1 4 3 2 3 --seeds 4,5,6|Kestra's follow-up tests were reproduced: all "
  "script-one-subject|2 1 1 3 2 2 --seeds 6,6,6|Follow-up tests not compared: the error terms have no df"
)
for entry in "${scripts[@]}"; do
  IFS='|' read -r name args want <<<"$entry"
  dir="$work/$name"
  mkdir -p "$dir"
  # shellcheck disable=SC2086
  "$writer" "$dir" $args --followup || { echo "FAIL: $name: the files were not written"; exit 1; }
  if ! out=$(cd "$dir" && Rscript anova.R 2>&1); then
    echo "FAIL: $name: anova.R failed"
    echo "$out" | tail -5
    exit 1
  fi
  if ! grep -qF "$want" <<<"$out"; then
    echo "FAIL: $name: anova.R did not print: $want"
    echo "$out" | tail -5
    exit 1
  fi
done
# Without the packages (an empty site library hides them) the script says
# that it skipped the follow-up tests, and still checks the ANOVA table.
empty="$work/no-packages"
mkdir -p "$empty"
out=$(cd "$work/script-two-within-one-between" &&
      R_LIBS_SITE="$empty" R_LIBS_USER="$empty" Rscript anova.R 2>&1)
if ! grep -qF "Kestra's key was reproduced" <<<"$out" ||
   ! grep -qF "Follow-up tests not compared: R's afex and emmeans packages are not installed." \
        <<<"$out"; then
  echo "FAIL: anova.R without afex and emmeans did not say that it skipped the follow-up tests"
  echo "$out" | tail -5
  exit 1
fi

named="$work/named"
mkdir -p "$named"
{ echo 'options = "FOLLOWUP+"'; cat "$here/names/hard.toml"; } >"$named/hard.toml"
if ! "$kestra" make --design "$named/hard.toml" --seed 1,2,3 --format r --out "$named/out" >/dev/null; then
  echo "FAIL: kestra make refused the design with hard names and FOLLOWUP+"
  exit 1
fi
out=$(cd "$named/out" && Rscript anova.R 2>&1)
if ! grep -qF "Kestra's follow-up tests were reproduced: all " <<<"$out"; then
  echo "FAIL: anova.R of the design with hard names did not reproduce the follow-up tests"
  echo "$out" | tail -5
  exit 1
fi
echo "anova.R with FOLLOWUP+ reproduced the follow-up tests (hard names too), and said so when it could not"
