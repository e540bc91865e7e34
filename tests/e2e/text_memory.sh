#!/usr/bin/env bash
# Memory that runs out while the text is read is an error, named with how
# far the reading got, exit 1; never a text cut short in silence, never a
# fault of vokri itself (70). vokri restores the terminal first.
source "$(dirname "${BASH_SOURCE[0]}")/lib/e2e.bash"
cd "$work" || exit 1
# The sanitizers reserve more address space than any limit here leaves.
if ldd "$bin/vokri-sim" | grep -q 'libasan\|libtsan'; then
  echo "skipped under a sanitizer"
  exit 0
fi
# 64 MB of empty lines: half a gigabyte of rows.
head -c 67108864 /dev/zero | tr '\0' '\n' >lines.txt
limit=200000 # KB of address space: the first screen and more

# words | keys | standard input | address space (KB) | message
cases=(
  # End shows a file's end at once; the mode switch then cuts the rows up to it.
  "-ks lines.txt|End F1||$limit|not enough memory for the text: [0-9]+ of 67108864 bytes read"
  "-ks|End|lines.txt|$limit|not enough memory for the text: [0-9]+ bytes read"
  # Before the first row is printed: a print run of millions of rows is slow.
  "-e -ks lines.txt|||14000|not enough memory for the text: [0-9]+ of 67108864 bytes read"
)
for c in "${cases[@]}"; do
  IFS='|' read -r words keys input space message <<<"$c"
  stdin=()
  [[ -n $input ]] && stdin=(--stdin "$input")
  # shellcheck disable=SC2086
  (ulimit -v "$space" && "$bin/vokri-sim" --keys "$keys" "${stdin[@]}" --stdout out -- $words) 2>err
  rc=$?
  [[ $rc == 1 ]] || fail "$words: rc=$rc $(cat err)"
  grep -aEq "$message\$" out || fail "$words: $(tail -c 200 out)"
done

# On the terminal: the screen given back, then the message.
if command -v tmux >/dev/null; then
  socket="$work/tmux"
  tmux -S "$socket" new-session -d -x 80 -y 25 \
    "bash -c 'ulimit -v $limit; LANG=C.UTF-8 $bin/vokri -ks lines.txt; echo rc=\$?; sleep 30'"
  for _ in $(seq 100); do
    tmux -S "$socket" capture-pane -p >screen 2>/dev/null
    grep -q '^rc=' screen && break
    tmux -S "$socket" send-keys End 2>/dev/null
    sleep 0.1
  done
  grep -Eq '^not enough memory for the text: [0-9]+ of 67108864 bytes read$' screen ||
    fail "vokri: $(cat screen)"
  grep -qx 'rc=1' screen || fail "vokri: $(grep rc= screen)"
  grep -q 'Kulbitanso' screen && fail "vokri left its screen on: $(cat screen)"
  tmux -S "$socket" kill-server 2>/dev/null
fi

exit $((failures > 0))
