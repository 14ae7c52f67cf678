#!/bin/bash
# Time of the printed class: 300 exercises of a W=1, B=1 design (levels 3,2,
# 4 subjects) with the per-exercise PDFs and the two booklets (--format
# pdf,booklet --duplex, on every core), the target being at most 15 s; then
# its parts: the per-exercise PDFs alone, the booklets alone, and the two
# ways to set a booklet: one pdflatex job over the whole booklet (what
# `--format booklet` does: two runs, the second for the class list's pages)
# against a pdflatex job per sheet on every core (what a booklet of the
# per-exercise documents would cost before any merging). A measurement, not
# a test: it prints a table and fails only when a run fails.
#
#   bench/make_booklet.sh build/kestra [COUNT]
set -u
KESTRA=${1:?usage: $0 path/to/kestra [COUNT]}
COUNT=${2:-300}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kestra-booklet.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-1700000000}
DESIGN=(--within 1 --between 1 --levels 3,2 --subjects 4 --count "$COUNT" --secret bench)
command -v pdflatex >/dev/null || { echo "skipped: no pdflatex"; exit 0; }

now() { date +%s.%N; }
since() { echo "$(now) - $1" | bc -l; }

# Seconds of one kestra make run into $WORK/$1.
timed() {
  local name=$1
  shift
  local start
  start=$(now)
  if ! "$KESTRA" make "$@" --out "$WORK/$name" 2>"$WORK/err"; then
    echo "FAILED: $name: $(cat "$WORK/err")" >&2
    exit 1
  fi
  since "$start"
}

row() { printf '%-52s %7.2f s\n' "$1" "$2"; }

echo "$COUNT exercises, W=1 B=1 (3 x 2) S=4, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
row "pdf,booklet --duplex (the target: <= 15 s)" "$(timed all "${DESIGN[@]}" --format pdf,booklet --duplex)"
row "pdf (per-exercise PDFs alone)" "$(timed pdf "${DESIGN[@]}" --format pdf)"
row "booklet --duplex (the booklets alone)" "$(timed booklet "${DESIGN[@]}" --format booklet --duplex)"

# The booklets' sources, and every sheet as a document of its own.
timed sources "${DESIGN[@]}" --format latex,booklet --duplex >/dev/null
# Both ways load pdflatex's format inflated once, as kestra's own runs do.
if mkdir "$WORK/format" &&
  gzip -dcq "$(kpsewhich -engine=pdftex -progname=pdflatex pdflatex.fmt)" >"$WORK/format/pdflatex.fmt"; then
  export TEXFORMATS="$WORK/format"
fi
for doc in problems keys; do
  (
    cd "$WORK/sources" || exit 1
    start=$(now)
    for run in 1 2; do
      pdflatex -no-mktex=fmt -interaction=nonstopmode -halt-on-error "$doc.tex" >/dev/null || exit 1
    done
    row "one pdflatex job, 2 runs: $doc.pdf ($(grep -o '[0-9]* pages' "$doc.log"))" "$(since "$start")"
  )
done
for doc in problem key; do
  start=$(now)
  find "$WORK/sources" -mindepth 2 -name "$doc.tex" -printf '%h\n' |
    xargs -P "$(nproc)" -I{} sh -c 'cd "{}" && pdflatex -no-mktex=fmt -interaction=nonstopmode -halt-on-error '"$doc"'.tex >/dev/null'
  row "a pdflatex run per sheet on every core: $COUNT $doc.tex" "$(since "$start")"
done
