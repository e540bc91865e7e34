#!/usr/bin/env bash
# Writes the fuzzers' seed corpora into OUT/NAME (one folder per harness),
# made from samples/, the default font that the build made and the print
# streams of the build's vokri-sim.
#   fuzz/make-seeds.sh OUT BIN_DIR
set -euo pipefail
out=$1
bin=$2
han16=$bin/han16.bm
samples="$(dirname "$0")/../samples"
mkdir -p "$out"/{run,font,options,console,key-script,preview,conv,keys}

n=0
# One whole-run seed: host words, command line, VOKRI, keys, then the text.
run_seed() {
  local host=$1 words=$2 env=$3 keys=$4 text=$5
  { printf '%s\n%s\n%s\n%s\n' "$host" "$words" "$env" "$keys"; cat "$samples/$text"; } \
    >"$out/run/seed-$((n += 1))"
}
browse="snap PgDn snap Down Down Up snap F1 snap t snap F2 snap PgUp Left Right snap Esc"
run_seed "80x25 dump" "@" "" "$browse" an-markers.txt
run_seed "80x25" "-o @" "" "$browse" an-brackets.txt
run_seed "80x25x16" "-jh" "" "$browse" an-braces.txt
run_seed "80x25" "-ks" "-t4" "$browse F10" ks-euc.txt
run_seed "80x25" "-kw @" "" "$browse" kw-codes.txt
run_seed "80x25" "" "" "$browse" sjis-text.txt
run_seed "40x12 palmtop dump" "-an -t3" "" "$browse" an-markers.txt
run_seed "80x25 palmtop" "-v -ks" "" "shift:3 PgDn shift:2 Down snap Esc" ks-euc.txt
run_seed "1x1" "-go" "" "$browse" ks-euc.txt
run_seed "3x2x1" "-kw -t1" "" "$browse" kw-codes.txt
run_seed "132x60x14 bpl:266 start:160" "-go -ks" "-o -t2" "$browse" ks-euc.txt
run_seed "80x25" "-e @" "" "" ks-euc.txt
run_seed "80x25" "-2 -an" "-t16" "" an-markers.txt
run_seed "80x25" "-e -kw" "" "after:2 x" kw-codes.txt
run_seed "20x5" "-2 -jh" "" "after:1 snap Esc" an-braces.txt
run_seed "80x25" "-h" "" "" sjis-text.txt
# Searches, places and help: the prompt's line input, typed text, edits.
run_seed "80x25" "" "" "/ type:세종 Enter snap n N ? type:ks Enter snap Esc" ks-euc.txt
run_seed "40x12" "-an" "" "/ type:あい 0x08 Enter snap G g 3 g h snap x Home End F9 Esc" an-markers.txt
run_seed "80x25" "-kw" "" "? type:zz Esc / Enter n snap Esc" kw-codes.txt
run_seed "80x25" "-t0" "" "" sjis-text.txt
run_seed "80x25" "-fnone.fnt" "" "Esc" ks-euc.txt
run_seed "40x10 path:/nonexistent:.:bin;x" "-fhan16.bm -ks" "" "snap Esc" ks-euc.txt
run_seed "40x10 path:" "-f -kw" "-f=han16.bm" "Esc" kw-codes.txt

# Fonts: the start of the bare default font, and FONTX2 files around it.
fontx2() {  # NAME WIDTH HEIGHT BLOCKS(hex words) GLYPH_BYTES
  local name=$1 width=$2 height=$3 blocks=$4 glyphs=$5 count
  count=$(($(wc -w <<<"$blocks") / 2))
  {
    printf 'FONTX2HAN16   '
    printf "\\x$(printf %02x "$width")\\x$(printf %02x "$height")\\x01\\x$(printf %02x "$count")"
    for word in $blocks; do printf "\\x${word:2:2}\\x${word:0:2}"; done
    head -c "$glyphs" "$han16"
  } >"$out/font/$name"
}
head -c 4096 "$han16" >"$out/font/bare-start"
head -c 40 "$han16" >"$out/font/bare-short"
fontx2 fontx2-one 16 16 "8861 8861" 32
fontx2 fontx2-two 16 16 "8861 88a0 b0a1 b0fe" 4096
fontx2 fontx2-rows12 16 12 "8861 88ff" 1024
fontx2 fontx2-backwards 16 16 "88ff 8861 0000 ffff" 512
fontx2 fontx2-wide 24 16 "8861 8861" 64
fontx2 fontx2-tall 16 17 "8861 8861" 64
printf 'FONTX2' >"$out/font/fontx2-header-only"

# Option words: VOKRI's value on the first line, then the command line.
opt=0
opt_seed() { printf '%s\n' "$@" >"$out/options/seed-$((opt += 1))"; }
opt_seed "" -e -2 -o -v -jh -ks -kw -an -go -t4 -fhan16.bm
opt_seed "-t=3 /o -fx.fnt" /e -T12 /KS -Jh
opt_seed "" -t0
opt_seed "-x" -h
opt_seed "" -t-5 -t65536 -f=a-very-long-font-file-name-of-more-than-39-bytes
opt_seed "" -? /go -/-e /x/y

