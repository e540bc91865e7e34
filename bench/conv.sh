#!/usr/bin/env bash
# vokri-conv beside iconv and uconv (ICU) on 100 MB of EUC-KR, and on 100 MB
# of the marker form: throughput (best of RUNS), peak memory, and whether the
# outputs agree.
# Usage: bench/conv.sh [BUILD_DIR] [RUNS]   (default: build, 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-3}
conv=$build/bin/vokri-conv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 100 MB made of one generated block of 1000 lines, repeated.
make_text() {
  local form=$1 out=$2
  perl "$root/bench/make-text.pl" "$form" 1000 >"$work/block"
  local size
  size=$(stat -c %s "$work/block")
  : >"$out"
  for ((i = 0; i < 100000000 / size; i++)); do cat "$work/block"; done >>"$out"
}
make_text hangul "$work/euc-kr.txt"
make_text mixed "$work/marker.txt"

# best NAME FILE command...: the best wall time of RUNS runs (output to
# /dev/null), MB/s over FILE's size, and the peak resident memory.
declare -A speed
best() {
  local name=$1 file=$2
  shift 2
  local best_s=999999 t rss=?
  for ((i = 0; i < runs; i++)); do
    t=$( { /usr/bin/time -f '%e %M' "$@" <"$file" >/dev/null; } 2>&1 | tail -1)
    best_s=$(awk -v a="$best_s" -v b="${t% *}" 'BEGIN { print (b < a ? b : a) }')
    rss=${t#* }
  done
  local mb
  mb=$(awk -v s="$(stat -c %s "$file")" -v t="$best_s" 'BEGIN { printf "%.0f", s / 1e6 / (t > 0 ? t : 0.001) }')
  speed[$name]=$mb
  printf '%-34s %6.2f s %6s MB/s  peak %s KB\n' "$name" "$best_s" "$mb" "$rss"
}

echo "$(stat -c %s "$work/euc-kr.txt") bytes of EUC-KR, $(stat -c %s "$work/marker.txt") bytes of the marker form"
best "vokri-conv -ks (EUC-KR)" "$work/euc-kr.txt" "$conv" -ks
best "iconv -f EUC-KR -t UTF-8" "$work/euc-kr.txt" iconv -f EUC-KR -t UTF-8
if command -v uconv >/dev/null; then
  best "uconv -f EUC-KR -t UTF-8" "$work/euc-kr.txt" uconv -f EUC-KR -t UTF-8
else
  echo "uconv not installed (Debian package icu-devtools)"
fi
best "vokri-conv (marker form, detected)" "$work/marker.txt" "$conv"

awk -v c="${speed[vokri-conv -ks (EUC-KR)]}" -v i="${speed[iconv -f EUC-KR -t UTF-8]}" \
    -v u="${speed[uconv -f EUC-KR -t UTF-8]:-0}" -v m="${speed[vokri-conv (marker form, detected)]}" 'BEGIN {
  printf "EUC-KR: %.2f x iconv", c / i; if (u > 0) printf ", %.2f x uconv", c / u; printf "\n";
  printf "marker form: %.2f x iconv on EUC-KR\n", m / i }'

if cmp -s <("$conv" -ks "$work/euc-kr.txt") <(iconv -f EUC-KR -t UTF-8 "$work/euc-kr.txt"); then
  echo "vokri-conv and iconv agree on the EUC-KR text"
else
  echo "vokri-conv and iconv DIFFER on the EUC-KR text"
fi
