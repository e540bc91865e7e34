#!/usr/bin/perl
# Writes a benchmark text of N lines (default 1000) to standard output.
#   mixed:  Japanese Shift_JIS with Korean between [: and :] markers
#   hangul: KS C 5601 (EUC-KR) lines with a Hangul syllable in most columns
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

for my $n (1 .. $lines) {
    if ($form eq 'hangul') {
        my $start = $n % 10;
        my $line = substr($syllables x 4, $start, 38);
        print encode('euc-kr', "$line\n", Encode::FB_CROAK);
    } else {
        my $jp = encode('cp932', $japanese[$n % 4], Encode::FB_CROAK);
        print sprintf('%04d ', $n), $jp, '[:', font_codes($korean[$n % 4]), ':]',
              encode('cp932', $japanese[($n + 1) % 4], Encode::FB_CROAK), "\n";
    }
}
