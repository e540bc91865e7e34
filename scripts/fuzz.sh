#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for SECONDS
# (default 60), FUZZ_JOBS of them at a time (default 1). Each keeps its
# corpus in build-fuzz/corpus/NAME, starting from the seeds that
# fuzz/make-seeds.sh makes; a crash, sanitizer report, hang or leak lands in
# build-fuzz/findings/NAME and makes the script fail. FUZZ_BUILD names
# another build directory.
#   scripts/fuzz.sh [SECONDS] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
bash scripts/deps.sh

build=${FUZZ_BUILD:-build-fuzz}
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVOKRI_FUZZ=ON -DVOKRI_TESTS=OFF -DVOKRI_WERROR=ON >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-8}" >/dev/null
rm -rf "$build/seeds"
bash fuzz/make-seeds.sh "$build/seeds" "$build/bin"

names=("$@")
if ((${#names[@]} == 0)); then
  for program in "$build"/bin/fuzz-*; do names+=("${program##*/fuzz-}"); done
fi

# The font's: a FONTX2 header with all 255 blocks in its table (1038 bytes)
# and a hundred glyphs; it is reached at once (-len_control=0), since a font
# cut short only reads as 0xFF 0xFE. The preview's holds a page of the
# system's own print run.
fuzz_flags() {
  case $1 in
    font) echo -max_len=4300 -len_control=0 ;;
    run) echo -max_len=8192 ;;
    preview) echo -max_len=16384 ;;
    *) echo -max_len=4096 ;;
  esac
}

fuzz_one() {
  local name=$1 dir="$build/corpus/$1" findings="$build/findings/$1"
  mkdir -p "$dir" "$findings"
  # The seeds go in first, so a short run still starts from all of them.
  cp -n "$build/seeds/$name"/* "$dir"/ 2>/dev/null || true
  local dict=fuzz/$name.dict status=0
  [[ -f $dict ]] || dict=fuzz/run.dict
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/bin/fuzz-$name" "$dir" -dict="$dict" -max_total_time="$seconds" \
    $(fuzz_flags "$name") -timeout=30 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$findings/" </dev/null >"$build/fuzz-$name.log" 2>&1 || status=$?
  local last
  last=$(grep -E '^#[0-9]+' "$build/fuzz-$name.log" | tail -1)
  if ((status != 0)); then
    echo "fuzz-$name: FOUND something (exit $status), see $build/fuzz-$name.log and $findings/"
    grep -E 'ERROR|SUMMARY|runtime error|vokri fuzz:' "$build/fuzz-$name.log" | head -5
    return 1
  fi
  echo "fuzz-$name: ${seconds}s, nothing found; ${last}"
}

failed=0
running=0
for name in "${names[@]}"; do
  fuzz_one "$name" &
  if ((++running >= ${FUZZ_JOBS:-1})); then
    wait -n || failed=1
    ((running--))
  fi
done
while ((running > 0)); do
  wait -n || failed=1
  ((running--))
done
exit $failed
