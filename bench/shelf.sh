#!/usr/bin/env bash
# vokri-conv --out-dir over a shelf, beside a shell loop over iconv with
# xargs -P on the same shelf (one iconv a file, as many at once as there
# are cores): files a second (best of RUNS) and their ratio; and what
# --survey costs a file. Two shelves: 10,000 small files in 100 folders
# (every form, from samples/), and 100 files of 1 MB (KS C 5601).
# Usage: bench/shelf.sh [BUILD_DIR] [RUNS]   (default: build, 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-3}
conv=$build/bin/vokri-conv
jobs=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }

make_small() {
  local shelf=$work/small i d
  local samples=("$root"/samples/*.txt)
  for ((d = 0; d < 100; d++)); do
    mkdir -p "$shelf/d$d"
    for ((i = 0; i < 100; i++)); do
      cp "${samples[$(((d * 100 + i) % ${#samples[@]}))]}" "$shelf/d$d/f$i.txt"
    done
  done
}

make_large() {
  local shelf=$work/large i
  mkdir -p "$shelf"
  perl "$root/bench/make-text.pl" hangul 1000 >"$work/block"
  N=$((1000000 / $(stat -c %s "$work/block") + 1)) perl -0777 -ne 'print $_ x $ENV{N}' "$work/block" |
    head -c 1000000 >"$shelf/f0.txt"
  for ((i = 1; i < 100; i++)); do cp "$shelf/f0.txt" "$shelf/f$i.txt"; done
}

# best_time COMMAND...: the best wall time of RUNS runs, each into a fresh
# output folder $work/out.
best_time() {
  local best=999999 t0 t
  for ((r = 0; r < runs; r++)); do
    rm -rf "$work/out"
    t0=$(now)
    "$@" >/dev/null 2>&1 || true
    t=$(awk -v a="$t0" -v b="$(now)" 'BEGIN { print b - a }')
    best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
  done
  echo "$best"
}

vokri_conv() { "$conv" --out-dir "$work/out" "$1"; }
# The shell loop: the folders made first, then one iconv a file.
iconv_loop() {
  (cd "$1" && find . -type d -exec mkdir -p "$work/out/{}" \; &&
    find . -type f -print0 | xargs -0 -P "$jobs" -I{} iconv -c -f EUC-KR -t UTF-8 -o "$work/out/{}" {})
}

bench_shelf() {
  local name=$1 shelf=$2 files t_conv t_iconv t_survey t_survey1
  files=$(find "$shelf" -type f | wc -l)
  t_conv=$(best_time vokri_conv "$shelf")
  t_iconv=$(best_time iconv_loop "$shelf")
  t_survey=$(best_time "$conv" --survey "$shelf")
  t_survey1=$(best_time "$conv" --survey --jobs 1 "$shelf")
  awk -v n="$name" -v f="$files" -v c="$t_conv" -v i="$t_iconv" -v s="$t_survey" -v s1="$t_survey1" -v j="$jobs" 'BEGIN {
    printf "%-28s %6d files  vokri-conv --out-dir %8.0f files/s   xargs -P %d iconv %8.0f files/s   ratio %5.2f\n",
      n, f, f / c, j, f / i, i / c
    printf "%-28s               --survey %6.1f us a file (all cores), %6.1f us (--jobs 1)\n", "", s / f * 1e6, s1 / f * 1e6
  }'
}

make_small
make_large
bench_shelf "10,000 small files" "$work/small"
bench_shelf "100 files of 1 MB" "$work/large"
