#!/usr/bin/env bash
# After kill -9 vokri can't restore the terminal; what the man page says
# brings it back must: typed blindly, it gives the shell's screen, the
# cursor and the echo back.
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" kill9 "$@"
src=$(cd "$2" && pwd)
cd "$work" || exit 1
printf 'ab\ncd\n' >two.txt

start_shell
type_line "PS1='prompt\$ '; cd '$work'; echo MARKER-BEFORE"
wait_for MARKER-BEFORE
# The remedy as the man page writes it.
remedy=$(sed -n 's/^\.B "\(tput rmcup.*\)"$/\1/p' "$src/doc/vokri.1")
[[ -n $remedy ]] || fail "the man page names no remedy after kill -9"
grep -q '^\.B reset$' "$src/doc/vokri.1" || fail "the man page does not name reset"

type_line "(echo \$BASHPID >vokri.pid; exec '$bin/vokri' two.txt)"
wait_for "Kulbitanso ver 1.01"
kill -KILL "$(cat vokri.pid)"
sleep 0.3
# Or there is nothing to bring back.
[[ $(tmux_ display -p -t t '#{alternate_on}#{cursor_flag}') == 10 ]] ||
  fail "after kill -9 the terminal is not left on vokri's screen"
# Enter as the terminal sends it (CR); echo is off, so nothing shows yet.
tmux_ send-keys -t t -l "$remedy" && tmux_ send-keys -t t Enter
wait_for MARKER-BEFORE
type_line "echo typed-\$((40 + 2))"
wait_for "^prompt\\$ echo typed-\\\$\\(\\(40 \\+ 2\\)\\)" || true  # echoed as typed
wait_for "^typed-42"
[[ $(tmux_ display -p -t t '#{cursor_flag}') == 1 ]] || fail "the cursor stays hidden"
[[ $(tmux_ display -p -t t '#{alternate_on}') == 0 ]] || fail "still on the alternate screen"

exit $((failures > 0))
