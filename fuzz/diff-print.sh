#!/usr/bin/env bash
# The print run two ways: the real vokri with no terminal (setsid, input
# from /dev/null, VOKRI_PRN a file) against vokri-sim's printer bytes, for
# random texts, option words, VOKRI values and fonts made from one seed.
# Printer bytes and exit codes must agree; a disagreement is kept in
# OUT/mismatch-N and fails the script.
#   fuzz/diff-print.sh BIN_DIR [RUNS] [SEED] [OUT]
set -euo pipefail
bin=$(cd "$1" && pwd)
runs=${2:-200}
seed=${3:-1}
out=${4:-$(mktemp -d)}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One case from its number: t.txt (the text), words (the command line, "@"
# for the text's name, "<" to give it as standard input), env (VOKRI's value
# or nothing), and sometimes font.fnt (a short or broken font).
make_case() {
  perl - "$1" "$2" <<'PERL'
use strict; use warnings;
my ($seed, $dir) = @ARGV;
srand($seed);
sub pick { $_[int rand @_] }
sub byte_in { my ($lo, $hi) = @_; chr($lo + int rand($hi - $lo + 1)) }
my @pieces = (
  sub { byte_in(0x20, 0x7E) x (1 + int rand 8) }, sub { "\n" }, sub { "\t" }, sub { "\r" },
  sub { pick('[:', ':]', '{', '}', '[', ']', "\x81\x6d:", ":\x81\x6e", "\x81\x6d", "\x81\x6e") },
  sub { pick(byte_in(0x81, 0x9F), byte_in(0xE0, 0xFC)) . pick(byte_in(0x40, 0x7E), byte_in(0x80, 0xFC)) },
  sub { byte_in(0xB0, 0xC8) . byte_in(0xA1, 0xFE) },
  sub { byte_in(0x84, 0xD3) . byte_in(0x41, 0xFE) },
  sub { byte_in(0xA1, 0xFE) . byte_in(0xA1, 0xFE) },
  sub { chr(int rand 256) },
  sub { rand() < 0.05 ? "\x1a" : "" },
  sub { 'x' x (60 + int rand 300) },
  sub { "\n" x (1 + int rand(rand() < 0.1 ? 1200 : 20)) },
);
my $text = '';
my $n = int rand(rand() < 0.2 ? 3000 : 300);
$text .= $pieces[int rand @pieces]->() for 1 .. $n;
open my $t, '>:raw', "$dir/t.txt" or die; print $t $text; close $t;

my @option = ('-an', '-ks', '-kw', '-jh', '-o', '-v', '-go', '/o', '-KS', '-Jh',
              '-t' . (1 + int rand 16), '-t=' . int(rand 9), '-t-' . int(rand 5),
              '-t' . (65536 + int rand 20), '-f', '-f=han16.bm');
my @words = (pick('-e', '-2', '/e', '-E'));
push @words, pick(@option) for 1 .. int rand 4;
push @words, pick('-e', '-2') if rand() < 0.2;
my $font = rand() < 0.15;
push @words, '-f' . "$dir/font.fnt" if $font;
splice @words, int rand(@words + 1), 0, rand() < 0.8 ? '@' : '<';
@words = grep { $_ ne '-f' || rand() < 0.3 } @words;
open my $w, '>', "$dir/words" or die; print $w join(' ', @words); close $w;
my $env = rand() < 0.3 ? join(' ', map { pick(@option, '-e', '-2') } 1 .. 1 + int rand 3) : '';
open my $e, '>', "$dir/env" or die; print $e $env; close $e;
if ($font) {
  my $len = pick(0, 5, 17, 18, 22, 100, 4096, int rand 20000);
  my $bytes = rand() < 0.6 ? "FONTX2HAN16   " . chr(pick(16, 16, 8)) . chr(pick(16, 12, 17, 0))
                             . "\x01" . chr(int rand 4) : '';
  $bytes .= chr(int rand 256) while length($bytes) < $len;
  open my $f, '>:raw', "$dir/font.fnt" or die; print $f substr($bytes, 0, $len); close $f;
}
PERL
}

# Both runs of the case in $work; prints nothing when they agree.
compare_case() {
  local dir=$1 words=() stdin=/dev/null sim_stdin=() env_args=() env_real=()
  local word
  for word in $(cat "$dir/words"); do
    case $word in
      @) words+=("$dir/t.txt") ;;
      '<') stdin=$dir/t.txt; sim_stdin=(--stdin "$dir/t.txt") ;;
      *) words+=("$word") ;;
    esac
  done
  if [[ -s $dir/env ]]; then
    env_real=("VOKRI=$(cat "$dir/env")")
    env_args=(--env "VOKRI=$(cat "$dir/env")")
  fi
  rm -f "$dir/real.prn" "$dir/sim.prn"
  local real=0 sim=0
  (cd "$dir" && env -i PATH=/usr/bin:/bin "${env_real[@]}" VOKRI_PRN="$dir/real.prn" \
     timeout 60 setsid "$bin/vokri" "${words[@]}" <"$stdin" >/dev/null 2>&1) || real=$?
  (cd "$dir" && timeout 60 "$bin/vokri-sim" --printer "$dir/sim.prn" "${sim_stdin[@]}" \
     "${env_args[@]}" -- "${words[@]}" >/dev/null 2>&1) || sim=$?
  touch "$dir/real.prn" "$dir/sim.prn"
  echo "$real" >"$dir/code"
  if ((real != sim)) || ! cmp -s "$dir/real.prn" "$dir/sim.prn"; then
    echo "exit codes: vokri $real, vokri-sim $sim; words: ${words[*]}; VOKRI: $(cat "$dir/env")"
  fi
}

mismatches=0 printed=0 refused=0
for ((i = 0; i < runs; i++)); do
  case_seed=$((seed * 1000003 + i))
  rm -rf "$work/case" && mkdir "$work/case"
  make_case "$case_seed" "$work/case"
  verdict=$(compare_case "$work/case")
  if [[ -n $verdict ]]; then
    ((mismatches += 1))
    echo "case $case_seed: $verdict"
    cp -r "$work/case" "$out/mismatch-$case_seed"
  fi
  [[ -s $work/case/sim.prn ]] && ((printed += 1))
  [[ $(cat "$work/case/code") != 0 ]] && ((refused += 1))
done
echo "diff-print: $runs runs from seed $seed ($printed printed, $refused ended non-zero)," \
     "$mismatches disagreed$( ((mismatches)) && echo " (kept in $out)")"
((mismatches == 0))
