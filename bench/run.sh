#!/usr/bin/env bash
# Times whole vokri-sim runs on a 1000-line text and reports time and peak
# memory. Usage: bench/run.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

perl "$root/bench/make-text.pl" mixed 1000 >"$work/mixed.txt"
perl "$root/bench/make-text.pl" hangul 1000 >"$work/hangul.txt"

# measure NAME RUNS command...: mean wall time and peak RSS of one run.
measure() {
  local name=$1 runs=$2
  shift 2
  local start end rss
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1 || true; done
  end=$(date +%s%N)
  if [[ -x /usr/bin/time ]]; then
    rss=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)
  else
    rss="? (no /usr/bin/time)"
  fi
  printf '%-34s %8.2f ms/run  peak %s KB\n' "$name" \
    "$(awk -v a="$start" -v b="$end" -v n="$runs" 'BEGIN { print (b - a) / n / 1e6 }')" "$rss"
}

keys_down=$(printf 'Down %.0s' $(seq 1 977))

echo "vokri-sim, 1000-line texts (mixed: Japanese with marked Korean; hangul: KS C 5601)"
measure "start-up and loading (mixed)" 20 "$bin/vokri-sim" --keys Esc -- "$work/mixed.txt"
measure "start-up and loading (hangul, -ks)" 20 "$bin/vokri-sim" --keys Esc -- -ks "$work/hangul.txt"
measure "page down to the end (mixed)" 5 "$bin/vokri-sim" --keys "$(printf 'PgDn %.0s' $(seq 1 46)) Esc" -- "$work/mixed.txt"
measure "line down to the end (hangul)" 3 "$bin/vokri-sim" --keys "$keys_down Esc" -- -ks "$work/hangul.txt"
measure "print run ESC/P (hangul)" 3 "$bin/vokri-sim" --printer "$work/out.prn" -- -e -ks "$work/hangul.txt"
