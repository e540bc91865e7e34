#!/usr/bin/env bash
# A text that can't be read (a directory on standard input, a file whose
# reads fail) is reported and ends vokri with 1, before the screen or the
# printer is touched; it never passes as an empty text.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"
cd "$work" || exit 1
mkdir dir
# No terminal: a message, not the screen, is what these runs show.
vokri() { LANG=C.UTF-8 VOKRI_PRN=out.prn setsid -w "$bin/vokri" "$@" >out 2>&1; }

for printing in "" -e; do
  vokri $printing <dir
  rc=$?
  [[ $rc == 1 ]] || fail "vokri $printing < dir: rc=$rc"
  grep -qx "Can't read Standard Input" out || fail "vokri $printing < dir: $(cat out)"
  vokri $printing /proc/self/mem </dev/null
  rc=$?
  [[ $rc == 1 ]] || fail "vokri $printing /proc/self/mem: rc=$rc"
  grep -qx "Can't read file '/proc/self/mem'" out || fail "vokri $printing /proc/self/mem: $(cat out)"
done
[[ ! -e out.prn ]] || fail "a print job was sent: $(od -An -tx1 out.prn | head -2)"

exit $((failures > 0))
