#!/usr/bin/env bash
# Keys on real terminals of several types: escape sequences the viewer does
# not know (other terminals' function keys, Alt, focus, mouse, paste) do
# nothing, known ones move the page in every form, and Esc, q and F10 quit,
# each time with the terminal's modes as they were.
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" keys "$@"

cd "$work" || exit 1
for i in $(seq 1 120); do printf '%03d 안녕하세요 한국어 %d\n' "$i" "$i"; done |
  iconv -f UTF-8 -t EUC-KR >ks.txt

# Nothing of these may quit or move the page.
harmless=('\e[H' '\e[F' '\eOH' '\eOF' '\e[1~' '\e[4~' '\e[2~' '\e[3~' '\e[1;5H' '\eOp' '\eOM'
  '\ex' '\eq' '\e[I' '\e[O' '\e[<0;10;5M\e[<0;10;5m' '\e[M q\e' '\e[27;5;113~'
  '\e[200~q\eq\e[201~' '\e[29~' '\e[5~' '\eOD' '\e[D')

# Each known key with what it shows: Down in both cursor modes and with a
# modifier, Page Down in VT220 form, F1 (the next mode) in PuTTY's, the
# Linux console's, xterm's and rxvt's forms. The viewer drops keys typed
# while it draws, so each waits for the one before.
moves=('\e[B' ' 1/ 119' '\eOB' ' 2/ 119' '\e[1;2B' ' 3/ 119' '\e[6~' ' 25/ 119'
  '\e[11~' '^ +ＡＮ' '\e[[A' '^ +TEXT' '\eOP' '^ +ＫＷ' '\e[11^' '^ +ＫＳ')

run_keys() {
  local term=$1 quit=$2
  type_line "clear; stty -g >before; '$bin/vokri' -ks ks.txt; echo rc=\$?; stty -g >after"
  wait_for "Kulbitanso ver 1.01 +0/ 119" || return
  for bytes in "${harmless[@]}"; do
    send_bytes "$bytes"
    sleep 0.05
  done
  for ((i = 0; i < ${#moves[@]}; i += 2)); do
    send_bytes "${moves[i]}"
    wait_for "${moves[i + 1]}" || fail "$term: ${moves[i]}"
  done
  [[ $(screen | sed -n 2p) == "026 "* ]] || fail "$term: the page moved elsewhere: $(screen | sed -n 2p)"
  screen | grep -q '^rc=' && fail "$term: a sequence quit"
  send_bytes "$quit"
  wait_for "^rc=" && [[ $(screen | grep '^rc=') == "rc=0" ]] || fail "$term: $quit: $(screen | grep '^rc=')"
  screen | grep -q Kulbitanso && fail "$term: vokri's screen left behind"
  wait_for prompt && cmp -s before after || fail "$term: terminal modes not restored after $quit"
}

quits=('\e' 'q' '\e[21~' '\eOY')
n=0
for term in xterm xterm-256color screen tmux-256color linux rxvt-unicode putty; do
  infocmp "$term" >/dev/null 2>&1 || continue
  start_shell 80 25 "TERM=$term"
  type_line "PS1='prompt\$ '; cd '$work'"
  run_keys "$term" "${quits[n % ${#quits[@]}]}"
  n=$((n + 1))
  stop_shell
done

# Stopped from outside (kill -STOP) or by Ctrl-Z, then fg: the screen is
# painted again and keys are read one at a time, unechoed, at once.
start_shell
type_line "PS1='prompt\$ '; cd '$work'"
type_line "clear; stty -g >before; sh -c 'echo \$\$ >pid; exec \"$bin/vokri\" -ks ks.txt'"
wait_for "Kulbitanso ver 1.01 +0/ 119"
downs=0
for stop in kill C-z; do
  if [[ $stop == kill ]]; then kill -STOP "$(cat pid)"; else tmux_ send-keys -t t C-z; fi
  wait_for Stopped && type_line "clear; fg; echo rc=\$?"
  wait_for "^Kulbitanso ver 1.01 +$downs/ 119" && [[ $(screen | sed -n 25p) == *終了* ]] ||
    fail "$stop: not repainted: $(screen | sed -n '1p;25p')"
  tmux_ send-keys -t t Down
  downs=$((downs + 1))
  wait_for "^Kulbitanso ver 1.01 +$downs/ 119" || fail "$stop: Down not read at once"
done
tmux_ send-keys -t t q
# The prompt is on the screen already: wait for the file itself.
written() { for _ in $(seq 100); do [[ -s $1 ]] && return 0; sleep 0.1; done; return 1; }
wait_for "^rc=0" && type_line "stty -g >after" && written after && cmp -s before after ||
  fail "after the stops: $(screen | grep '^rc=')"

exit $((failures > 0))
