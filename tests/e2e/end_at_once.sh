#!/usr/bin/env bash
# End on a long file shows the last page at once, before the rows are
# counted: the status line's top index is a question mark, and every page
# from there (Page Up, Up, Page Down, many Page Ups held with Shift, mode
# and marker switches, a new size, searches) shows what the same text shows
# from standard input, which is cut whole first. F1, F2 and a new screen
# size cut the end's rows again on their own where they can be sure (Hangul
# markers in form AN), else the whole text up to them; a search that goes
# past them counts the rows.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"
cd "$work" || exit 1

# ~10 MB each: the end is far past the first cut, and a cut to it too
# short for a progress note.
perl -e 'print(("\xb0\xa1\xb0\xa2 \tline " . ("w" x 90) . "\n") x 120000); print "\xb0\xa1 $_\r\n" for 1..9' >ks.txt
perl -e 'print "ab[:\x88\x9f\x88\xe1\n\x88\x9f:]c\t\x81\x6d:x\n:\x81\x6e \x88\x9f\n" x 400000, "last"' >an.txt

# The text rows and labels of each snapshot, and its glyphs there.
rows_of() {
  python3 -c '
import json, sys
for line in open(sys.argv[1]):
    s = json.loads(line)
    print(json.dumps([s["text"][1:], [g for g in s["glyphs"] or [] if g[0] >= 1]]))
' "$1"
}
# The status line of snapshot N.
status_of() { python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).readlines()[int(sys.argv[2]) - 1])["text"][0])' "$1" "$2"; }

# Moves, then switches and a new size on the end's rows; then searches: one
# that the end's rows serve, one that has to look through the whole text.
moves="End snap PgUp snap Up snap PgDn snap PgUp shift:60 snap End snap F1 snap F2 snap resize:60x20 snap PgUp snap Esc"
for c in "-ks ks.txt line" "-an an.txt ab"; do
  read -r form file word <<<"$c"
  searches="End snap ? type:$word Enter snap / type:QQQ Enter snap Esc"
  for keys in "$moves" "$searches"; do
    "$bin/vokri-sim" --keys "$keys" --dump file.json -- "$form" "$file" >/dev/null 2>&1 ||
      fail "$c: vokri-sim failed"
    "$bin/vokri-sim" --keys "$keys" --dump stdin.json --stdin "$file" -- "$form" >/dev/null 2>&1 ||
      fail "$c (standard input): vokri-sim failed"
    status_of file.json 1 | grep -q ' ?/[0-9]*+ ' || fail "$c: status line after End: $(status_of file.json 1)"
    diff <(rows_of file.json) <(rows_of stdin.json) >/dev/null || fail "$c, $keys: rows differ from standard input's"
  done
  status_of file.json 2 | grep -q ' ?/[0-9]*+ ' || fail "$c: status line after ?$word: $(status_of file.json 2)"
  status_of file.json 3 | grep -Eq ' [0-9]+/[0-9]+ ' || fail "$c: status line after /QQQ: $(status_of file.json 3)"
done

exit $((failures > 0))
