#!/usr/bin/env bash
# vokri-font warns of a font short of glyphs as vokri does, and only then.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"
cd "$work" || exit 1
head -c 1000 "$bin/han16.bm" >short.bm
"$bin/vokri-font" short.bm >out || fail "vokri-font short.bm: rc=$?"
grep -qx "vokri warns: the file ends early, 31 of its 8224 glyphs are there" out ||
  fail "short font: $(cat out)"
"$bin/vokri-font" "$bin/han16.bm" >out || fail "vokri-font han16.bm: rc=$?"
grep -q "warns" out && fail "whole font: $(cat out)"
exit $((failures > 0))
