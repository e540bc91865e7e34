#!/usr/bin/env bash
# vokri waiting for a key on a real terminal (tmux) sleeps: over two idle
# seconds it wakes only a few times (voluntary context switches), also after
# a resize; a resize while stopped is taken once continued (the page at the
# new size), and it sleeps again after that.
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" idle "$@"

cd "$work" || exit 1
for i in $(seq 1 60); do printf '%03d 안녕하세요 한국어 %d\n' "$i" "$i"; done |
  iconv -f UTF-8 -t EUC-KR >ks.txt

switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$(cat vokri.pid)/status"; }
# A waiting vokri that woke every tenth of a second would switch about 20
# times; one that sleeps, none (a few allow for a terminal that talks).
sleeps() {
  local before
  before=$(switches)
  sleep 2
  local woke=$(($(switches) - before))
  ((woke <= 4)) || fail "$1: woke $woke times in two idle seconds"
}

start_shell 80 25
type_line "PS1='prompt\$ '; cd '$work'"
type_line "clear; (echo \$BASHPID >vokri.pid; exec '$bin/vokri' -ks ks.txt); echo rc=\$?"
wait_for "Kulbitanso ver 1.01 +0/  59" || exit 1
sleep 0.5
sleeps "first page"

tmux_ resize-window -t t -x 60 -y 20
wait_row 20 "終了" && [[ $(row 19) == "018 "* ]] || fail "resized while idle: $(screen)"
sleeps "after the resize"

tmux_ send-keys -t t C-z
wait_for Stopped || exit 1
tmux_ resize-window -t t -x 100 -y 30
type_line "clear; fg"
wait_row 30 "終了" && [[ $(row 29) == "028 "* && $(row 1) == Kulbitanso* ]] ||
  fail "resized while stopped: $(screen)"
sleeps "after fg"

# The stopped job's "echo" is gone with the stop: the process ends.
tmux_ send-keys -t t q
for _ in $(seq 100); do kill -0 "$(cat vokri.pid)" 2>/dev/null || break; sleep 0.1; done
kill -0 "$(cat vokri.pid)" 2>/dev/null && fail "q did not quit"
exit $((failures > 0))