# Console bytes: two bytes of geometry, then what the system writes.
con=0
con_seed() { printf "$1" >"$out/console/seed-$((con += 1))"; }
con_seed '\x50\x19\x1b[47m STATUS \x1b[0m\r\n\x82\xa0\x82\xa2 text\ttab\b\a\x1b[30m'
con_seed '\x28\x8a\xff\x00\x05\x03\x88\x61\xff\x01\x01\x07\x00\x00\x09\x27\xff\x03x'
con_seed '\x01\x01\x81\x40\x81\x1b[1;2;3;4;5;6;7;8;9m\x1b[?25l\x1b=x'
for f in "$samples"/*.txt; do
  { printf '\x50\x19'; cat "$f"; } >"$out/console/sample-$(basename "$f" .txt)"
done

# Key scripts (and simulator words, one a line).
key=0
key_seed() { printf '%s' "$1" >"$out/key-script/seed-$((key += 1))"; }
key_seed "$browse"
key_seed "Esc,Enter,Tab,Space,F1,F10,Home,End,Ins,Del,a,0x41,0x00:0x3B,shift:2,after:5,snap"
key_seed $'--screen\n40x10x8\n--palmtop\n--env\nVOKRI=-o\n--keys\nPgDn Esc\n--\n-ks'
key_seed $'--screen\n80x25\n--bytes-per-line\n162\n--vram-start\n320\n--\n-e\nfile'

# Printer streams: the system's own print runs, both printers, every mode;
# the first line is the command's words (outputs, kind, form, paper, cap).
pre=0
pre_seed() {  # WORDS, the stream on standard input
  { printf '%s\n' "$1"; cat; } >"$out/preview/seed-$((pre += 1))"
}
for printer in -e -2; do
  for text in an-markers.txt ks-euc.txt kw-codes.txt sjis-text.txt; do
    stream=$(mktemp)
    ASAN_OPTIONS=detect_leaks=0 "$bin/vokri-sim" --stdin "$samples/$text" --printer "$stream" \
      -- "$printer" >/dev/null 2>&1 || true
    for words in "--pdf o.pdf" "--png p%d.png --page-width 1 --page-length 1 in.prn" \
      "--pdf o.pdf --png p.png --kind escp --page-width 1 --page-length 1 --paper letter --margin 0" \
      "--pdf - --kind pr201 --page-width 1 --page-length 1 --max-pages 3 -"; do
      pre_seed "$words" <"$stream"
    done
    pre_seed "--png p%d.png --kind pr201 --paper 100x150mm --page-length 2" < <(head -c 600 "$stream")
    rm -f "$stream"
  done
done
pre_seed "--pdf o.pdf" < <(printf '\x1b@\x1b*\x27\x03\x00\xff\x00\xff\x1c&\x88\xa0\x1c.\x0c')
pre_seed "--pdf o.pdf --paper a4 --margin 6mm" < <(printf '\x1bc\x1bK\x03\x00\xff\x00\xff\x1bJ0\x1bQabc\x0c')
pre_seed "--pdf o.prn --kind escp --page-length 0.5 o.prn" < <(printf 'plain text\r\n\x0c\x1b')
pre_seed "--png p%d.png --kind pr201 --max-pages 2" < <(printf '\x1bc1\x1bT99\x1f\xff\x1f\xff')

# Texts for the converter: the samples as they are (read told, and in the
# mode and style they are written in), and as UTF-8 to write back; the
# first two bytes are the harness's set-up (mode, style, --replace,
# writing, whole run; the block size).
cnv=0
conv_seed() {  # SETUP_BYTE BLOCK_BYTE, the text on standard input
  { printf "\\x$1\\x$2"; cat; } >"$out/conv/seed-$((cnv += 1))"
}
conv_sample() {  # FILE MODE_BITS STYLE_BITS
  local file=$samples/$1 setup=$(($2 | $3 << 2)) words=()
  case $2 in 1) words=(-an) ;; 2) words=(-kw) ;; 3) words=(-ks) ;; esac
  case $3 in 1) words+=(-o) ;; 2) words+=(-jh) ;; esac
  conv_seed 00 06 <"$file"
  conv_seed "$(printf %02x $((setup | 0xc0)))" ff <"$file"
  conv_seed "$(printf %02x $((setup | 0x20)))" 02 < <(ASAN_OPTIONS=detect_leaks=0 \
    "$bin/vokri-conv" --replace "${words[@]}" "$file" 2>/dev/null)
}
conv_sample an-markers.txt 1 0
conv_sample an-brackets.txt 1 1
conv_sample an-braces.txt 1 2
conv_sample kw-codes.txt 2 0
conv_sample ks-euc.txt 3 0
conv_sample sjis-text.txt 0 0
# Seed functions run in this shell (no pipe into them): they count.
conv_seed f1 00 < <(printf '한국어 text\t[: 안녕 :] ｶﾀｶﾅ 日本語\r\n€\n')
conv_seed 01 00 < <(printf '\x82\xa0[:\x88\x61\x1a')

# The terminal's bytes: the usual keys of several terminals, a paste, and
# kitty's key reports with Shift; \0\1 is a silence, \0\2 turns the
# reports over.
k=0
key_seed() { printf "$1" >"$out/keys/seed-$((k += 1))"; }
key_seed '\e[A\eOB\e[6~\e[[A\e[11~\e[2$\eOP\e\0\1q\x7f\x03'
key_seed '\e[200~a q\r\e[1;5A\xed\x95\x9c\e[201~t'
key_seed '\e[?31u\0\2\e[57441;2u\e[116;2;84u\e[6;2:1~\e[57441;1:3u\e[99;5u\e[O'
key_seed '\e[<0;10;5M\e[M q\e\e[I\e[12;40R\xb0\xa1\e\e[A\e[1;5'
