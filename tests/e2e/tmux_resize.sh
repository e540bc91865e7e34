#!/usr/bin/env bash
# A resize on a real terminal (tmux) while the bottom row prompts, the help
# is up or a message shows: the page at the new size, then the prompt with
# what was typed (typing goes on), the help, or the message; at 80 x 25,
# 60 x 20, 120 x 40 and 200 x 60.
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" resize "$@"

cd "$work" || exit 1
for i in $(seq 1 60); do
  word=$([[ $i == 47 ]] && echo 호랑이 || echo 안녕하세요)
  printf '%03d %s 한국어 %d\n' "$i" "$word" "$i"
done | iconv -f UTF-8 -t EUC-KR >ks.txt


start_shell 80 25
type_line "cd '$work'; '$bin/vokri' -ks ks.txt; echo rc=\$?"
wait_for "Kulbitanso ver 1.01 +0/  59" || exit 1

# The prompt, half typed, through a narrower screen and on.
tmux_ send-keys -t t /
tmux_ send-keys -t t -l "호랑"
wait_for "^/호랑" || fail "prompt: $(row 25)"
tmux_ resize-window -t t -x 60 -y 20
wait_row 20 "^/호랑 *$" && [[ $(row 1) == Kulbitanso* && $(row 2) == "001 "* && $(row 19) == "018 "* ]] ||
  fail "prompt at 60x20: $(screen)"
tmux_ send-keys -t t -l "이"
tmux_ send-keys -t t Enter
wait_for " 46/  59" && [[ $(row 2) == "047 호랑이 한국어 47" && $(row 20) == *終了* ]] ||
  fail "found at 60x20: $(row 2; row 20)"

# The help through a wider screen; any key then takes it away.
tmux_ send-keys -t t h
wait_for "아무 키나" || fail "help at 60x20: $(screen)"
tmux_ resize-window -t t -x 120 -y 40
wait_row 40 "終了" && [[ $(row 1) == Kulbitanso* && $(screen) == *"redraw the screen"* ]] ||
  fail "help at 120x40: $(screen)"
[[ $(screen) == *"아무 키나 누르면 본문으로 돌아갑니다"* ]] || fail "help's last line at 120x40"
tmux_ send-keys -t t Down
wait_for "^047 호랑이" && [[ $(screen) != *"redraw the screen"* ]] || fail "help gone: $(screen)"

# A message through the largest screen (80 x 51 on the PC: the whole text
# fits from line 11 on), and gone at the next key.
tmux_ send-keys -t t /
tmux_ send-keys -t t -l "없는말"
tmux_ send-keys -t t Enter
wait_for "^Pattern not found" || fail "not found: $(screen)"
tmux_ resize-window -t t -x 200 -y 60
wait_row 51 "^Pattern not found" && [[ $(row 1) == Kulbitanso* && $(row 2) == "012 "* ]] ||
  fail "message at 200x60: $(screen)"
tmux_ send-keys -t t Up
wait_row 2 "^011 " && [[ $(row 51) == *終了* && $(screen) != *"Pattern not found"* ]] ||
  fail "labels back at 200x60: $(screen)"

# Back to 80 x 25 with the prompt open; Esc gives it up, Esc quits.
tmux_ send-keys -t t ?
tmux_ send-keys -t t -l "한"
tmux_ resize-window -t t -x 80 -y 25
wait_row 2 "^011 " && [[ $(row 1) == Kulbitanso* && $(row 24) == "033 "* && $(row 25) =~ ^\?한\ *$ ]] ||
  fail "prompt at 80x25: $(screen | head -3; row 25)"
tmux_ send-keys -t t Escape
wait_for "終了" || fail "prompt given up: $(row 25)"
tmux_ send-keys -t t Escape
wait_for "^rc=" && [[ $(screen | grep '^rc=') == "rc=0" ]] || fail "quit: $(screen | grep '^rc=')"
exit $((failures > 0))
