# Sourced by the scripts that drive vokri in a real terminal: a tmux server
# of the script's own, its pane "t" as the user's screen. A missing tmux
# skips the script. NAME is the first argument after the script's own.
#   source lib/tmux.bash NAME BIN_DIR SOURCE_DIR
if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed"
  exit 0
fi
tmux_socket="vokri-$1-$$"
shift
source "$(dirname "${BASH_SOURCE[0]}")/e2e.bash"
tmux_() { tmux -L "$tmux_socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work"' EXIT
screen() { tmux_ capture-pane -p -t t; }
# Waits up to WAIT_TENTHS tenths of a second (default 100) for the pane to
# show the text (a grep -E pattern).
wait_for() {
  for _ in $(seq "${WAIT_TENTHS:-100}"); do
    screen | grep -qE -- "$1" && return 0
    sleep 0.1
  done
  fail "never showed '$1'"
  screen >&2
  return 1
}
row() { screen | sed -n "$1p"; }
# Waits for row N to match a pattern (bash =~): what an old size showed may
# match the rest of the screen too.
wait_row() {
  for _ in $(seq 100); do
    [[ $(row "$1") =~ $2 ]] && return 0
    sleep 0.1
  done
  fail "row $1 never showed '$2'"
  return 1
}
type_line() { tmux_ send-keys -t t -l "$1" && tmux_ send-keys -t t Enter; }
# A pane (80 x 25 unless COLUMNS and ROWS are given) running a bare bash in
# $work's environment; NAME=VALUE words replace TERM=screen and LANG=C.UTF-8.
#   start_shell [COLUMNS ROWS [NAME=VALUE ...]]
start_shell() {
  local columns=${1:-80} rows=${2:-25}
  shift $(($# < 2 ? $# : 2))
  tmux_ new-session -d -s t -x "$columns" -y "$rows" \
    "env -i PATH=/usr/bin:/bin HOME=$work HISTFILE= TERM=screen LANG=C.UTF-8 $* bash --norc --noprofile"
}
# Ends the pane's server and waits until it has gone, so that the next
# start_shell starts a new one.
stop_shell() {
  tmux_ kill-server 2>/dev/null
  while tmux_ has-session 2>/dev/null; do sleep 0.05; done
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$tmux_socket"
}
# The bytes of a printf format, sent to the pane as the terminal would.
send_bytes() { tmux_ send-keys -t t -H $(printf "$1" | od -An -tx1); }
