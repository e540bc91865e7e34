#!/usr/bin/env bash
# Standard input redirected from a file is read again in blocks as a named
# file is (its memory that of the named file, not of the text), from where
# standard input stands; a named pipe shows its first page as it comes.
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" reread "$@"

cd "$work" || exit 1
# About 200 MB of lines, numbered ones at both ends.
{
  seq 1 30 | sed 's/^/line /'
  yes "a line of text to fill the file out with, the same one again and again" | head -n 2800000
  echo "the last line"
} >big.txt

# The peak memory (kB) of vokri on big.txt after End, into $peak; vokri
# started by the shell line given (its pid goes to "pid").
peak_after_end() {
  peak=
  rm -f pid
  type_line "clear; sh -c 'echo \$\$ >pid; exec $1'; echo rc=\$?"
  wait_for "Kulbitanso ver 1.01" || return 1
  tmux_ send-keys -t t End
  WAIT_TENTHS=300 wait_for "^the last line" && [[ $(screen | sed -n 24p) == "the last line" ]] ||
    fail "End on '$1': $(screen | sed -n '1p;24p')"
  peak=$(awk '/^VmHWM/ { print $2 }' "/proc/$(cat pid)/status")
  tmux_ send-keys -t t Escape
  wait_for "^rc=0" || fail "quit of '$1'"
}

start_shell
peak_after_end "'$bin/vokri' big.txt"
named=$peak
peak_after_end "'$bin/vokri' <big.txt"
redirected=$peak
echo "peak memory after End: named ${named} kB, through '<' ${redirected} kB"
[[ -n $named && -n $redirected ]] && ((redirected < named + 16384)) ||
  fail "peak memory: '< big.txt' ${redirected} kB against the named file's ${named} kB"
[[ $(screen | grep -c "Input from Standard Input") -ge 1 ]] || fail "not read as standard input"

# Standard input read into already: the text starts where it stands.
type_line "clear; { read -r first; '$bin/vokri'; } <big.txt; echo rc=\$?"
wait_for "Kulbitanso ver 1.01" && [[ $(screen | sed -n 2p) == "line 2" ]] ||
  fail "standard input read into: $(screen | sed -n '1,2p')"
tmux_ send-keys -t t Escape
wait_for "^rc=0" || fail "quit after the read-into input"

# A named pipe: 40 lines, then nothing until "go" appears.
cat >producer.sh <<'PRODUCER'
for i in $(seq 1 40); do echo "line $i"; done
while [ ! -e go ]; do sleep 0.05; done
seq 41 3040 | sed 's/^/line /'
echo "the last line"
PRODUCER
type_line "clear; '$bin/vokri' <(sh producer.sh); echo rc=\$?"
wait_for "Kulbitanso ver 1.01 +0/  39\+" &&
  [[ $(screen | sed -n 2p) == "line 1" && $(screen | sed -n 24p) == "line 23" ]] ||
  fail "first page of a named pipe: $(screen | sed -n '1,2p;24p')"
[[ -e go ]] && fail "the producer was let go before the first page"
touch go
wait_for "Kulbitanso ver 1.01 +0/3040 " || fail "count once the producer ended: $(screen | sed -n 1p)"
tmux_ send-keys -t t End
wait_for "^the last line" || fail "End on a named pipe: $(screen | sed -n '1p;24p')"
tmux_ send-keys -t t Escape
wait_for "^rc=0" || fail "quit on a named pipe: $(screen | grep '^rc=')"

exit $((failures > 0))
