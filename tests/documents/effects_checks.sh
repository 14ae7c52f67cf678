#!/usr/bin/env bash
# The effect sizes, exact p-values and sphericity of anova.csv against R's
# afex and car on designs with one, two and three within factors (with and
# without between factors), one with too few subjects for its within df, one
# with decimal places and CORRECTED, and one whose subject terms AS and BS
# have equal SS, and two with so many subjects that some p lie far below
# 1e-16. One R process checks them all.
# Exit code 77 (skipped) when Rscript or afex is missing.
# Usage: effects_checks.sh WRITE_SAMPLE_DOCUMENTS TEST_SOURCE_FOLDER
set -uo pipefail
writer=$1
here=$2
# shellcheck source=r_check_support.sh
. "$here/r_check_support.sh"
need_r afex "r-cran-afex r-cran-car"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | design and options for the writer: W B S LEVELS...
cases=(
  "one-within-of-3|1 1 4 3 2 --seeds 5,6,7"
  "one-within-of-4|1 1 5 4 2 --seeds 8,3,2"
  "two-within|2 0 8 3 4 --seeds 7,8,9"
  "two-within-one-between|2 1 6 3 3 2 --seeds 4,5,6"
  "three-within-one-between|3 1 5 2 3 3 3 --seeds 11,12,13"
  "three-within-two-between|3 2 4 3 3 2 2 2 --seeds 21,22,23"
  "too-few-subjects|1 1 3 6 2 --seeds 3,1,4"
  "decimals-corrected|2 1 5 3 3 2 --seeds 9,9,9 --decimals 1 --corrected"
  "equal-error-ss|2 0 3 2 2 --seeds 2,3,4"
  "small-p-one-within|1 1 40 3 2 --seeds 17,18,19"
  "small-p-three-within|3 0 30 2 3 2 --seeds 12,13,14"
)
write_cases "$writer" "$work" "${cases[@]}"
Rscript "$here/check_effects.R" "${folders[@]}"
