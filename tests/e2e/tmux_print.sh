#!/usr/bin/env bash
# Print runs of vokri on a real terminal (tmux): to a file, stopped by a key
# that must not reach the shell afterwards, and printer channels that fail:
# each reported once the terminal is back, with a non-zero exit code.
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" print "$@"
WAIT_TENTHS=150
# Runs a command line in the pane and gives its exit code.
run() {
  type_line "clear; $1; echo rc=\$?"
  wait_for "^rc=[0-9]+" && screen | grep -E '^rc=' | tail -1 | cut -d= -f2
}

cd "$work" || exit 1
printf 'ab\ncd\n' >two.txt
for i in $(seq 1 1000); do printf '%04d 안녕하세요 한국어 가나다라마바사\n' "$i"; done |
  iconv -f UTF-8 -t EUC-KR >long.txt

start_shell
type_line "PS1='prompt\$ '; cd '$work'"

# Every byte of the run, in order, in the file (ESC/P).
rc=$(run "VOKRI_PRN=out.prn '$bin/vokri' -e two.txt")
[[ $rc == 0 ]] || fail "print to a file: rc=$rc"
want=1b40
for line in 6162 6364; do
  want+=1b4d1c2e2020202020202020$(sed 's/\(..\)/1b4d1c2e\1/g' <<<"$line")0d0a
done
want+=0c
[[ $(od -An -tx1 out.prn | tr -d ' \n') == "$want" ]] || fail "printer bytes: $(od -An -tx1 out.prn)"

# A key during the run stops it after a line; the key stays out of the
# shell. The command holds back its reading, so the run is still going
# when the key comes.
type_line "clear; VOKRI_PRN='|(sleep 3; cat >stopped.prn)' '$bin/vokri' -e -ks long.txt; echo rc=\$?"
wait_for "^ +[0-9]+$" || true
tmux_ send-keys -t t -l x
wait_for "^rc=" || true
[[ $(screen | grep '^rc=') == "rc=0" ]] || fail "stopped run: $(screen | grep '^rc=')"
lines=$(grep -c $'\r' stopped.prn)
((lines > 0 && lines < 1000)) || fail "stopped run printed $lines lines"
[[ $(tail -c 1 stopped.prn | od -An -tx1 | tr -d ' ') == 0c ]] || fail "stopped run: no form feed at the end"
[[ $(screen | grep '^prompt\$' | tail -1) == 'prompt$' ]] || fail "the key reached the shell: $(screen | tail -3)"

# A command that fails: reported after the terminal is restored.
rc=$(run "VOKRI_PRN='|false' '$bin/vokri' -e two.txt")
[[ $rc == 1 ]] || fail "|false: rc=$rc"
screen | grep -q "vokri: the printer command 'false'" || fail "|false not reported"
# A path that can't be opened: refused before the screen is touched.
rc=$(run "VOKRI_PRN=/nonexistent/dir/x '$bin/vokri' -e two.txt")
[[ $rc == 1 ]] || fail "unopenable path: rc=$rc"
screen | grep -q "can't open the printer '/nonexistent/dir/x'" || fail "unopenable path not reported"

# SIGTERM while the printer command holds back its reading, during the run
# and while vokri waits for the command at the end: vokri ends at once, by
# the signal, with the shell's screen back.
for prn in '|sleep 30; cat >/dev/null' '|cat >/dev/null; sleep 30'; do
  rm -f vokri.pid
  type_line "clear; (echo \$BASHPID >vokri.pid; VOKRI_PRN='$prn' exec '$bin/vokri' -e -ks long.txt); echo rc=\$?"
  wait_for "^ +[0-9]+$" || true
  kill -TERM "$(cat vokri.pid)"
  wait_for "^rc=" || true
  [[ $(screen | grep '^rc=') == "rc=143" ]] || fail "SIGTERM, printer '$prn': $(screen | grep '^rc=')"
  screen | grep -q '^prompt\$' || fail "SIGTERM, printer '$prn': no prompt: $(screen | tail -3)"
