#!/usr/bin/env bash
# Fails on a formatting difference from .clang-format or on an include that
# crosses a layer boundary:
#   - the system (control text font display pager printer) reaches machine/
#     only through machine/services.h and the hardware-contract headers;
#   - the emulated PC (machine/pc) includes nothing of the hosts;
#   - nothing below apps/ includes a main's file.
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

# Headers of machine/ that the system may include.
allowed='machine/(services|hardware)\.h'
system_dirs=(control text font display pager printer)
while IFS= read -r hit; do
  echo "forbidden include in the system: $hit" >&2
  status=1
done < <(git grep -nE '^#include "machine/' -- "${system_dirs[@]/%//}" | grep -vE "#include \"$allowed\"" || true)

while IFS= read -r hit; do
  echo "forbidden include in the emulated PC: $hit" >&2
  status=1
done < <(git grep -nE '^#include "(machine/host|apps)/' -- machine/pc || true)

while IFS= read -r hit; do
  echo "forbidden include of a main: $hit" >&2
  status=1
done < <(git grep -nE '^#include "apps/' -- '*.cpp' '*.h' ':!apps' || true)

exit $status
