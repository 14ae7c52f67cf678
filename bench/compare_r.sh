#!/bin/bash
# R's aov with its error strata on the data set of the StudentSolution
# benchmark (N = 4096): writes the data and the script with r_files, then
# times Rscript on them. Usage: bench/compare_r.sh path/to/r_files
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"${1:?usage: $0 path/to/r_files}" "$dir"
cd "$dir"
start=$(date +%s.%N)
Rscript anova.R >r.out 2>&1 || { cat r.out; exit 1; }
end=$(date +%s.%N)
tail -1 r.out
echo "Rscript anova.R: $(echo "$end - $start" | bc) s"
