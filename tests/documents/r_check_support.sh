# Shared by the shell checks that run R (sourced, never run): skipping when R
# or an R package is missing, and writing the sample documents of a table of
# cases.

# need_r "PACKAGE..." "DEBIAN PACKAGES": exits 77 (skipped) with a message
# when Rscript or one of the R packages is missing.
need_r() {
  local packages=$1 debian=$2 loads="" p
  if ! command -v Rscript >/dev/null; then
    echo "SKIPPED: Rscript is not installed (Debian: apt-get install r-base-core $debian)"
    exit 77
  fi
  for p in $packages; do loads+="library($p); "; done
  if ! Rscript -e "suppressPackageStartupMessages({ $loads})" >/dev/null 2>&1; then
    echo "SKIPPED: R's ${packages// / or } package is not installed (Debian: apt-get install $debian)"
    exit 77
  fi
}

# write_cases WRITER WORK "NAME|W B S LEVELS... OPTIONS"...: writes each
# case's documents into WORK/NAME with the sample-document writer and lists
# the folders in the array `folders`; a case not written fails the check.
write_cases() {
  local writer=$1 work=$2 entry name args dir
  shift 2
  folders=()
  for entry in "$@"; do
    name=${entry%%|*}
    args=${entry#*|}
    dir="$work/$name"
    mkdir -p "$dir"
    # shellcheck disable=SC2086
    if ! "$writer" "$dir" $args; then
      echo "FAIL: $name: the files were not written"
      exit 1
    fi
    folders+=("$dir")
  done
}
