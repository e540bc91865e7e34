#!/usr/bin/env bash
# A print run through vokri-sim: every printer byte to --printer, in order,
# and after:N holding a key back from the run's key checks.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"
cd "$work" || exit 1
hex() { od -An -tx1 "$1" | tr -d ' \n'; }

printf 'ab\ncd\nef\n' >t.txt
"$bin/vokri-sim" --printer prn -- -e t.txt
rc=$?
[[ $rc -eq 0 ]] || fail "print run exited $rc"
want=1b40
for line in 6162 6364 6566; do
  want+=1b4d1c2e2020202020202020
  want+=$(sed 's/\(..\)/1b4d1c2e\1/g' <<<"$line")0d0a
done
want+=0c
[[ $(hex prn) == "$want" ]] || fail "printer bytes $(hex prn)"

# The key turns up at the run's third check: lines 0 to 2 are printed.
"$bin/vokri-sim" --printer prn --keys "after:2 x" -- -e t.txt
[[ $(grep -c $'\r' prn) -eq 3 ]] || fail "after:2: $(grep -c $'\r' prn) lines printed, not 3"
"$bin/vokri-sim" --printer prn --keys "x" -- -e t.txt
[[ $(grep -c $'\r' prn) -eq 1 ]] || fail "a waiting key: $(grep -c $'\r' prn) lines printed, not 1"

# A printer file that can't take the bytes is a failure, never a success.
if [[ -w /dev/full ]]; then
  "$bin/vokri-sim" --printer /dev/full -- -e t.txt 2>err
  rc=$?
  [[ $rc -eq 125 ]] || fail "a full printer file exited $rc"
  grep -q "cannot write /dev/full: No space left on device" err ||
    fail "no message, or no reason, for the full printer file: $(cat err)"
fi

# An output that is the text would be truncated before the text is read:
# refused, and the text stays.
printf 'the text\n' >own.txt
ln -sf own.txt own-link.txt
while read -r args; do
  # shellcheck disable=SC2086
  "$bin/vokri-sim" $args 2>err
  rc=$?
  [[ $rc -eq 125 ]] || fail "vokri-sim $args: exit $rc"
  grep -q "is the text" err || fail "vokri-sim $args: $(cat err)"
  [[ $(cat own.txt) == "the text" ]] || fail "vokri-sim $args: the text became $(od -An -c own.txt | head -1)"
done <<'CASES'
--printer own.txt -- -e own.txt
--printer own-link.txt -- -e own.txt
--stdout own.txt -- own.txt
--dump own.txt --keys Esc -- own.txt
--stdin own.txt --printer own.txt -- -e
CASES

exit $((failures > 0))
