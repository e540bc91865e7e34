#!/usr/bin/env bash
# `cmake --install` to a temporary prefix and the Debian package from
# cpack: everything lands under the prefix, and the installed programs find
# their font after the prefix is moved, and from the unpacked package,
# started from a directory and a PATH that hold no font.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"
src=$(cd "$2" && pwd)
build=$(cd "$bin/.." && pwd)
sample=$src/samples/ks-euc.txt
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || exit 1

# Runs an installed vokri-sim on the sample; fails unless it painted Hangul.
shows_hangul() {
  local sim=$1 what=$2 rc=0
  env -i PATH=/usr/bin:/bin "$sim" --keys snap,Esc --dump "$work/dump" -- "$sample" \
    >"$work/sim.out" 2>&1 || rc=$?
  [[ $rc -eq 0 ]] || { fail "$what: vokri-sim ended with $rc: $(cat "$work/sim.out")"; return; }
  head -1 "$work/dump" | grep -q '"glyphs":\[\[' || fail "$what: no Hangul glyph on the screen"
}

# Every file under the prefix, and every man page of doc/ gzipped; the
# install made under umask 077, as a careful administrator's shell has it.
(umask 077 && cmake --install "$build" --prefix "$work/prefix") >"$work/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$work/install.log")"
modes=$(find "$work/prefix" -printf '%y %m %P\n' | awk '
  $1 == "d" && $2 != "755" || $1 == "f" && $3 ~ /^bin\// && $2 != "755" ||
  $1 == "f" && $3 !~ /^bin\// && $2 != "644" { print $2, $3 }')
[[ -z $modes ]] || fail "installed under umask 077 with modes: $modes"
outside=$(grep -v "^$work/prefix/" "$build/install_manifest.txt")
[[ -z $outside ]] || fail "installed outside the prefix: $outside"
for f in bin/vokri bin/vokri-sim share/vokri/han16.bm share/doc/vokri/copyright \
  share/doc/vokri/copyright.unifont; do
  [[ -f $work/prefix/$f ]] || fail "not installed: $f"
done
for page in "$src"/doc/*.1; do
  gzip -t "$work/prefix/share/man/man1/$(basename "$page").gz" 2>/dev/null ||
    fail "man page not installed gzipped: $(basename "$page")"
done
# Every program has its page, and man finds it in the installed tree.
for program in "$work"/prefix/bin/*; do
  name=$(basename "$program")
  [[ -f $src/doc/$name.1 ]] || fail "no man page for $name"
  if command -v man >/dev/null; then
    MANPATH=$work/prefix/share/man MANWIDTH=80 man "$name" 2>"$work/man.err" | grep -q "^NAME" ||
      fail "man $name from the install: $(cat "$work/man.err")"
  fi
done

mv "$work/prefix" "$work/moved"
shows_hangul "$work/moved/bin/vokri-sim" "moved prefix"

# Without its data directory the same program must miss the font, or the
# check above proves nothing; unless the configured data directory holds one.
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
datadir=$(cache CMAKE_INSTALL_DATADIR)
[[ -n $datadir ]] || datadir=$(cache CMAKE_INSTALL_DATAROOTDIR)
[[ -n $datadir ]] || datadir=share
[[ $datadir == /* ]] || datadir=$(cache CMAKE_INSTALL_PREFIX)/$datadir
if [[ ! -e $datadir/vokri/han16.bm ]]; then
  mv "$work/moved/share/vokri" "$work/hidden"
  env -i PATH=/usr/bin:/bin "$work/moved/bin/vokri-sim" --stdout "$work/nofont" -- "$sample" &&
    fail "found a font with its data directory gone"
  iconv -f SHIFT_JIS -t UTF-8 "$work/nofont" | grep -q "han16.bm が見つかりません" ||
    fail "no font, but not the not-found message: $(cat "$work/nofont")"
  mv "$work/hidden" "$work/moved/share/vokri"
fi

# vokri itself on a terminal, when tmux is there.
if command -v tmux >/dev/null; then
  sock=vokri-install-$$
  trap 'tmux -L "$sock" kill-server 2>/dev/null; rm -rf "$work"' EXIT
  tmux -L "$sock" -f /dev/null new-session -d -s t -x 80 -y 25 -c "$work/elsewhere" \
    "env -i PATH=/usr/bin:/bin TERM=screen LANG=C.UTF-8 '$work/moved/bin/vokri' '$sample'; sleep 30"
  for _ in $(seq 100); do
    tmux -L "$sock" capture-pane -p -t t | grep -q "안녕하세요" && break
    sleep 0.1
  done
  tmux -L "$sock" capture-pane -p -t t | grep -q "안녕하세요" ||
    fail "installed vokri shows no Hangul: $(tmux -L "$sock" capture-pane -p -t t)"
  # Quit before the pane goes: a sanitizer build hung up in its exit can
  # outlive the test.
  tmux -L "$sock" send-keys -t t q
  for _ in $(seq 50); do
    tmux -L "$sock" capture-pane -p -t t | grep -q Kulbitanso || break
    sleep 0.1
  done
  tmux -L "$sock" kill-server 2>/dev/null
fi

# The Debian package: its fields, its files, and its programs unpacked.
if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  (umask 077 && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg") >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
  debs=("$work"/pkg/vokri_*.deb)
  deb=${debs[0]}
  if [[ ! -f $deb ]]; then
    fail "cpack made no vokri_*.deb: $(ls "$work/pkg")"
  else
    [[ $(dpkg-deb -f "$deb" Package) == vokri ]] || fail "package name: $(dpkg-deb -f "$deb" Package)"
    [[ $(dpkg-deb -f "$deb" Version) =~ ^[0-9]+(\.[0-9]+)+-[0-9]+$ ]] ||
      fail "version: $(dpkg-deb -f "$deb" Version)"
    [[ -n $(dpkg-deb -f "$deb" Maintainer) ]] || fail "no maintainer"
    # The libraries, and the printer fonts vokri-preview opens at run time.
    for lib in libc6 libtinfo6 libpng16-16 libstdc++6 libcairo2 libfreetype6 xfonts-base; do
      dpkg-deb -f "$deb" Depends | grep -q "$lib" || fail "Depends lacks $lib: $(dpkg-deb -f "$deb" Depends)"
    done
    dpkg-deb -c "$deb" >"$work/contents"
    for f in usr/bin/vokri usr/bin/vokri-sim usr/share/vokri/han16.bm usr/share/man/man1/vokri.1.gz \
      usr/share/doc/vokri/copyright; do
      grep -q " \./$f\$" "$work/contents" || fail "not in the package: $f"
    done
    grep -v ' \./usr/' "$work/contents" | grep -v ' \./$' && fail "package files outside /usr"
    modes=$(awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" || $6 ~ /^\.\/usr\/bin\/./ && $1 != "-rwxr-xr-x" ||
                 $1 ~ /^-/ && $6 !~ /^\.\/usr\/bin\// && $1 != "-rw-r--r--" { print $1, $6 }' "$work/contents")
    [[ -z $modes ]] || fail "packaged under umask 077 with modes: $modes"
    for f in usr/share/man/man1/vokri-sim.1.gz usr/share/man/man1/vokri-font.1.gz \
      usr/share/doc/vokri/changelog.gz; do
      grep -q " \./$f\$" "$work/contents" || fail "not in the package: $f"
    done
    [[ -n $(dpkg-deb --fsys-tarfile "$deb" |
      tar -xOf - ./usr/share/doc/vokri/copyright | grep -x 'License: MIT') ]] ||
      fail "the package's copyright does not give vokri's code the MIT licence"
    dpkg-deb -x "$deb" "$work/root"
    shows_hangul "$work/root/usr/bin/vokri-sim" "unpacked package"
  fi
fi

exit $((failures > 0))
