#!/usr/bin/env bash
# vokri reading a pipe as it comes (tmux, 80 x 25): the first page shows
# while the producer still holds back the rest, the count growing; once the
# producer has written the rest and ended, End shows its last line.
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" stream "$@"

cd "$work" || exit 1
# 40 lines, then nothing until the file "go" appears, then 3000 more and
# a Ctrl-Z that ends the text.
cat >producer.sh <<'PRODUCER'
for i in $(seq 1 40); do echo "line $i"; done
while [ ! -e go ]; do sleep 0.05; done
seq 41 3040 | sed 's/^/line /'
echo "the last line"
printf '\032not text\n'
PRODUCER

start_shell
type_line "cd '$work'; sh producer.sh | '$bin/vokri'; echo rc=\$?"
wait_for "Kulbitanso ver 1.01 +0/  39\+" &&
  [[ $(screen | sed -n 2p) == "line 1" && $(screen | sed -n 24p) == "line 23" ]] ||
  fail "first page before the rest: $(screen | sed -n '1,2p;24p')"
[[ -e go ]] && fail "the producer was let go before the first page"
# A move goes as far as the text has come, without waiting for the rest.
tmux_ send-keys -t t NPage
wait_for "Kulbitanso ver 1.01 +17/  39\+" && [[ $(screen | sed -n 2p) == "line 18" ]] ||
  fail "page down while the producer holds back: $(screen | sed -n '1,2p')"

touch go
wait_for "Kulbitanso ver 1.01 +17/3040 " || fail "count once the producer ended: $(screen | sed -n 1p)"
tmux_ send-keys -t t End
wait_for "^the last line" && [[ $(screen | sed -n 24p) == "the last line" ]] ||
  fail "End: $(screen | sed -n '1p;23,24p')"
screen | grep -q "not text" && fail "read past the Ctrl-Z"

tmux_ send-keys -t t Escape
wait_for "^rc=" && [[ $(screen | grep '^rc=') == "rc=0" ]] || fail "quit: $(screen | grep '^rc=')"

# A quit while the producer still holds back.
rm -f go
type_line "clear; sh producer.sh | '$bin/vokri'; echo rc=\$?"
wait_for "Kulbitanso ver 1.01 +0/  39\+" && tmux_ send-keys -t t Escape
# The shell's screen is back while the producer is still held.
wait_for "^Input from Standard Input" || fail "quit before the end: $(screen | sed -n 1p)"
touch go
wait_for "^rc=" && [[ $(screen | grep '^rc=') == "rc=0" ]] || fail "quit before the end: $(screen | grep '^rc=')"

exit $((failures > 0))
