#!/usr/bin/env bash
# Keys that reach the viewer in one read are each a command, taken one at a
# time (three Page Downs sent together, "100G" at once, a wheel notch of
# arrows); Ctrl-L draws the terminal again from the PC's screen; Ctrl-S
# stops nothing; a bracketed paste does nothing in the viewer and types
# into the search prompt.
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" bursts "$@"

cd "$work" || exit 1
for i in $(seq 1 300); do printf '%03d 안녕하세요 한국어 %d\n' "$i" "$i"; done |
  iconv -f UTF-8 -t EUC-KR >ks.txt

start_shell
type_line "PS1='prompt\$ '; cd '$work'; stty -g >before; '$bin/vokri' -ks ks.txt; echo rc=\$?; stty -g >after"
wait_for "Kulbitanso ver 1.01 +0/ 299" || exit 1

# Each row: the keys of one send-keys call, and the top line they lead to.
bursts=("NPage NPage NPage" 66 "-l 100G" 99 "Down Down Down" 102 "Up Up" 100 "Right Right Left" 122)
for ((i = 0; i < ${#bursts[@]}; i += 2)); do
  # shellcheck disable=SC2086
  tmux_ send-keys -t t ${bursts[i]}
  wait_for "Kulbitanso ver 1.01 +${bursts[i + 1]}/ 299" || fail "burst '${bursts[i]}': $(screen | sed -n 1p)"
done

# Ctrl-S with IXON on would freeze the output until Ctrl-Q.
tmux_ send-keys -t t C-s
tmux_ send-keys -t t Down
wait_for "Kulbitanso ver 1.01 +123/ 299" || fail "Ctrl-S froze the screen: $(screen | sed -n 1p)"

# Another program's bytes over the screen; Ctrl-L gives the page back.
printf '\033[2J\033[5;5HGARBAGE' >"$(tmux_ display -p -t t '#{pane_tty}')"
wait_for GARBAGE
tmux_ send-keys -t t C-l
wait_for "^124 안녕하세요" && ! screen | grep -q GARBAGE && [[ $(screen | sed -n 25p) == *終了* ]] ||
  fail "Ctrl-L: $(screen | sed -n '1,5p')"

# A paste of command keys: nothing happens (h would open the help, G go to
# the end, q quit).
printf 'hGq' >paste.txt
tmux_ load-buffer paste.txt
tmux_ paste-buffer -p -t t
sleep 0.5
tmux_ send-keys -t t Down
wait_for "Kulbitanso ver 1.01 +124/ 299" || fail "the paste acted: $(screen | sed -n '1p;25p')"
# Into the search prompt it types.
printf '027 안녕' >paste.txt
tmux_ load-buffer paste.txt
tmux_ send-keys -t t /
tmux_ paste-buffer -p -t t
wait_for "^/027 안녕 *$" || fail "paste in the prompt: $(screen | sed -n 25p)"
tmux_ send-keys -t t Enter
wait_for "^027 안녕하세요 한국어 27" || fail "pasted search: $(screen | sed -n 2p)"

tmux_ send-keys -t t q
wait_for "^rc=0" || fail "quit: $(screen | grep '^rc=')"
wait_for prompt && sleep 0.2 && cmp -s before after || fail "terminal modes not restored"
exit $((failures > 0))
