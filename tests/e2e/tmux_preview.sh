#!/usr/bin/env bash
# Printing on today's printers: vokri's print run piped into vokri-preview
# on a real terminal gives a PDF of the pages, to a file or down a pipe (as
# to lp).
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux.bash" preview "$@"
WAIT_TENTHS=150
run() {
  type_line "clear; $1; echo rc=\$?"
  wait_for "^rc=[0-9]+" && screen | grep -E '^rc=' | tail -1 | cut -d= -f2
}
# The pages of a PDF that have ink on them, as ghostscript sees them.
pdf_pages() { gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=inkcov -o - "$1" | grep -vc '^ 0.00000  0.00000  0.00000  0.00000'; }

cd "$work" || exit 1
for i in $(seq 1 100); do printf '%03d 안녕하세요 가나다\n' "$i"; done | iconv -f UTF-8 -t EUC-KR >text.txt

start_shell
type_line "PS1='prompt\$ '; cd '$work'"

rc=$(run "VOKRI_PRN='|$bin/vokri-preview --pdf out.pdf' '$bin/vokri' -e text.txt")
[[ $rc == 0 ]] || fail "to a PDF file: rc=$rc"
[[ $(head -c 5 out.pdf) == %PDF- ]] || fail "out.pdf is no PDF"
# 100 lines of 1/6 inch on 11-inch forms: two pages, both printed on.
[[ $(pdf_pages out.pdf) == 2 ]] || fail "out.pdf: $(pdf_pages out.pdf) printed pages, not 2"

rc=$(run "VOKRI_PRN='|$bin/vokri-preview --pdf - | cat >piped.pdf' '$bin/vokri' -2 text.txt")
[[ $rc == 0 ]] || fail "down a pipe: rc=$rc"
[[ $(pdf_pages piped.pdf) == 2 ]] || fail "piped.pdf: $(pdf_pages piped.pdf) printed pages, not 2"

exit $((failures > 0))
