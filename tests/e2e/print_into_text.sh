#!/usr/bin/env bash
# A printer output that is the text being printed (by any name, or as
# standard input) is refused before anything is read or written: the text
# stays as it was, and vokri ends with 1.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"
cd "$work" || exit 1
printf 'a letter\n' >letter.txt
ln -s letter.txt link.txt
ln letter.txt hard.txt

while IFS='|' read -r printer input message; do
  if [[ $input == stdin ]]; then
    LANG=C.UTF-8 VOKRI_PRN=$printer setsid -w "$bin/vokri" -e <letter.txt >out 2>&1
  else
    LANG=C.UTF-8 VOKRI_PRN=$printer setsid -w "$bin/vokri" -e "$input" </dev/null >out 2>&1
  fi
  rc=$?
  what="VOKRI_PRN=$printer vokri -e $input"
  [[ $rc == 1 ]] || fail "$what: rc=$rc"
  grep -qx "$message" out || fail "$what: $(cat out)"
  [[ $(cat letter.txt) == "a letter" ]] || fail "$what: the text became $(od -An -tx1 letter.txt | head -1)"
done <<'CASES'
letter.txt|letter.txt|Can't print file 'letter.txt' into itself: the printer output is that file
link.txt|letter.txt|Can't print file 'letter.txt' into itself: the printer output is that file
hard.txt|letter.txt|Can't print file 'letter.txt' into itself: the printer output is that file
letter.txt|./hard.txt|Can't print file './hard.txt' into itself: the printer output is that file
letter.txt|stdin|Can't print Standard Input into itself: the printer output is that file
CASES

# Another file is printed as ever.
LANG=C.UTF-8 VOKRI_PRN=job.prn setsid -w "$bin/vokri" -e letter.txt </dev/null >out 2>&1 ||
  fail "printing into another file: $(cat out)"
[[ $(tail -c 1 job.prn 2>/dev/null | od -An -tx1) == " 0c" ]] || fail "no whole print job in job.prn"

exit $((failures > 0))
