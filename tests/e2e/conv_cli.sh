#!/usr/bin/env bash
# The built vokri-conv from the shell: standard input, EUC-KR exactly as
# iconv and uconv give it, bad bytes, and long streams whose characters and
# markers fall across the read blocks.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"
src=$2
conv=$bin/vokri-conv

cmp -s <("$conv" <"$src/samples/ks-euc.txt") "$src/samples/utf8/ks-euc.txt" || fail "standard input"
cmp -s <("$conv" -kw - <"$src/samples/kw-codes.txt") "$src/samples/utf8/kw-codes.txt" || fail "'-'"
cmp -s <("$conv" -ks "$src/samples/ks-euc.txt") <(iconv -f EUC-KR -t UTF-8 "$src/samples/ks-euc.txt") ||
  fail "differs from iconv"
if command -v uconv >/dev/null; then
  cmp -s <("$conv" -ks "$src/samples/ks-euc.txt") <(uconv -f EUC-KR -t UTF-8 "$src/samples/ks-euc.txt") ||
    fail "differs from uconv"
fi

printf '0123456789\n\xff' >"$work/f.txt"
(cd "$work" && "$conv" -ks f.txt >out 2>err)
rc=$?
[[ $rc -eq 1 ]] || fail "bad byte: exit $rc"
[[ $(cat "$work/err") == "f.txt:2: invalid byte 0xff at offset 11" ]] || fail "bad byte: $(cat "$work/err")"
cmp -s "$work/out" <(printf '0123456789\n') || fail "bad byte: output $(od -c "$work/out" | head -2)"

"$conv" --help >/dev/null || fail "--help"
"$conv" --bogus >/dev/null 2>&1
[[ $? -eq 2 ]] || fail "--bogus is no usage error"

# Odd-length lines put pairs and markers across every kind of block edge.
line=$(printf 'x[:\x88\x9f\x88\xa0:]\x82\xa0 ')
want=$(printf 'x가각あ ')
for ((i = 0; i < 17; i++)); do line+=$line; want+=$want; done
for ((i = 0; i < 8; i++)); do printf '%s\n' "$line"; done >"$work/m.txt"
for ((i = 0; i < 8; i++)); do printf '%s\n' "$want"; done >"$work/m.want"
cmp -s <("$conv" -an <"$work/m.txt") "$work/m.want" || fail "long marker-form stream"
# The same with CR LF line ends, read through a pipe.
sed 's/$/\r/' "$work/m.txt" | "$conv" -an | cmp -s - "$work/m.want" || fail "CR LF stream"

perl -e 'print "a\xb0\xa1" x 3000000, "\n"' >"$work/k.txt"
cmp -s <("$conv" -ks "$work/k.txt") <(iconv -f EUC-KR -t UTF-8 "$work/k.txt") || fail "long EUC-KR stream"

exit $((failures > 0))
