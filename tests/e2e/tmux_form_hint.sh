#!/usr/bin/env bash
# The viewer names a text's form where its own guess reads it otherwise, and
# a text of no DOS form, before the screen opens and again after it closes;
# a text it guesses right, or one an option word chose, gets no such line.
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" hint "$@"
src=$2

cd "$work" || exit 1
cp "$src/samples/an-brackets.txt" "$src/samples/ks-euc.txt" "$src/samples/kw-codes.txt" .
cp "$src/samples/utf8/ks-euc.txt" utf8.txt

start_shell 80 25
type_line "PS1='prompt\$ '; cd '$work'; clear"
wait_for prompt

# `view FILE [WORDS]`: vokri on FILE; its standard error in err, once the
# screen is up (before) and after q (after).
view() {
  local file=$1
  shift
  type_line "clear; '$bin/vokri' $* $file 2>err; echo rc=\$?"
  wait_for "Kulbitanso" || fail "$file: no screen"
  cp err before
  tmux_ send-keys -t t q
  wait_for "^rc=0" || fail "$file: no clean quit"
}

view an-brackets.txt
want='an-brackets.txt reads as AN with [ ] markers: vokri -o an-brackets.txt (or F2)'
[[ $(cat before) == "$want" ]] || fail "an-brackets.txt before the screen: $(cat before)"
[[ $(grep -cxF "$want" err) -eq 2 ]] || fail "an-brackets.txt after the screen: $(cat err)"

view kw-codes.txt
want='kw-codes.txt reads as KW: vokri -kw kw-codes.txt (or F1 twice)'
[[ $(grep -cxF "$want" err) -eq 2 ]] || fail "kw-codes.txt: $(cat err)"

view utf8.txt
want='utf8.txt is UTF-8, not a DOS text: the terminal shows it as it is (cat utf8.txt)'
[[ $(grep -cxF "$want" err) -eq 2 ]] || fail "utf8.txt: $(cat err)"

for quiet in "ks-euc.txt" "an-brackets.txt -o" "kw-codes.txt -an"; do
  view $quiet
  [[ ! -s err ]] || fail "$quiet: $(cat err)"
done
stop_shell
exit $((failures > 0))
