#!/usr/bin/env bash
# Every program answers --help with its usage in English on standard output
# and exit status 0; vokri's -h stays the system's Japanese usage screen.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"
cd "$work" || exit 1

for program in vokri vokri-sim vokri-conv vokri-preview vokri-font; do
  LANG=C.UTF-8 setsid -w "$bin/$program" --help </dev/null >out 2>err
  rc=$?
  [[ $rc == 0 ]] || fail "$program --help: rc=$rc"
  [[ -s err ]] && fail "$program --help wrote to standard error: $(cat err)"
  head -1 out | grep -q "^usage: $program " || fail "$program --help: $(head -2 out)"
  LC_ALL=C grep -q '[^[:print:][:space:]]' out && fail "$program --help is not plain English text"
done

LANG=C.UTF-8 setsid -w "$bin/vokri" -h </dev/null >out 2>&1
rc=$?
[[ $rc == 1 ]] || fail "vokri -h: rc=$rc"
grep -q "ハングル onoff 記号を" out || fail "vokri -h is not the Japanese usage: $(head -3 out)"

exit $((failures > 0))
