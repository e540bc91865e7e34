#!/usr/bin/env bash
# check-layers.sh [SRC_DIR]: every quoted include of every C++ file in the
# tree points into the file's own folder or into a folder its row below
# names. A folder with no row, an include of a folder the row doesn't name,
# and an include of a file that isn't there all fail, each printed.
#
# A file belongs to the longest folder of the map its path starts with
# (tests/host/sim/x.cpp to tests, font/report/x.cpp to font/report).
set -u
src=${1:-$(dirname "$0")/..}
cd "$src" || exit 2

# folder               | the folders its files may include besides their own
read -r -d '' MAP <<'EOF'
chars                  |
machine                | chars
font                   | machine chars
printer                | font machine chars
display                | printer font machine chars
text                   | display printer font machine chars
pager                  | text display font machine chars
printer/run            | text display printer font machine chars
control                | pager printer/run text display printer font machine chars
font/report            | text font machine chars
machine/pc             | machine chars
machine/host/common    | machine chars
machine/host/monitor   | machine/host/common machine/pc font machine chars
machine/host/terminal  | machine/host/monitor machine/host/common machine/pc font machine chars
machine/host/sim       | control machine/host/monitor machine/host/common machine/pc font machine chars
machine/host/browser   | control convert preview machine/host/monitor machine/host/common machine/pc font machine chars
convert                | text font machine/host/common machine chars
preview                | chars
apps                   | control convert preview font/report machine/host/terminal machine/host/sim machine/host/monitor machine/host/common machine/pc text font machine chars
tools                  | preview machine/pc text font chars
fuzz                   | control convert preview font/report machine/host/sim machine/host/terminal machine/host/monitor machine/host/common machine/pc pager printer/run text display printer font machine chars
tests                  | control convert preview font/report machine/host/browser machine/host/terminal machine/host/sim machine/host/monitor machine/host/common machine/pc pager printer/run text display printer font machine chars
EOF

declare -A allowed
folders=()
while IFS='|' read -r folder targets; do
  folder=${folder//[[:space:]]/}
  [ -n "$folder" ] || continue
  folders+=("$folder")
  allowed[$folder]=" $folder $targets "
done <<<"$MAP"

# folder: the longest folder of the map that holds the path $1; empty for
# none. Each directory is looked up once.
declare -A folder_of_dir
find_folder() {
  local dir=${1%/*} best=
  [ "$dir" = "$1" ] && dir=.
  if [ -z "${folder_of_dir[$dir]+known}" ]; then
    for f in "${folders[@]}"; do
      case $dir/ in
        "$f"/*) [ ${#f} -gt ${#best} ] && best=$f ;;
      esac
    done
    folder_of_dir[$dir]=$best
  fi
  folder=${folder_of_dir[$dir]}
}

bad=0
while IFS= read -r file; do
  file=${file#./}
  find_folder "$file"
  from=$folder
  if [ -z "$from" ]; then
    echo "$file: its folder has no row in the layer map"
    bad=1
    continue
  fi
  while read -r included; do
    if [ ! -f "$included" ]; then
      echo "$file -> $included: no such file in the tree"
      bad=1
      continue
    fi
    find_folder "$included"
    to=$folder
    case ${allowed[$from]} in
      *" $to "*) ;;
      *)
        echo "$file ($from) -> $included (${to:-no folder}): not below $from"
        bad=1
        ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . \( -name 'build*' -o -name '.git' -o -name node_modules \) -prune -o \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.hpp' \) -type f -print | sort)
exit $bad
