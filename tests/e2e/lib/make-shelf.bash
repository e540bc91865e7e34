# make_shelf SRC DIR CONV: a shelf of texts in DIR/shelf, each form and
# marker style vokri reads and the forms it doesn't, built from samples/;
# what each should read as in DIR/want (same relative paths, UTF-8), and
# each file's form word and marker style in DIR/forms ("path form style").
make_shelf() {
  local src=$1 dir=$2 conv=$3 s=$1/samples/utf8 f
  local shelf=$dir/shelf want=$dir/want
  mkdir -p "$shelf/long" "$shelf/other" "$want/long"
  : >"$dir/forms"
  # as PATH FORM STYLE: records what PATH is.
  as() { echo "$1 $2 $3" >>"$dir/forms"; }
  for f in an-markers an-brackets an-braces ks-euc kw-codes sjis-text; do
    cp "$src/samples/$f.txt" "$shelf/"
    cp "$s/$f.txt" "$want/"
  done
  as an-markers.txt AN 0; as an-brackets.txt AN 1; as an-braces.txt AN 2
  as ks-euc.txt KS 0; as kw-codes.txt KW 0; as sjis-text.txt TEXT 0

  # Long files: a sample many times over, written back in each form.
  repeat() { N=$2 perl -0777 -ne 'print $_ x $ENV{N}' "$1"; }
  repeat "$s/ks-euc.txt" 200 >"$want/long/ks.txt"
  repeat "$s/kw-codes.txt" 200 >"$want/long/kw.txt"
  repeat "$s/an-markers.txt" 400 >"$want/long/an0.txt"
  repeat "$s/an-brackets.txt" 800 >"$want/long/an1.txt"
  repeat "$s/an-braces.txt" 800 >"$want/long/an2.txt"
  repeat "$s/sjis-text.txt" 400 >"$want/long/sjis.txt"
  "$conv" --to ks "$want/long/ks.txt" >"$shelf/long/ks.txt"
  "$conv" --to kw "$want/long/kw.txt" >"$shelf/long/kw.txt"
  "$conv" --to an "$want/long/an0.txt" >"$shelf/long/an0.txt"
  "$conv" --to an -o "$want/long/an1.txt" >"$shelf/long/an1.txt"
  "$conv" --to an -jh "$want/long/an2.txt" >"$shelf/long/an2.txt"
  "$conv" --to an "$want/long/sjis.txt" >"$shelf/long/sjis.txt"
  as long/ks.txt KS 0; as long/kw.txt KW 0; as long/an0.txt AN 0
  as long/an1.txt AN 1; as long/an2.txt AN 2; as long/sjis.txt TEXT 0

  # First lines of jamo, which the viewer's guess takes for hiragana.
  { printf 'ㄱ ㄴ ㄷ ㄹ ㅁ ㅂ ㅅ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ\nㅏ ㅑ ㅓ ㅕ ㅗ ㅛ ㅜ ㅠ ㅡ ㅣ\n'; cat "$s/kw-codes.txt"; } >"$want/kw-jamo.txt"
  "$conv" --to kw "$want/kw-jamo.txt" >"$shelf/kw-jamo.txt"
  as kw-jamo.txt KW 0
  # [ ] markers only after the first 1000 bytes of Japanese.
  { repeat "$s/sjis-text.txt" 8; cat "$s/an-brackets.txt"; } >"$want/late-brackets.txt"
  "$conv" --to an -o "$want/late-brackets.txt" >"$shelf/late-brackets.txt"
  as late-brackets.txt AN 1
  # KS C 5601 after a long ASCII header: the viewer guesses KW.
  { for ((i = 0; i < 30; i++)); do echo "-------------------- header ---------------------"; done; cat "$s/ks-euc.txt"; } >"$want/late-ks.txt"
  "$conv" --to ks "$want/late-ks.txt" >"$shelf/late-ks.txt"
  as late-ks.txt KS 0
  : >"$shelf/empty.txt"
  : >"$want/empty.txt"
  as empty.txt empty 0
  # One Hangul code alone: as likely the kanji its bytes also are.
  printf '\x88\x9f\n' >"$shelf/one.txt"
  printf '가\n' >"$want/one.txt"
  as one.txt KW 0

  # Forms vokri doesn't read.
  cp "$s/ks-euc.txt" "$shelf/other/utf8.txt"
  { printf '똠방각하는 소설의 제목입니다.\n'; cat "$s/ks-euc.txt"; } | iconv -f UTF-8 -t CP949 >"$shelf/other/cp949.txt"
  iconv -f UTF-8 -t JOHAB "$s/ks-euc.txt" >"$shelf/other/johab.txt"
  head -c 4096 "$conv" >"$shelf/other/binary.bin"
  as other/utf8.txt UTF-8 0; as other/cp949.txt CP949 0; as other/johab.txt Johab 0
  as other/binary.bin binary 0
}
