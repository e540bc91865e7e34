#!/usr/bin/env bash
# What a first run tells the user: a locale without Hangul named before the
# screen opens and again after it closes, how typed text ends, the version,
# and terminal types that can't draw the screen refused before anything is
# drawn.
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" first "$@"

cd "$work" || exit 1
printf '\xc7\xd1\xb1\xb9\xbe\xee\n' >ks.txt  # 한국어 in KS C 5601

start_shell 80 25 LANG=C
type_line "PS1='prompt\$ '; cd '$work'; clear"
wait_for prompt
type_line "'$bin/vokri' -ks ks.txt 2>err; echo rc=\$?"
wait_for "Kulbitanso" && grep -q "LANG=C.UTF-8" err || fail "no locale hint before the screen: $(cat err)"
tmux_ send-keys -t t q
wait_for "^rc=0" && [[ $(grep -c "LANG=C.UTF-8" err) -eq 2 ]] || fail "locale hint not again after: $(cat err)"
stop_shell

start_shell
type_line "PS1='prompt\$ '; cd '$work'; clear"
wait_for prompt
type_line "'$bin/vokri' -ks; echo rc=\$?"
wait_for "Input from Standard Input" && wait_for "Ctrl-D at the start of a line ends it" || fail "no typed-input hint"
type_line "typed-in"
tmux_ send-keys -t t C-d
wait_for "STDIN" && [[ $(screen | sed -n 2p) == typed-in ]] || fail "typed text not shown: $(screen | sed -n 1,2p)"
tmux_ send-keys -t t Escape
wait_for "^rc=0" || fail "Esc after typed input"

type_line "clear; '$bin/vokri' --version; echo rc=\$?"
wait_for "^rc=" && [[ $(screen | sed -n 1p) == "vokri "[0-9]* && $(screen | grep '^rc=') == rc=0 ]] ||
  fail "--version: $(screen | sed -n 1,3p)"

for term in dumb no-such-terminal ''; do
  type_line "clear; TERM='$term' '$bin/vokri' -ks ks.txt; echo rc=\$?"
  wait_for "^rc=" && [[ $(screen | grep '^rc=') == rc=1 ]] || fail "TERM='$term': $(screen | grep '^rc=')"
  screen | grep -q "Kulbitanso" && fail "TERM='$term': the screen was drawn"
  screen | tr -d '\n' | grep -q "set TERM to your terminal's type" || fail "TERM='$term': $(screen)"
done

exit $((failures > 0))
