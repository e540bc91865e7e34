#!/usr/bin/env bash
# Builds vokri and shows a sample Korean text with the default font.
# Any further words go to vokri before the file name (for example -ks).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
exec build/bin/vokri "$@" samples/ks-euc.txt
