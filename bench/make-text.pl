#!/usr/bin/perl
# Writes a benchmark text of N lines (default 1000) to standard output.
#   mixed:  Japanese Shift_JIS with Korean between [: and :] markers
#   hangul: KS C 5601 (EUC-KR) lines with a Hangul syllable in most columns
#   ordinary: KS C 5601 lines that don't repeat: words of random syllables,
#             numbers and punctuation, lines of varied length (fixed seed)
use strict;
use warnings;
use utf8;
use Encode qw(encode);

my ($form, $lines) = (@ARGV, 'mixed', 1000)[0, 1];
$lines = 1000 unless defined $lines && $lines =~ /^\d+$/;
binmode STDOUT, ':raw';

sub font_codes {    # EUC-KR pairs to the Shift_JIS form of the Hangul font codes
    my $euc = encode('euc-kr', shift, Encode::FB_CROAK | Encode::LEAVE_SRC);
    my $out = '';
    for (my $i = 0; $i < length $euc; $i++) {
        my $lead = ord substr($euc, $i, 1);
        if ($lead < 0xA1) { $out .= chr $lead; next; }
        my $trail = ord substr($euc, ++$i, 1);
        if ($lead % 2) { $trail -= 0x61; $trail += 1 if $trail >= 0x7F; }
        else           { $trail -= 2; }
        $lead = int(($lead + 1) / 2) + 0x30;
        $lead += 0x40 if $lead >= 0xA0;
        $out .= chr($lead) . chr($trail & 0xFF);
    }
    return $out;
}

my @korean = ('안녕하세요 반갑습니다', '한글과 일본어를 함께 씁니다',
              '오늘은 날씨가 좋습니다', '책을 읽고 글을 씁니다');
my @japanese = ('こんにちは、', '日本語の文章と', 'ハングルの混じった行です。', '漢字かな交じり文');
my $syllables = '가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허';

# A fixed linear congruential generator, so that every run and every Perl
# makes the same text.
my $seed = 20270102;
sub next_below {
    $seed = ($seed * 1103515245 + 12345) % 2147483648;
    return int($seed / 65536) % $_[0];
}

sub ordinary_line {
    my $width = next_below(7) == 0 ? 0 : 4 + next_below(75);
    my $line = '';
    my $used = 0;
    while ($used < $width) {
        my $pick = next_below(10);
        my $word;
        if ($pick == 0) {
            $word = next_below(100000);
        } elsif ($pick == 1) {
            $word = ('(', '"', '-', '...', '1.', 'OK', 'vs')[next_below(7)];
        } else {
            $word = '';    # 1 to 5 syllables from the 2350 of KS C 5601
            $word .= chr(0xB0 + next_below(25)) . chr(0xA1 + next_below(94)) for 0 .. next_below(5);
        }
        $word .= (',', '.', '', '', '', '?')[next_below(6)] if $pick >= 2;
        last if $used + length($word) > $width;
        $line .= ($used ? ' ' : '') . $word;
        $used += length($word) + 1;
    }
    return "$line\n";
}

for my $n (1 .. $lines) {
    if ($form eq 'ordinary') {
        print ordinary_line();
    } elsif ($form eq 'hangul') {
        my $start = $n % 10;
        my $line = substr($syllables x 4, $start, 38);
        print encode('euc-kr', "$line\n", Encode::FB_CROAK);
    } else {
        my $jp = encode('cp932', $japanese[$n % 4], Encode::FB_CROAK);
        print sprintf('%04d ', $n), $jp, '[:', font_codes($korean[$n % 4]), ':]',
              encode('cp932', $japanese[($n + 1) % 4], Encode::FB_CROAK), "\n";
    }
}
