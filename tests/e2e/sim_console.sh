#!/usr/bin/env bash
# vokri-sim hands the system its words, environment and standard input, and
# keeps every console byte: usage errors, the standard-input banner, and the
# exit codes 1 and 124.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

# starts_with FILE TEXT: the file's first bytes are exactly TEXT.
starts_with() {
  local n
  n=$(printf '%s' "$2" | wc -c)
  cmp -s <(head -c "$n" "$1") <(printf '%s' "$2")
}

"$bin/vokri-sim" --stdout "$work/out" -- -H >"$work/term" 2>&1
rc=$?
[[ $rc -eq 1 ]] || fail "-H exited $rc, not 1"
starts_with "$work/out" $'-H is unknown option.\n' || fail "-H: stdout starts $(head -c 40 "$work/out" | od -c | head -2)"
[[ ! -s "$work/term" ]] || fail "-H: the simulator itself wrote: $(cat "$work/term")"

# The option words of VOKRI come from --env alone.
VOKRI=-ks "$bin/vokri-sim" --env VOKRI=-Q --stdout "$work/out" -- >/dev/null 2>&1
rc=$?
[[ $rc -eq 1 ]] || fail "--env VOKRI=-Q exited $rc, not 1"
starts_with "$work/out" $'-Q is unknown option.\n' || fail "--env: stdout starts $(head -c 40 "$work/out")"

printf 'one line\n' >"$work/in.txt"
"$bin/vokri-sim" --stdin "$work/in.txt" --stdout "$work/out" -- >"$work/term" 2>&1
rc=$?
[[ $rc -eq 124 ]] || fail "no keys: exited $rc, not 124"
starts_with "$work/out" $'Input from Standard Input\n' || fail "stdin: stdout starts $(head -c 40 "$work/out")"
[[ ! -s "$work/term" ]] || fail "stdin: the simulator itself wrote: $(cat "$work/term")"

"$bin/vokri-sim" --stdin "$work/in.txt" --keys "Down Esc" -- >/dev/null 2>&1
rc=$?
[[ $rc -eq 0 ]] || fail "Down Esc: exited $rc, not 0"

"$bin/vokri-sim" --stdin "$work/in.txt" --keys "Down Down" -- >/dev/null 2>&1
rc=$?
[[ $rc -eq 124 ]] || fail "a script that runs out: exited $rc, not 124"

# Shift repeats the last command; a snap behind the hold shows the repeats.
seq 1 60 >"$work/sixty.txt"
"$bin/vokri-sim" --stdin "$work/sixty.txt" --keys "Down shift:3 snap Esc" --dump "$work/dump" -- \
  >/dev/null 2>&1
rc=$?
[[ $rc -eq 0 ]] || fail "shift: exited $rc, not 0"
head -1 "$work/dump" | grep -q '"text":\["Kulbitanso ver 1.01    4/  59 ' ||
  fail "shift: the snap shows $(head -1 "$work/dump" | cut -c1-80)"

exit $((failures > 0))
