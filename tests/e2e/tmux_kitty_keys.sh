#!/usr/bin/env bash
# kitty's keyboard protocol, with this script as the terminal that speaks
# it: tmux shows the screen and carries the protocol's answer and key
# reports to vokri as a terminal would send them. vokri asks, and only once
# answered pushes its flags; then Shift held repeats the last command until
# it is released, releases are no keys, Ctrl-L, Ctrl-Z and Ctrl-C reports
# do what those keys do, and every way out (quit, suspend, signal, crash)
# pops the flags it pushed. Unanswered, Shift is never held.
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" kitty "$@"

cd "$work" || exit 1
for i in $(seq 1 300); do printf '%03d 안녕하세요 한국어 %d\n' "$i" "$i"; done |
  iconv -f UTF-8 -t EUC-KR >ks.txt

count() { grep -aoF "$1" out.bytes | wc -l; }
pushes() { count $'\e[>31u'; }
pops() { count $'\e[<u'; }
top() { wait_for "Kulbitanso ver 1.01 +$1/ 299" || fail "$2: $(screen | sed -n 1p)"; }
shift_down='\e[57441;2u' shift_up='\e[57441;1:3u'

start_shell
type_line "PS1='prompt\$ '; cd '$work'; ulimit -c 0; stty -g >before"
wait_for prompt
tmux_ pipe-pane -t t -O "cat >>'$work/out.bytes'"
type_line "clear; (echo \$BASHPID >vokri.pid; exec '$bin/vokri' -ks ks.txt); echo rc=\$?"
top 0 start
[[ $(count $'\e[?u') == 1 && $(pushes) == 0 ]] || fail "query $(count $'\e[?u'), pushes $(pushes)"

# Unanswered: a report is an unknown sequence, Page Down with Shift one page.
send_bytes "$shift_down\e[6;2~"
top 22 "no answer, Shift Page Down"
sleep 0.3
top 22 "no answer: the page went on"

send_bytes '\e[?0u'
for _ in $(seq 50); do (($(pushes) == 1)) && break; sleep 0.1; done
[[ $(pushes) == 1 ]] || fail "flags not pushed after the answer"

# Shift held: Page Down repeats to the last page; released, Up is one line,
# and its release no key.
send_bytes "$shift_down"
send_bytes '\e[6;2:1~'
top 277 "Shift held, Page Down"
send_bytes '\e[6;2:3~'
send_bytes "$shift_up"
send_bytes '\e[1;1:1A'
top 276 "Up after the release"
send_bytes '\e[1;1:3A'
sleep 0.3
top 276 "a release moved"
# Capital T (Shift and t) is the next text mode; q quits no more with Shift.
send_bytes "$shift_down\e[116;2;84u\e[116;2:3u$shift_up"
wait_for "^  ＡＮ" || fail "Shift-T: $(screen | sed -n 25p)"

# Ctrl-L report: the page drawn again.
printf '\033[2J\033[5;5HGARBAGE' >"$(tmux_ display -p -t t '#{pane_tty}')"
wait_for GARBAGE
send_bytes '\e[108;5u'
wait_for "^277 " && ! screen | grep -q GARBAGE || fail "Ctrl-L report: $(screen | sed -n 1,5p)"

# Ctrl-Z report: stopped with the flags popped and the shell's modes; fg
# pushes them again and paints the page.
send_bytes '\e[122;5u'
wait_for Stopped || fail "Ctrl-Z report: $(screen | tail -3)"
[[ $(pushes) == "$(pops)" ]] || fail "stopped: pushes $(pushes), pops $(pops)"
type_line "stty -g >stopped; clear; fg"
top 276 "after fg"
send_bytes '\e[1;1:1B'
top 277 "a key after fg"
cmp -s before stopped || fail "stopped: the shell's modes not given back"
[[ $(pushes) == $(($(pops) + 1)) ]] || fail "after fg: pushes $(pushes), pops $(pops)"
# Ctrl-C report: the run ends as by Ctrl-C (bash drops the rest of the line).
send_bytes '\e[99;5u'
wait_for '^prompt\$ *$' || fail "Ctrl-C report: $(screen | tail -3)"
[[ $(pushes) == "$(pops)" ]] || fail "Ctrl-C: pushes $(pushes), pops $(pops)"

# Every other way out pops the flags too, and leaves the shell's modes.
for way in q USR1 SEGV; do
  rm -f after
  : >out.bytes
  type_line "clear; (echo \$BASHPID >vokri.pid; exec '$bin/vokri' -ks ks.txt); echo rc=\$?; stty -g >after"
  top 0 "$way: start"
  send_bytes '\e[?0u'
  for _ in $(seq 50); do (($(pushes) == 1)) && break; sleep 0.1; done
  send_bytes "$shift_down"
  sleep 0.2
  case $way in
    q) send_bytes '\e[113;1u' ;;
    *) kill -"$way" "$(cat vokri.pid)" ;;
  esac
  wait_for "^rc=" || fail "$way: no end"
  for _ in $(seq 50); do [[ -s after ]] && break; sleep 0.1; done
  [[ $(pushes) == 1 && $(pops) == 1 ]] || fail "$way: pushes $(pushes), pops $(pops)"
  cmp -s before after || fail "$way: the shell's modes not given back"
done

exit $((failures > 0))
