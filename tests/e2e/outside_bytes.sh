#!/usr/bin/env bash
# Bytes from outside (a file's name, VOKRI_PRN, a printer command's output)
# never reach the terminal as controls in a message: ESC, BEL and a raw
# 0x9B (C1 CSI) under a UTF-8 locale come out as '?'.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"
cd "$work" || exit 1
export LANG=C.UTF-8
# Nothing but printable ASCII, tab and line feed.
clean() { [[ $(LC_ALL=C tr -d '\t\n -~' <"$1" | wc -c) -eq 0 ]]; }

# vokri-font: the header line and the error message name the file.
name=$'font\e]0;TITLE\a\x9b2J.bm'
printf 'x' >"$name"
"$bin/vokri-font" "$name" >out 2>&1
clean out || fail "vokri-font's header line: $(od -c out | head -3)"
grep -q '^font?\]0;TITLE??2J\.bm: bare glyph file' out || fail "vokri-font's header line: $(cat -v out)"
"$bin/vokri-font" "missing-$name" >out 2>&1
clean out || fail "vokri-font's error: $(od -c out | head -3)"
grep -q 'missing-font?' out || fail "vokri-font's error names no file: $(cat -v out)"

# vokri, without a terminal (a print run still prints): the channel's
# messages name VOKRI_PRN's value and show the command's output.
printf 'ab\n' >two.txt
vokri() { VOKRI_PRN=$1 setsid -w "$bin/vokri" -e two.txt </dev/null >/dev/null 2>err; }
vokri $'/nonexistent/\x9b2J\e[H'
clean err || fail "unopenable printer: $(od -c err | head -3)"
grep -q "can't open the printer '/nonexistent/?2J?\[H'" err || fail "unopenable printer: $(cat -v err)"
vokri $'|cat >/dev/null; printf \'\x9b2J\xc2\x9b1m\e]0;T\a\'; exit 3 #\x9b'
clean err || fail "printer command: $(od -c err | head -3)"
grep -q '^?2J?1m?\]0;T?$' err || fail "printer command's output: $(cat -v err)"
grep -q "exit 3 #?'" err || fail "printer command's name: $(cat -v err)"

# vokri-conv: its messages name the file and repeat the words.
printf 'ab\xff\n' >"$name"
"$bin/vokri-conv" -ks "$name" >/dev/null 2>err
clean err || fail "vokri-conv's bad-byte message: $(od -c err | head -3)"
grep -q '^font?\]0;TITLE??2J\.bm:1: invalid byte 0xff' err || fail "vokri-conv's message: $(cat -v err)"
"$bin/vokri-conv" "missing-$name" >/dev/null 2>err
clean err || fail "vokri-conv's open error: $(od -c err | head -3)"
"$bin/vokri-conv" $'-\e[2J' >/dev/null 2>err
clean err || fail "vokri-conv's usage error: $(od -c err | head -3)"

exit $((failures > 0))
