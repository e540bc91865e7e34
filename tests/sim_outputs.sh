#!/usr/bin/env bash
# Every sample through vokri-sim, in every mode word and a few screens, with
# a few keys: the JSON dumps, the pictures and the exit codes, into OUT_DIR.
# Made once from a reference build and once from a new one, the two
# directories must be the same byte for byte:
#   tests/sim_outputs.sh REF_BIN_DIR /tmp/ref && tests/sim_outputs.sh build/bin /tmp/new
#   tests/sim_outputs.sh --compare /tmp/ref /tmp/new
set -euo pipefail

if [[ ${1:-} == --compare ]]; then
  diff -r "$2" "$3" && echo "same: $(find "$2" -type f | wc -l) files"
  exit
fi
bin=${1:?usage: sim_outputs.sh BIN_DIR OUT_DIR | --compare REF_DIR NEW_DIR}
out=${2:?usage: sim_outputs.sh BIN_DIR OUT_DIR}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"

# A search for the first Hangul syllable the sample reads as, and for a word
# of ASCII, with paging, both switches and the help around them.
keys_for() {
  local hangul
  hangul=$(LC_ALL=C.UTF-8 grep -oP '[\x{AC00}-\x{D7A3}]' "$here/samples/utf8/$1" | head -n 1 || true)
  echo "snap / type:${hangul:-a} Enter snap n snap PgDn snap PgDn snap Down snap Up snap" \
    "F1 snap F2 snap h snap Esc snap End snap / type:the Enter snap F1 F1 F1 snap Esc"
}

screens=("" "--screen 100x37" "--screen 80x25x8" "--palmtop")
for sample in "$here"/samples/*.txt; do
  name=$(basename "$sample")
  keys=$(keys_for "$name")
  for word in none -an -o -jh -kw -ks; do
    for s in "${!screens[@]}"; do
      tag="$name$word.$s"
      words=("samples/$name")
      [[ $word == none ]] || words=("$word" "samples/$name")
      code=0
      # shellcheck disable=SC2086
      (cd "$here" && "$bin/vokri-sim" ${screens[$s]} --keys "$keys" --dump "$out/$tag.json" \
        --png "$out/$tag" -- "${words[@]}") >/dev/null 2>&1 || code=$?
      echo "$code" >"$out/$tag.exit"
    done
  done
done
