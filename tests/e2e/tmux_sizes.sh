#!/usr/bin/env bash
# The emulated screen at the terminal's size: rows first (200 x 60 shows 80
# columns and 51 rows, 120 x 40 all 40 rows at 102 columns), and on a
# terminal narrower than 80 columns the frame on its own two rows, cut at
# the last column, a long file name shortened from the left, the quit label
# kept (capture-pane
# drops the blanks at the end of a row).
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" sizes "$@"

cd "$work" || exit 1
mkdir -p a-rather-long-directory-name/with-another-long-directory-inside
name=a-rather-long-directory-name/with-another-long-directory-inside/korean-letters.txt
for i in $(seq 1 120); do printf '%03d 안녕하세요 한국어 %d\n' "$i" "$i"; done |
  iconv -f UTF-8 -t EUC-KR >"$name"

view() {
  type_line "clear; '$bin/vokri' -ks $name; echo rc=\$?"
  wait_for "終了|ＫＳ" || return
}
# tmux gives the pane its new size a moment after the window takes it: a run
# that starts in between would draw for the old size.
resize() {
  tmux_ resize-window -t t -x "$1" -y "$2"
  type_line "clear; until [ \"\$(stty size)\" = '$2 $1' ]; do sleep 0.05; done; echo pane-resized"
  wait_for "^pane-resized" || fail "the pane never took $1 x $2"
}
quit() {
  tmux_ send-keys -t t q
  wait_for "^rc=0" || return
}

start_shell 200 60
view
[[ $(screen | sed -n 1p) == "Kulbitanso ver 1.01    0/ 119 ...her-long-directory-inside/korean-letters.txt" ]] ||
  fail "200x60 status line: $(screen | sed -n 1p)"
[[ $(screen | sed -n 51p) == *終了* && $(screen | sed -n 50p) == "049 "* ]] ||
  fail "200x60: frame and text not on 51 rows: $(screen | sed -n '50,51p')"
[[ -z $(screen | sed -n '52,60p' | tr -d ' \n') ]] || fail "200x60: rows below 51 not blank"
quit

resize 120 40
view
[[ $(screen | sed -n 40p) == *終了* && $(screen | sed -n 39p) == "038 "* ]] ||
  fail "120x40: $(screen | sed -n '39,40p')"
quit

resize 60 20
view
[[ $(screen | sed -n 1p) == "Kulbitanso ver 1.01    0/ 119 ...nside/korean-letters.txt" ]] ||
  fail "60x20 status line: $(screen | sed -n 1p)"
[[ $(screen | sed -n 2p) == "001 안녕하세요 한국어 1" && $(screen | sed -n 19p) == "018 "* ]] ||
  fail "60x20 text rows: $(screen | sed -n '2p;19p')"
[[ $(screen | sed -n 20p) == "  ＫＳ  [:"*終了 ]] ||
  fail "60x20 labels: $(screen | sed -n 20p)"
# Paging keeps the frame where it is.
tmux_ send-keys -t t NPage
wait_for " 17/ 119" && [[ $(screen | sed -n 2p) == "018 "* && $(screen | sed -n 20p) == "  ＫＳ"* ]] ||
  fail "60x20 after Page Down: $(screen | sed -n '1,2p;20p')"
# Narrower still: labels that don't fit are left out, the quit label moves
# left to stay, nothing wraps.
tmux_ resize-window -t t -x 40 -y 12
wait_for "^Kulbitanso ver 1.01   17/ 119 \.\.\.\.txt$" &&
  [[ $(screen | sed -n 2p) == "018 "* && $(screen | sed -n 11p) == "027 "* && $(screen | sed -n 12p) == "  ＫＳ  [:"*終了 ]] ||
  fail "40x12: $(screen)"
quit

exit $((failures > 0))
