#!/usr/bin/env bash
# scripts/check-layers.sh on small trees made here: a tree whose includes
# all point down passes; an include that reaches up, one that crosses
# between the two hosts, one of a file that isn't there, and a file in a
# folder the map doesn't know each fail it, named in its output.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"
check=$2/scripts/check-layers.sh

# tree DIR FILE:INCLUDE...: files that include one header each.
tree() {
  local dir=$1
  shift
  for entry in "$@"; do
    local file=${entry%%:*} included=${entry#*:}
    mkdir -p "$dir/$(dirname "$file")" "$dir/$(dirname "$included")"
    : >>"$dir/$included"
    printf '#include "%s"\n' "$included" >>"$dir/$file"
  done
}

tree "$work/good" text/draw.cpp:font/font.h font/font.h:chars/chars.h \
  machine/host/sim/s.cpp:machine/host/monitor/monitor.h tests/host/t.cpp:text/text.h
bash "$check" "$work/good" >"$work/out" || fail "a tree that points down fails: $(cat "$work/out")"

cases=(
  "reaching up|font/glyphs.cpp:text/text.h|font/glyphs.cpp"
  "the hosts|machine/host/terminal/t.cpp:machine/host/sim/sim_host.h|machine/host/terminal/t.cpp"
  "the system into the PC|pager/p.cpp:machine/pc/pc.h|pager/p.cpp"
  "the converter into the viewer|convert/c.cpp:pager/pager.h|convert/c.cpp"
  "a main|machine/host/sim/s.cpp:apps/vokri.cpp|apps/vokri.cpp"
  "an unknown folder|newdir/n.cpp:chars/chars.h|newdir/n.cpp"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name entry named <<<"$c"
  dir="$work/${name// /_}"
  cp -r "$work/good" "$dir"
  tree "$dir" "$entry"
  if bash "$check" "$dir" >"$work/out"; then
    fail "$name passes"
  else
    grep -q "$named" "$work/out" || fail "$name: $named not named in: $(cat "$work/out")"
  fi
done

mkdir -p "$work/missing/text"
echo '#include "font/none.h"' >"$work/missing/text/a.cpp"
bash "$check" "$work/missing" >"$work/out" && fail "an include of no file passes"
exit $((failures > 0))
