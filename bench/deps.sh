#!/usr/bin/env bash
# Installs what the benchmarks need besides the build: the peers they compare
# with (less, lv), strace to count write calls, and the tools that make the
# texts. As root it installs what is missing; otherwise it prints the line.
set -euo pipefail

packages=(less lv strace python3 perl libc-bin time)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
((${#missing[@]})) || exit 0

if [[ $(id -u) -eq 0 ]]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "the benchmarks need these packages; run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
