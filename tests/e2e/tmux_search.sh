#!/usr/bin/env bash
# Search on a real terminal (tmux, 80 x 25): a Hangul word typed in UTF-8
# at the / prompt lands its line on the top row; n repeats; a word that is
# not there leaves the page and says so; the help comes and goes.
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" search "$@"

cd "$work" || exit 1
# 60 lines of KS C 5601 text; line 47 holds the only 호랑이, 52 the only tiger.
for i in $(seq 1 60); do
  word=$([[ $i == 47 ]] && echo 호랑이 || echo 안녕하세요)
  [[ $i == 52 ]] && word="a Tiger"
  printf '%03d %s 한국어 %d\n' "$i" "$word" "$i"
done | iconv -f UTF-8 -t EUC-KR >ks.txt

start_shell
type_line "PS1='prompt\$ '; cd '$work'; echo MARKER-BEFORE"
wait_for MARKER-BEFORE
type_line "'$bin/vokri' -ks ks.txt; echo rc=\$?"
wait_for "Kulbitanso ver 1.01 +0/  59" || exit 1

# The prompt echoes on the bottom row, Hangul included; Backspace edits;
# q, which quits the pager, is a q here.
tmux_ send-keys -t t /
tmux_ send-keys -t t -l "q호"
tmux_ send-keys -t t BSpace
wait_for "^/q *$" || fail "prompt after Backspace: $(screen | sed -n 25p)"
tmux_ send-keys -t t BSpace
tmux_ send-keys -t t -l "호랑이"
wait_for "^/호랑이" || fail "prompt: $(screen | sed -n 25p)"
tmux_ send-keys -t t Enter
wait_for " 46/  59" && [[ $(screen | sed -n 2p) == "047 호랑이 한국어 47" ]] ||
  fail "found: $(screen | sed -n 2p)"
[[ $(screen | sed -n 25p) == *"終了"* ]] || fail "labels back: $(screen | sed -n 25p)"

# ASCII in either case; n wraps round to the only match again.
tmux_ send-keys -t t / && tmux_ send-keys -t t -l "TIGER" && tmux_ send-keys -t t Enter
wait_for " 51/  59" || fail "tiger: $(screen | sed -n 2p)"
tmux_ send-keys -t t n
wait_for "Search went on from the top" || fail "wrap: $(screen | sed -n 25p)"

tmux_ send-keys -t t / && tmux_ send-keys -t t -l "없는말" && tmux_ send-keys -t t Enter
wait_for "Pattern not found" && [[ $(screen | sed -n 2p) == "052 "* ]] ||
  fail "not found: $(screen | sed -n '2p;25p')"

tmux_ send-keys -t t h
wait_for "다음 쪽" || fail "help: $(screen | sed -n 3p)"
tmux_ send-keys -t t Space
wait_for "^052 " || fail "help gone: $(screen | sed -n 2p)"

tmux_ send-keys -t t Escape
wait_for "^rc=" && [[ $(screen | grep '^rc=') == "rc=0" ]] || fail "quit: $(screen | grep '^rc=')"
exit $((failures > 0))
