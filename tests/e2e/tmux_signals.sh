#!/usr/bin/env bash
# Every signal that ends a process by default and can be caught, sent to
# vokri while it views a text: the shell gets its screen back (main screen,
# cursor shown, bracketed paste off, its own modes), and vokri ends by that
# same signal. During a print run the printer command (a stand-in lp that
# submits what it read) is ended first, so no half job is submitted, also
# when it ignores SIGTERM.
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" signals "$@"

cd "$work" || exit 1
for i in $(seq 1 300); do printf '%03d 안녕하세요 한국어 %d\n' "$i" "$i"; done |
  iconv -f UTF-8 -t EUC-KR >ks.txt
mkdir -p fakebin
cat >fakebin/lp <<'LP'
#!/bin/sh
[ -n "$LP_IGNORES_TERM" ] && trap '' TERM
echo $$ >lp.pid
sleep 2
cat >lp.job
echo submit >>lp.log
LP
chmod +x fakebin/lp

start_shell
type_line "PS1='prompt\$ '; cd '$work'; ulimit -c 0"
wait_for prompt

# Runs vokri (its pid in vokri.pid) with the shell's modes saved, sends the
# signal once it shows TEXT, and checks what it leaves behind.
#   signal_run SIGNAL TEXT VOKRI_WORDS [ENVIRONMENT...]
signal_run() {
  local signal=$1 shown=$2 words=$3
  shift 3
  rm -f vokri.pid out.bytes
  tmux_ pipe-pane -t t -O "cat >'$work/out.bytes'"
  type_line "clear; stty -g >before; (echo \$BASHPID >vokri.pid; $* exec '$bin/vokri' $words); echo rc=\$?; stty -g >after"
  wait_for "$shown" || return 1
  kill -"$signal" "$(cat vokri.pid)"
  wait_for "^rc=" || return 1
  tmux_ pipe-pane -t t
  local number
  number=$(kill -l "$signal")
  [[ $(screen | grep '^rc=') == "rc=$((128 + number))" ]] || fail "$signal: $(screen | grep '^rc=')"
  screen | grep -q Kulbitanso && fail "$signal: vokri's screen left behind"
  [[ $(tmux_ display -p -t t '#{alternate_on}#{cursor_flag}') == 01 ]] ||
    fail "$signal: alternate screen or hidden cursor left"
  grep -q $'\e\\[?2004l' out.bytes || fail "$signal: bracketed paste left on"
  for _ in $(seq 50); do [[ -s after ]] && break; sleep 0.1; done
  cmp -s before after || fail "$signal: the terminal's modes not restored"
}

# SIGINT is tested with the print run: bash drops the rest of a line it ended.
for signal in HUP QUIT TERM USR1 USR2 ALRM VTALRM PROF XCPU XFSZ IO PWR RTMIN+3 \
  SEGV BUS ABRT FPE ILL TRAP SYS; do
  signal_run "$signal" "Kulbitanso ver 1.01 +0/ 299" "-ks ks.txt"
done

# Printing: the stand-in lp holds back its reading for two seconds.
lp_alive() { [[ $(awk '{print $3}' "/proc/$(cat lp.pid)/stat" 2>/dev/null) =~ ^[^ZX]$ ]]; }
for run in USR1: ALRM: SEGV: ABRT: USR1:1 SEGV:1; do
  signal=${run%:*} ignores=${run#*:}
  rm -f lp.log lp.pid
  signal_run "$signal" "^ +[0-9]+$" "-e -ks ks.txt" "PATH=\$PWD/fakebin:\$PATH LP_IGNORES_TERM=$ignores VOKRI_PRN='|lp'"
  for _ in $(seq 50); do lp_alive || break; sleep 0.1; done
  lp_alive && fail "$run: the stand-in lp still runs"
  sleep 0.3
  [[ ! -e lp.log ]] || fail "$run: the half job was submitted"
done

exit $((failures > 0))
