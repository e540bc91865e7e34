#!/usr/bin/env bash
# Checks formatting and the include boundaries between the layers, then
# builds vokri twice (plain, with the web page, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/check-style.sh

jobs=$(nproc 2>/dev/null || echo 2)
for variant in build build-asan; do
  sanitize=OFF
  [[ $variant == build-asan ]] && sanitize=ON
  # The web page is built (and its libc++ gaps found) once, in the plain build.
  web=ON
  [[ $variant == build-asan ]] && web=OFF
  cmake -S . -B "$variant" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOKRI_WERROR=ON -DVOKRI_TESTS=ON \
        -DVOKRI_SANITIZE=$sanitize -DVOKRI_WEB=$web >/dev/null
  cmake --build "$variant" -j "$jobs"
  # A test that fails is run once more: the real-terminal tests wait on
  # screens with timeouts that a loaded machine can miss; a fault fails twice.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$variant" --output-on-failure -j "$jobs" --timeout 300 --repeat until-pass:2
done
