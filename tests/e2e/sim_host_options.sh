#!/usr/bin/env bash
# Unusable host options end vokri-sim with 125 and a message on stderr,
# before the system runs.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"

refused() {
  "$bin/vokri-sim" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  [[ $rc -eq 125 ]] || fail "$* exited $rc, not 125"
  [[ -s "$work/err" ]] || fail "$*: no message on stderr"
  [[ ! -s "$work/out" ]] || fail "$*: wrote to stdout: $(cat "$work/out")"
}

refused --bogus --
refused --screen 80 --
refused --screen 80x25x0 --
refused --vram-start 70000 --
refused --env NOVALUE --
refused --keys "Esc F13" --
refused --stdin "$work/missing.txt" --
refused --stdin "$work" --           # a directory opens, but can't be read
refused --stdin /proc/self/mem --    # fails at the first read
refused --stdout "$work/no/such/dir/out" --
refused stray-word -- -h
refused --dump

grep -q 'F13' <("$bin/vokri-sim" --keys "Esc F13" -- 2>&1) || fail "the message names the bad key word"

"$bin/vokri-sim" --help >"$work/out" 2>&1
rc=$?
[[ $rc -eq 0 ]] || fail "--help exited $rc"
grep -q -- '--keys SCRIPT' "$work/out" || fail "--help lists no options"

exit $((failures > 0))
