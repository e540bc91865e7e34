#!/usr/bin/env bash
# Times whole runs of vokri-sim and vokri on 1000-line texts and reports wall
# and CPU time per run, peak memory, and the printer writes per line.
# Usage: bench/run.sh [BUILD_DIR]   (default: build; an optimised build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

perl "$root/bench/make-text.pl" mixed 1000 >"$work/mixed.txt"
perl "$root/bench/make-text.pl" hangul 1000 >"$work/hangul.txt"

# measure NAME RUNS command...: wall and CPU (user + system) time of one run,
# and its peak resident memory.
measure() {
  local name=$1 runs=$2
  shift 2
  local times rss=?
  TIMEFORMAT='%R %U %S'
  times=$( { time (for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1 || true; done); } 2>&1)
  if [[ -x /usr/bin/time ]]; then rss=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1); fi
  awk -v name="$name" -v n="$runs" -v rss="$rss" -v t="$times" 'BEGIN {
    split(t, f, " ");
    printf "%-40s %8.1f ms wall %8.1f ms CPU  peak %s KB\n", name, f[1] * 1000 / n,
           (f[2] + f[3]) * 1000 / n, rss }'
}

pgdn=$(printf 'PgDn %.0s' $(seq 1 46))
down=$(printf 'Down %.0s' $(seq 1 977))

echo "1000-line texts: mixed = Japanese with marked Korean; hangul = KS C 5601, a syllable in most columns"
measure "vokri-sim start-up, first page (mixed)" 20 "$bin/vokri-sim" --keys Esc -- "$work/mixed.txt"
measure "vokri-sim start-up, first page (hangul)" 20 "$bin/vokri-sim" --keys Esc -- -ks "$work/hangul.txt"
measure "vokri-sim page down to the end (mixed)" 5 "$bin/vokri-sim" --keys "$pgdn Esc" -- "$work/mixed.txt"
measure "vokri-sim line down to the end (hangul)" 5 "$bin/vokri-sim" --keys "$down Esc" -- -ks "$work/hangul.txt"
measure "vokri-sim print run, ESC/P (hangul)" 5 "$bin/vokri-sim" --printer "$work/sim.prn" -- -e -ks "$work/hangul.txt"
measure "vokri-sim print run, PC-PR201 (hangul)" 5 "$bin/vokri-sim" --printer "$work/sim.prn" -- -2 -ks "$work/hangul.txt"
# Without a terminal vokri prints all the same; setsid keeps it off ours.
measure "vokri print run, ESC/P (hangul)" 5 env VOKRI_PRN="$work/vokri.prn" setsid "$bin/vokri" -e -ks "$work/hangul.txt"

if command -v strace >/dev/null; then
  VOKRI_PRN="$work/traced.prn" strace -f -y -e trace=write -o "$work/strace.log" \
    setsid "$bin/vokri" -e -ks "$work/hangul.txt" </dev/null >/dev/null 2>&1 || true
  writes=$(grep -c 'traced.prn>' "$work/strace.log" || true)
  echo "vokri printer writes: $writes for 1000 lines (+ form feed)"
else
  echo "vokri printer writes: strace not installed"
fi
