#!/usr/bin/env bash
# Class sets made with targets, a random pattern, a range and a mean,
# checked by R's afex on every exercise's data-long.csv (check_targets.R):
# every target met, every score in the range, the mean in its interval and
# index.csv's column significant the effects with p <= alpha; and a class
# set without targets for that column alone.
# Exit code 77 (skipped) when Rscript or afex is missing.
# Usage: targets_checks.sh KESTRA TEST_SOURCE_FOLDER
set -uo pipefail
kestra=$1
here=$2
# shellcheck source=r_check_support.sh
. "$here/r_check_support.sh"
need_r afex "r-cran-afex r-cran-car"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/study.toml" <<'TOML'
within = 2
between = 1
subjects = 5
levels = [3, 4, 2]

[targets]
alpha = 0.05
A = "significant"
B = "not significant"
AB = { p = [0.001, 0.05] }
C = { partial_eta2 = [0.06, 0.14] }
AC = "ns"
BC = "sig"
ABC = "any"

[scores]
range = [200, 2000]
mean = [500, 700]
TOML
export KESTRA_SECRET=targets
make() {
  local out=$1
  shift
  if ! "$kestra" make "$@" --count 25 --format csv-long --out "$work/$out"; then
    echo "FAIL: $out: the class set was not made"
    exit 1
  fi
}
make study --design "$work/study.toml"
make alpha01 --within 1 --between 1 --levels 3,2 --subjects 6 --alpha 0.01 \
  --targets "A=sig,B=ns,AB=sig" --range 0,100
make random --within 1 --between 1 --levels 3,2 --subjects 4 --pattern random \
  --range 1,7 --decimals 1
make whole7 --within 1 --between 1 --levels 3,2 --subjects 4 --pattern random --range 1,7
make random3 --within 2 --between 1 --levels 3,4,2 --subjects 5 --pattern random \
  --range 200,2000
make plain --within 1 --between 1 --levels 3,2 --subjects 4
Rscript "$here/check_targets.R" \
  "$work/study|A=sig;B=ns;AB=p:0.001:0.05;C=eta:0.06:0.14;AC=ns;BC=sig|0.05|200:2000|500:700" \
  "$work/alpha01|A=sig;B=ns;AB=sig|0.01|0:100|none" \
  "$work/random|random|0.05|1:7|none" \
  "$work/whole7|random|0.05|1:7|none" \
  "$work/random3|random|0.05|200:2000|none" \
  "$work/plain|none|0.05|none|none"
