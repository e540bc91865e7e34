#!/usr/bin/env bash
# Fails on a formatting difference from .clang-format or on an include that
# crosses the layer map of scripts/check-layers.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0

mapfile -t sources < <(git ls-files '*.cpp' '*.h' | grep -v '^fonts/')
if ! clang-format --dry-run -Werror "${sources[@]}" 2>/tmp/vokri-format.$$; then
  echo "formatting differs from .clang-format (run clang-format -i on these):" >&2
  grep -oE '^[^: ]+\.(cpp|h):' /tmp/vokri-format.$$ | tr -d : | sort -u >&2
  status=1
fi
rm -f /tmp/vokri-format.$$

# The layer map: every folder's includes (scripts/check-layers.sh).
if ! bash scripts/check-layers.sh; then
  echo "includes that cross the layer map (scripts/check-layers.sh)" >&2
  status=1
fi

exit $status
