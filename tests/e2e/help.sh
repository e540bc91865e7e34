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

# Output that can't be written is a failure that says why, not a success.
if [[ -w /dev/full ]]; then
  while read -r program args; do
    # shellcheck disable=SC2086
    LANG=C.UTF-8 setsid -w "$bin/$program" $args </dev/null >/dev/full 2>err
    rc=$?
    [[ $rc != 0 ]] || fail "$program $args >/dev/full: exit 0"
    grep -q "$program: can't write to standard output: No space left on device" err ||
      fail "$program $args >/dev/full: $(cat err)"
  done <<EOF
vokri --help
vokri --version
vokri-sim --help
vokri-font --help
vokri-font $bin/han16.bm
EOF
fi

LANG=C.UTF-8 setsid -w "$bin/vokri" -h </dev/null >out 2>&1
rc=$?
[[ $rc == 1 ]] || fail "vokri -h: rc=$rc"
grep -q "ハングル onoff 記号を" out || fail "vokri -h is not the Japanese usage: $(head -3 out)"

exit $((failures > 0))
