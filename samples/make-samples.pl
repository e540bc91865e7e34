#!/usr/bin/perl
# Writes the sample texts, one in each of the forms vokri reads, from the
# UTF-8 sources below, and in utf8/ what each one reads as (markers gone).
# Run from anywhere: perl samples/make-samples.pl
use strict;
use utf8;
use warnings;
use Encode qw(encode);
use File::Basename qw(dirname);

my $dir = dirname(__FILE__);

# KS C 5601 pair (EUC form) to the Shift_JIS form of the Hangul font code.
sub ks_pair_to_font_code {
    my ($lead, $trail) = @_;
    if ($lead % 2) { $trail -= 0x61; $trail += 1 if $trail >= 0x7F; }
    else           { $trail -= 2; }
    $lead = int(($lead + 1) / 2) + 0x30;
    $lead += 0x40 if $lead >= 0xA0;
    return chr($lead) . chr($trail & 0xFF);
}

# Korean in UTF-8 to font codes: every EUC-KR pair becomes a font code.
sub korean_to_font_codes {
    my ($utf8) = @_;
    my $euc = encode('euc-kr', $utf8, Encode::FB_CROAK | Encode::LEAVE_SRC);
    my $out = '';
    for (my $i = 0; $i < length $euc; $i++) {
        my $b = ord substr($euc, $i, 1);
        if ($b >= 0xA1) {
            $out .= ks_pair_to_font_code($b, ord substr($euc, ++$i, 1));
        } else {
            $out .= chr $b;
        }
    }
    return $out;
}

# Japanese with Hangul between markers: {{...}} stands for Korean text.
sub mixed_to_sjis {
    my ($utf8) = @_;
    my $out = '';
    while ($utf8 =~ /\G(.*?)\{\{(.*?)\}\}/gcs) {
        my ($jp, $ko) = ($1, $2);
        $out .= encode('cp932', $jp, Encode::FB_CROAK | Encode::LEAVE_SRC) . korean_to_font_codes($ko);
    }
    $utf8 =~ /\G(.*)/gcs;
    my $rest = $1;
    return $out . encode('cp932', $rest, Encode::FB_CROAK | Encode::LEAVE_SRC);
}

sub write_file {
    my ($name, $bytes) = @_;
    open my $fh, '>:raw', "$dir/$name" or die "$name: $!";
    print $fh $bytes;
    close $fh;
}

my $korean = <<'END';
안녕하세요. vokri 보기 글입니다.
이 글은 KS C 5601 완성형 한글로 되어 있습니다.

한글은 조선의 세종대왕이 만든 글자입니다.
훈민정음은 "백성을 가르치는 바른 소리"라는 뜻입니다.
자음 열넷과 모음 열로 모든 소리를 적을 수 있습니다.

가나다라마바사아자차카타파하
ㄱ ㄴ ㄷ ㄹ ㅁ ㅂ ㅅ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ
ㅏ ㅑ ㅓ ㅕ ㅗ ㅛ ㅜ ㅠ ㅡ ㅣ

옛날 옛적에 호랑이가 담배 피우던 시절에
산 너머 마을에 떡을 파는 어머니가 살았습니다.
어머니는 날마다 고개를 넘어 장에 갔습니다.
첫째 고개에서 호랑이가 나타나 말했습니다.
"떡 하나 주면 안 잡아먹지."
어머니는 떡을 하나 주고 고개를 넘었습니다.
둘째 고개에서도 호랑이가 나타났습니다.
"떡 하나 주면 안 잡아먹지."
셋째 고개에서는 떡이 모두 떨어졌습니다.
집에서는 오누이가 어머니를 기다리고 있었습니다.
해가 지고 달이 떴습니다.
문 밖에서 누가 문을 두드렸습니다.
"얘들아, 엄마 왔다. 문 열어라."
목소리가 이상해서 오누이는 손을 보여 달라고 했습니다.
털이 숭숭 난 손이 문틈으로 들어왔습니다.
오누이는 뒷문으로 나가 나무 위로 올라갔습니다.
하늘에 빌었더니 튼튼한 동아줄이 내려왔습니다.
오누이는 하늘로 올라가 해와 달이 되었습니다.

漢字도 섞어 쓸 수 있습니다: 大韓民國, 國語, 文字.
숫자 0123456789 와 영어 ABC abc 도 함께 씁니다.
	탭 문자 뒤의 글.
끝.
END

my $mixed = <<'END';
韓国語のあいさつ                    [:안녕하세요:]
ありがとうは「[:감사합니다:]」と言います。
さようならは「[:안녕히 가세요:]」です。
全角の記号でも切り替えられます：［:좋아요:］。
一行をまたぐハングル  [:첫째 줄에서 시작해서
둘째 줄까지 이어집니다:]  ここから日本語。
マーカーの外の ":]" は表示されません。
ハングルの中の [:괄호 [: 도:] そのまま見えます。
	タブの後の[:한글:]。
END

my $mixed_style1 = <<'END';
角かっこ一つの記号です。 [안녕하세요] [감사합니다]
全角でも ［좋아요］ と書けます。
END

my $mixed_style2 = <<'END';
波かっこの記号です。 {안녕하세요} {감사합니다}
日本語と{한국어}を混ぜた文です。
END

my $japanese = <<'END';
これは普通のシフトJISの文章です。
ハングルを含まないので、TEXT モードで読みます。
漢字、ひらがな、カタカナ、ｶﾀｶﾅ(半角)、ABC。
	タブで始まる行。
END

write_file('ks-euc.txt', encode('euc-kr', $korean, Encode::FB_CROAK | Encode::LEAVE_SRC));
write_file('kw-codes.txt', korean_to_font_codes($korean));
write_file('an-markers.txt', mixed_to_sjis($mixed =~ s/\[:(.*?):\]/[:{{$1}}:]/gsr
    =~ s/［:(.*?):］/［:{{$1}}:］/gsr));
write_file('an-brackets.txt', mixed_to_sjis($mixed_style1 =~ s/\[(.*?)\]/[{{$1}}]/gr
    =~ s/［(.*?)］/［{{$1}}］/gr));
write_file('an-braces.txt', mixed_to_sjis($mixed_style2 =~ s/\{(.*?)\}/{{{$1}}}/gr));
write_file('sjis-text.txt', encode('cp932', $japanese, Encode::FB_CROAK | Encode::LEAVE_SRC));

# The readings: the Unicode text each sample holds, its markers removed (an
# off-marker is hidden also where Hangul is already off).
sub write_reading {
    my ($name, $utf8) = @_;
    mkdir "$dir/utf8";
    write_file("utf8/$name", encode('UTF-8', $utf8, Encode::FB_CROAK | Encode::LEAVE_SRC));
}

write_reading('ks-euc.txt', $korean);
write_reading('kw-codes.txt', $korean);
write_reading('an-markers.txt', $mixed =~ s/\[:(.*?):\]/$1/gsr =~ s/［:(.*?):］/$1/gsr =~ s/:\]//gr);
write_reading('an-brackets.txt', $mixed_style1 =~ s/[\[\]［］]//gr);
write_reading('an-braces.txt', $mixed_style2 =~ s/[{}]//gr);
write_reading('sjis-text.txt', $japanese);
