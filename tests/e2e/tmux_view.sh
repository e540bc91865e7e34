#!/usr/bin/env bash
# vokri on a real terminal (tmux, 80 x 25): the screen on the alternate
# screen, readable Hangul, paging, a resize redrawn at the new size, and the
# shell's screen back after Esc and after SIGTERM, with the exit codes.
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" view "$@"

cd "$work" || exit 1
# 60 lines of KS C 5601 text, numbered from 001.
for i in $(seq 1 60); do printf '%03d 안녕하세요 한국어 %d\n' "$i" "$i"; done |
  iconv -f UTF-8 -t EUC-KR >ks.txt

start_shell
type_line "PS1='prompt\$ '; cd '$work'; echo MARKER-BEFORE"
wait_for MARKER-BEFORE

type_line "'$bin/vokri' -ks ks.txt; echo rc=\$?"
wait_for "Kulbitanso ver 1.01 +0/  59" &&
  [[ $(screen | sed -n 2p) == "001 안녕하세요 한국어 1"* ]] || fail "row 1: $(screen | sed -n 2p)"
screen | grep -q MARKER-BEFORE && fail "the shell's screen still shows under vokri's"
[[ $(screen | sed -n 25p) == *"終了"* ]] || fail "labels: $(screen | sed -n 25p)"

# Page Down on 25 rows moves by 22 lines; Down then scrolls by one.
tmux_ send-keys -t t NPage
wait_for " 22/  59" && [[ $(screen | sed -n 2p) == "023 "* ]] || fail "page down: $(screen | sed -n 2p)"
tmux_ send-keys -t t Down
wait_for " 23/  59" &&
  [[ $(screen | sed -n 2p) == "024 "* && $(screen | sed -n 24p) == "046 "* ]] ||
  fail "line down: $(screen | sed -n '2p;24p')"

# A resize redraws the page at the new size from the same top line.
tmux_ resize-window -t t -x 60 -y 20
wait_for "^ +ＫＳ" &&
  [[ $(screen | sed -n 1p) == "Kulbitanso ver 1.01   23/  59"*"ks.txt" && $(screen | sed -n 2p) == "024 "* &&
    $(screen | sed -n 19p) == "041 "* ]] || fail "at 60x20: $(screen | sed -n '1,2p;19,20p')"
tmux_ resize-window -t t -x 80 -y 25
wait_for "^046 " && [[ $(screen | sed -n 2p) == "024 "* && $(screen | sed -n 24p) == "046 안녕하세요 한국어 46" ]] ||
  fail "after growing back: $(screen | sed -n '2p;24p')"

tmux_ send-keys -t t Escape
wait_for "^rc=" && [[ $(screen | grep '^rc=') == "rc=0" ]] || fail "quit: $(screen | grep '^rc=')"
screen | grep -q MARKER-BEFORE || fail "the shell's screen is not back after Esc"
screen | grep -q Kulbitanso && fail "vokri's screen left behind after Esc"

# SIGTERM: the terminal restored, and the shell sees the signal.
type_line "clear; echo MARKER-AGAIN; sh -c 'echo \$\$ >pid; exec \"$bin/vokri\" -ks ks.txt'; echo rc=\$?"
wait_for "Kulbitanso" && kill -TERM "$(cat pid)"
wait_for "^rc=" && [[ $(screen | grep '^rc=') == "rc=143" ]] || fail "SIGTERM: $(screen | grep '^rc=')"
screen | grep -q MARKER-AGAIN || fail "the shell's screen is not back after SIGTERM"

# Before the screen is touched, text stays where the shell's cursor was.
type_line "clear; '$bin/vokri' -h; echo rc=\$?"
wait_for "^rc=" && [[ $(screen | grep '^rc=') == "rc=1" ]] || fail "-h: $(screen | grep '^rc=')"
[[ $(screen | sed -n 1p) == "Usage  : VOKRI [-option] FileName" ]] || fail "usage: $(screen | sed -n 1p)"
screen | grep -q "h      この画面" || fail "usage's last line missing"

exit $((failures > 0))
