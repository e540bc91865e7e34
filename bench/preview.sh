#!/usr/bin/env bash
# Times vokri-preview on the print runs of a 1000-line Korean text (ESC/P
# and PC-PR201 streams to one PDF), next to ghostscript making its own
# PC-PR201 stream of the same number of pages from PostScript, and
# vokri-preview rendering that stream. Wall and CPU time per run, peak
# memory, pages.
# Usage: bench/preview.sh [BUILD_DIR]   (default: build; an optimised build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure NAME RUNS command...: as bench/run.sh measures.
measure() {
  local name=$1 runs=$2
  shift 2
  local times rss=?
  TIMEFORMAT='%R %U %S'
  times=$( { time (for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1 || true; done); } 2>&1)
  if [[ -x /usr/bin/time ]]; then rss=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1); fi
  awk -v name="$name" -v n="$runs" -v rss="$rss" -v t="$times" 'BEGIN {
    split(t, f, " ");
    printf "%-52s %8.1f ms wall %8.1f ms CPU  peak %s KB\n", name, f[1] * 1000 / n,
           (f[2] + f[3]) * 1000 / n, rss }'
}
pdf_pages() { gs -q -dSAFER --permit-file-read="$1" -dBATCH -dNOPAUSE -dNODISPLAY -c "($1) (r) file runpdfbegin pdfpagecount = quit"; }

perl "$root/bench/make-text.pl" hangul 1000 >"$work/hangul.txt"
"$bin/vokri-sim" --printer "$work/escp.prn" -- -e -ks "$work/hangul.txt"
"$bin/vokri-sim" --printer "$work/pr201.prn" -- -2 -ks "$work/hangul.txt"
"$bin/vokri-preview" --pdf "$work/escp.pdf" "$work/escp.prn"
pages=$(pdf_pages "$work/escp.pdf")

# PostScript of as many pages, each 66 lines of text as a print run's page.
{
  echo '%!PS'
  echo '/Courier findfont 10 scalefont setfont'
  for ((p = 1; p <= pages; p++)); do
    for ((l = 0; l < 66; l++)); do
      echo "48 $((780 - l * 12)) moveto (page $p line $l: the quick brown fox jumps over the lazy dog 0123456789) show"
    done
    echo showpage
  done
} >"$work/pages.ps"
gs_pr201=(gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=letter -dFIXEDMEDIA -sDEVICE=pr201)
"${gs_pr201[@]}" -sOutputFile="$work/gs.prn" "$work/pages.ps"

echo "1000-line KS C 5601 text: $pages pages; streams of $(wc -c <"$work/escp.prn") (ESC/P) and $(wc -c <"$work/pr201.prn") (PC-PR201) bytes"
measure "vokri-preview, vokri's ESC/P run to PDF (360 dpi)" 3 "$bin/vokri-preview" --pdf "$work/a.pdf" "$work/escp.prn"
measure "vokri-preview, vokri's PC-PR201 run to PDF (160 dpi)" 3 "$bin/vokri-preview" --pdf "$work/b.pdf" "$work/pr201.prn"
measure "vokri-preview, vokri's ESC/P run to PNG pages" 3 "$bin/vokri-preview" --png "$work/p%d.png" "$work/escp.prn"
measure "ghostscript, PostScript to its pr201 stream ($pages pages)" 3 "${gs_pr201[@]}" -sOutputFile="$work/g.prn" "$work/pages.ps"
measure "vokri-preview, ghostscript's pr201 stream to PDF" 3 "$bin/vokri-preview" --pdf "$work/c.pdf" "$work/gs.prn"
echo "PDF sizes: ESC/P $(wc -c <"$work/a.pdf"), PC-PR201 $(wc -c <"$work/b.pdf"), ghostscript's stream $(wc -c <"$work/c.pdf") bytes"