done

# A signal to vokri while `|lp` (the shell forks lp) holds back its reading:
# the stand-in lp must be ended before it reads the end of the half job, so
# it never submits. First a whole run through it, so that its log means
# something.
mkdir -p fakebin
cat >fakebin/lp <<'EOF'
#!/bin/sh
echo $$ >lp.pid
sleep 2
cat >lp.job
echo "got $(wc -c <lp.job) bytes" >>lp.log
echo submit >>lp.log
EOF
chmod +x fakebin/lp
rc=$(run "VOKRI_PRN=whole.prn '$bin/vokri' -e -ks long.txt")
[[ $rc == 0 ]] || fail "whole run to a file: rc=$rc"
rc=$(run "PATH=\$PWD/fakebin:\$PATH VOKRI_PRN='|lp' '$bin/vokri' -e -ks long.txt")
[[ $rc == 0 ]] || fail "whole run through the stand-in lp: rc=$rc"
[[ $(cat lp.log 2>&1) == "got $(wc -c <whole.prn) bytes"$'\n'submit ]] ||
  fail "stand-in lp, whole run: $(cat lp.log 2>&1)"
# Ended, or a zombie that init has yet to reap.
lp_alive() { [[ $(awk '{print $3}' "/proc/$(cat lp.pid)/stat" 2>/dev/null) =~ ^[^ZX]$ ]]; }
# Ctrl-C no longer reaches lp by the terminal (lp has a process group of its
# own): vokri passes it on.
for way in kill C-c; do
  rm -f lp.log lp.pid vokri.pid
  type_line "clear; (echo \$BASHPID >vokri.pid; PATH=\$PWD/fakebin:\$PATH VOKRI_PRN='|lp' exec '$bin/vokri' -e -ks long.txt); echo rc=\$?"
  wait_for "^ +[0-9]+$" || true
  if [[ $way == kill ]]; then kill -TERM "$(cat vokri.pid)"; else tmux_ send-keys -t t C-c; fi
  # bash drops the rest of a line whose job Ctrl-C ended: no rc= then.
  if [[ $way == kill ]]; then
    wait_for "^rc=" || true
    [[ $(screen | grep '^rc=') == "rc=143" ]] || fail "SIGTERM, stand-in lp: $(screen | grep '^rc=')"
  else
    wait_for '^prompt\$ *$' || true
  fi
  for _ in $(seq 100); do lp_alive || break; sleep 0.1; done
  lp_alive && fail "$way: the stand-in lp still runs"
  [[ ! -e lp.log ]] || fail "$way: the half job was submitted: $(cat lp.log)"
done

# Rows for the paper's 80 columns, whatever the terminal: from 120 x 40 (a
# 102-column screen) the job is the one an 80-column terminal sends, each
# line of 110 columns two rows.
for i in $(seq 1 1000); do printf '%04d %s 가나다라마바사아자차카타파하
' "$i" "$(printf 'x%.0s' $(seq 76))"; done |
  iconv -f UTF-8 -t EUC-KR >wide.txt
rc=$(run "VOKRI_PRN=wide80.prn '$bin/vokri' -e -ks wide.txt")
[[ $rc == 0 ]] || fail "wide text at 80 x 25: rc=$rc"
stop_shell
start_shell 120 40
type_line "PS1='prompt\$ '; cd '$work'"
rc=$(run "VOKRI_PRN=wide120.prn '$bin/vokri' -e -ks wide.txt")
[[ $rc == 0 ]] || fail "wide text at 120 x 40: rc=$rc"
# A row starts with ESC M FS . and the eight spaces of the margin.
rows=$(LC_ALL=C grep -o -a -F "$(printf '\033M\034.        ')" wide120.prn | wc -l)
[[ $rows == 2000 ]] || fail "120 x 40: $rows rows, not 2000"
cmp -s wide80.prn wide120.prn || fail "the job from 120 x 40 differs from the one from 80 x 25"

exit $((failures > 0))
