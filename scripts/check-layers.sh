#!/usr/bin/env bash
# check-layers.sh [SRC_DIR]: every include of the system's code points down
# the layers (or within one), and the system sees nothing of machine/ but
# the contract headers. Prints each arrow that runs back up; fails if any.
#
#   7  control/system.h, program_flow.cpp, command_line.cpp   the run and its flow
#   6  control/                                               options, loader
#   5  pager/, printer/print_document.*                       paging, the print run
#   4  text/                                                  settings, composition
#   3  display/                                               probe, frame, painter
#   2  printer/ (the rest)                                    the printer device
#   1  font/                                                  glyph store and lookup
#   0  machine/services.h, machine/hardware.h, chars/
set -u
src=${1:-$(dirname "$0")/..}
cd "$src" || exit 2

layer() {
  case $1 in
    control/system.h | control/program_flow.cpp | control/command_line.cpp) echo 7 ;;
    control/*) echo 6 ;;
    pager/* | printer/print_document.*) echo 5 ;;
    text/*) echo 4 ;;
    display/*) echo 3 ;;
    printer/*) echo 2 ;;
    font/*) echo 1 ;;
    machine/services.h | machine/hardware.h | chars/*) echo 0 ;;
    *) echo none ;;
  esac
}

bad=0
# Sub-folders (font/report/) are tools over the records, not the system.
for file in control/* text/* font/* display/* pager/* printer/*; do
  [ -f "$file" ] || continue
  from=$(layer "$file")
  while read -r included; do
    to=$(layer "$included")
    if [ "$to" = none ] || [ "$to" -gt "$from" ]; then
      echo "$file ($from) -> $included ($to)"
      bad=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done
exit $bad
