#!/usr/bin/env bash
# web.sh [serve]: builds the web page into build-web/web/ (index.html, its
# scripts, the WebAssembly and the default font) and build-web/vokri.html
# (all of it in one file, to open straight from disk). "serve" then serves
# build-web/web/ on http://127.0.0.1:8000/.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-web
jobs=$(nproc 2>/dev/null || echo 2)
((jobs > 6)) && jobs=6
cmake -S . -B "$out/native" -DCMAKE_BUILD_TYPE=Release -DVOKRI_TESTS=OFF -DVOKRI_WEB=ON \
      -DVOKRI_PAGE_OUTPUT="$out" >/dev/null
cmake --build "$out/native" -j "$jobs" --target vokri_web
echo "The page: $out/web/index.html, and in one file: $out/vokri.html"
if [[ ${1:-} == serve ]]; then
  port=${PORT:-8000}
  echo "Serving on http://127.0.0.1:$port/ (Ctrl-C stops)"
  # emscripten's own dependency, so there wherever the page can be built.
  exec python3 -m http.server --bind 127.0.0.1 --directory "$out/web" "$port"
fi
