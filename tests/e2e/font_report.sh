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

# The option before or after the file name: the same glyph.
"$bin/vokri-font" "$bin/han16.bm" --ks 0xB0A1 >after || fail "FILE --ks: rc=$?"
"$bin/vokri-font" --ks 0xB0A1 "$bin/han16.bm" >before || fail "--ks FILE: rc=$?"
cmp -s before after || fail "--ks before the file differs: $(diff before after | head -5)"
grep -q "^slot 986:" before || fail "--ks 0xB0A1 is not slot 986: $(cat before)"

# Bad arguments: 2 and the usage; a file that can't be read: 1 and why.
while IFS='|' read -r args code message; do
  # shellcheck disable=SC2086
  "$bin/vokri-font" $args >out 2>err
  rc=$?
  [[ $rc == "$code" ]] || fail "vokri-font $args: rc=$rc, not $code"
  grep -q -- "$message" err || fail "vokri-font $args: $(cat err)"
done <<EOF
|2|usage: vokri-font
--slot|2|usage: vokri-font
--slot 1 --slot 2 x.bm|2|usage: vokri-font
a.bm b.bm|2|usage: vokri-font
--size 3 a.bm|2|usage: vokri-font
missing.bm|1|vokri-font: missing.bm: No such file or directory
/proc/self/mem|1|vokri-font: /proc/self/mem: Input/output error
EOF
exit $((failures > 0))
