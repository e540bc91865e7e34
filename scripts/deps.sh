#!/usr/bin/env bash
# Installs what vokri needs to build and test on Debian, or, when not root,
# prints the exact apt-get line and stops.
set -euo pipefail

# dpkg-dev: dpkg-shlibdeps, which cpack uses for the package's Depends.
packages=(g++ cmake make pkg-config libncurses-dev libpng-dev zlib1g-dev libgtest-dev
          googletest unifont tmux locales dpkg-dev)
# vokri-preview: cairo for the PDF, FreeType and the 24-dot X11 fonts for
# the printers' characters, ghostscript for the tests that compare with it.
packages+=(libcairo2-dev libfreetype-dev xfonts-base ghostscript)
# clang-14 and libclang-rt-14-dev: the fuzzers (libFuzzer); perl: the
# generators of the samples and of the differential print check.
packages+=(clang-14 libclang-rt-14-dev perl)
# vokri-conv's benchmark: uconv to compare with, time to measure.
packages+=(icu-devtools time)
# The style check: clang-format over the files git knows.
packages+=(clang-format git)
# The second opinion on a text's form: Korean prose to count syllables over.
packages+=(debian-faq-ko)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    export DEBIAN_FRONTEND=noninteractive
    echo "Installing ${missing[*]} ..."
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "vokri needs these packages; run as root:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

# The web page: Debian's emscripten and chromium, without the recommended
# packages (they would pull in a hundred more and upgrade systemd); not
# nodejs or npm, which the machines have already, newer.
web_packages=(emscripten chromium)
web_missing=()
for p in "${web_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    web_missing+=("$p")
  fi
done
if ((${#web_missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "Installing ${web_missing[*]} ..."
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "${web_missing[@]}" >/dev/null
  else
    echo "  apt-get install -y --no-install-recommends ${web_missing[*]}" >&2
    exit 1
  fi
fi
# playwright-core drives that chromium (it downloads no browser); pngjs
# reads the pictures. Exactly the versions of the lock file.
web_tests="$(dirname "$0")/../tests/web"
if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.vokri-lock" 2>/dev/null; then
  (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error >/dev/null &&
    cp package-lock.json node_modules/.vokri-lock)
fi

# The terminal tests want a UTF-8 locale.
if ! locale -a 2>/dev/null | grep -qi '^c\.utf-\?8$'; then
  if [[ $(id -u) -eq 0 ]] && ! locale -a 2>/dev/null | grep -qi 'en_US.utf-\?8'; then
    sed -i 's/^# *en_US.UTF-8/en_US.UTF-8/' /etc/locale.gen 2>/dev/null || true
    locale-gen >/dev/null 2>&1 || true
  fi
fi
