#!/usr/bin/env bash
# A KS C 5601 text on the default font: the dump shows each painted Hangul
# glyph as the character it is, and the PNG is the monitor.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"
cd "$work" || exit 1

# png_size FILE: width and height from the IHDR chunk.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}
is_png() { [[ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]]; }

printf 'A\xb0\xa1\xb3\xaa\xb4\xd9 z\n' >ks.txt  # A 가나다 z

"$bin/vokri-sim" --keys "snap Esc" --dump dump.jsonl --png shot -- -ks ks.txt
rc=$?
[[ $rc -eq 0 ]] || fail "exited $rc, not 0"
[[ $(wc -l <dump.jsonl) -eq 2 ]] || fail "dump holds $(wc -l <dump.jsonl) lines, not 2"
first=$(head -1 dump.jsonl)
last=$(tail -1 dump.jsonl)
[[ $first == '{"snap":1,"columns":80,"rows":25,'* ]] || fail "snapshot 1 starts ${first:0:60}"
[[ $first == *'"glyphs":[[1,1,986,"가"],[1,3,1277,"나"],[1,5,1418,"다"]],'* ]] ||
  fail "glyphs of snapshot 1: $(grep -o '"glyphs":[^]]*]' <<<"$first")"
[[ $first == *'"view":['*'"A가나다 z'* ]] || fail "view of snapshot 1 lacks \"A가나다 z\""
[[ $first == *'"text":['*'"A       z'* ]] || fail "text of snapshot 1 lacks the blank glyph cells"
[[ $first == *'"graphics":{"00":15,"01":15,"03":0,"05":0,"08":255},"typematic":[0,0],"exit":null}' ]] ||
  fail "snapshot 1 ends ${first: -90}"
[[ $last == '{"snap":2,'*'"exit":0}' ]] || fail "snapshot 2: ${last:0:40} ... ${last: -20}"
for n in 1 2; do
  is_png "shot-$n.png" || fail "shot-$n.png is no PNG"
  [[ $(png_size "shot-$n.png") == 640x400 ]] || fail "shot-$n.png is $(png_size "shot-$n.png")"
done

"$bin/vokri-sim" --palmtop --keys snap --dump palm.jsonl --png palm -- -ks ks.txt
rc=$?
[[ $rc -eq 124 ]] || fail "palmtop: exited $rc, not 124 when the keys ran out"
[[ $(head -1 palm.jsonl) == *'[1,1,986,"가"]'* ]] || fail "palmtop: 가 not recognised"
[[ $(png_size palm-1.png) == 640x200 ]] || fail "palmtop picture is $(png_size palm-1.png)"
[[ $(tail -1 palm.jsonl) == *'"exit":124}' ]] || fail "palmtop: the last snapshot has no exit 124"

exit $((failures > 0))
