#!/usr/bin/env bash
# vokri-conv over a shelf: every file's form found (the viewer's guess
# overruled where it reads wrongly), every output equal to what the file
# holds, the texts of other forms and a file that can't be read passed
# over with the reason, the summary and the exit code; the survey; an
# output that is an input refused; outputs never replaced unless forced.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"
source "$(dirname "${BASH_SOURCE[0]}")/lib/make-shelf.bash"
src=$2
conv=$bin/vokri-conv
make_shelf "$src" "$work" "$conv"
cd "$work" || exit 1

"$conv" --out-dir out shelf /proc/self/mem >log 2>err
rc=$?
[[ $rc -eq 1 ]] || fail "--out-dir: exit $rc"
summary='22 files: 16 converted, 1 doubtful, 4 not DOS texts (1 UTF-8, 1 CP949, 1 Johab, 1 binary), 1 failed'
[[ $(tail -1 err) == "$summary" ]] || fail "summary: $(tail -1 err)"
while read -r path form style; do
  case $form in
    UTF-8 | CP949 | Johab | binary)
      [[ -e out/$path ]] && fail "$path ($form) was converted"
      grep -qF "shelf/$path: not a DOS text ($form): nothing converted" err || fail "$path: not told as $form"
      ;;
    *) cmp -s "out/$path" "want/$path" || fail "$path: output differs from what it holds" ;;
  esac
done <forms
for line in 'shelf/an-brackets.txt: read as AN with [ ] markers (vokri -o)' \
  'shelf/kw-jamo.txt: read as KW (vokri -kw)' \
  'shelf/late-brackets.txt: read as AN with [ ] markers (vokri -o)' \
  'shelf/late-ks.txt: read as KS (vokri -ks)' \
  'shelf/other/cp949.txt: not a DOS text (CP949): nothing converted; iconv -f CP949 reads it' \
  'vokri-conv: /proc/self/mem: Input/output error'; do
  grep -qxF "$line" err || fail "not told: $line"
done
grep -q '^shelf/one.txt: doubtful: read as KW' err || fail "one.txt not doubtful: $(grep one.txt err)"
[[ -s log ]] && fail "--out-dir wrote to standard output"
[[ -e out/mem ]] && fail "a file that failed left an output"
find out -name '*.??????' | grep -q . && fail "temporary files left: $(find out)"

# Outputs stay unless forced; the originals are never touched.
before=$(cd shelf && find . -type f -exec md5sum {} + | sort)
"$conv" --out-dir out shelf/an-markers.txt 2>err
[[ $? -eq 1 ]] && grep -qF 'out/an-markers.txt exists (--force replaces it)' err || fail "existing output: $(cat err)"
"$conv" --out-dir out --force --jobs 3 shelf 2>err
[[ $(tail -1 err) == '21 files: 16 converted, 1 doubtful, 4 not DOS texts (1 UTF-8, 1 CP949, 1 Johab, 1 binary)' ]] ||
  fail "--force: $(tail -1 err)"
[[ $(cd shelf && find . -type f -exec md5sum {} + | sort) == "$before" ]] || fail "the shelf changed"
"$conv" --out-dir shelf --force shelf/kw-codes.txt 2>err
[[ $? -eq 1 ]] && grep -qF 'is the file itself' err || fail "output onto its input: $(cat err)"
cmp -s shelf/kw-codes.txt "$src/samples/kw-codes.txt" || fail "an input was overwritten"

# The survey: each file's form and the words that read it; nothing written.
"$conv" --survey shelf >survey 2>err
[[ $? -eq 0 ]] || fail "--survey: exit $? $(cat err)"
"$conv" --survey --json shelf >survey.json
while read -r path form style; do
  grep -q "^shelf/$path: " survey || fail "survey lacks $path"
  grep -F "\"path\":\"shelf/$path\"" survey.json | grep -qF "\"form\":\"$form\"" ||
    fail "survey: $path is not $form: $(grep -F "shelf/$path\"" survey.json)"
  if [[ $form == AN ]]; then
    grep -F "\"path\":\"shelf/$path\"" survey.json | grep -qF "\"marker_style\":$style" || fail "survey: $path style"
  fi
done <forms
grep -qxF 'shelf/an-brackets.txt: AN with [ ] markers, clear (98 bits), 84 bytes, 2 lines, 0 bad, vokri -o' survey ||
  fail "survey line: $(grep an-brackets survey)"

# The same files one at a time to standard output.
"$conv" shelf/an-braces.txt | cmp -s - want/an-braces.txt || fail "to standard output"
"$conv" shelf 2>err
[[ $? -eq 1 && $(cat err) == 'vokri-conv: shelf: Is a directory' ]] || fail "a folder: $(cat err)"
"$conv" shelf/other/johab.txt >/dev/null 2>err
[[ $? -eq 1 ]] && grep -qF 'iconv -f JOHAB reads it' err || fail "Johab alone: $(cat err)"
"$conv" -ks shelf/ks-euc.txt >/dev/full 2>err
[[ $? -eq 1 && $(cat err) == 'vokri-conv: standard output: No space left on device' ]] || fail "/dev/full: $(cat err)"
cp shelf/ks-euc.txt f.txt
"$conv" --replace -ks f.txt >>f.txt 2>err
[[ $? -eq 1 ]] && grep -qF 'f.txt: is the output file too; not read' err || fail "own output: $(cat err)"
cmp -s f.txt shelf/ks-euc.txt || fail "own output: the file grew"

exit $((failures > 0))
