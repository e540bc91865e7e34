#!/usr/bin/env bash
# Builds what viewing needs (vokri and its font; no tests) and shows a
# sample Korean text with the default font. Any further words go to vokri
# before the file name (for example -ks).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# A build/ that scripts/test.sh made keeps its tests; only vokri is built.
if [[ ! -f build/CMakeCache.txt ]]; then
  echo "Configuring build/ ..."
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOKRI_TESTS=OFF >/dev/null
fi
echo "Building vokri and its font in build/ (the first time takes a few minutes) ..."
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target vokri
exec build/bin/vokri "$@" samples/ks-euc.txt
