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
type_line() { tmux_ send-keys -t t -l "$1" && tmux_ send-keys -t t Enter; }
# An 80 x 25 pane running a bare bash in $work's environment.
start_shell() {
  tmux_ new-session -d -s t -x 80 -y 25 \
    "env -i PATH=/usr/bin:/bin HOME=$work TERM=screen LANG=C.UTF-8 bash --norc --noprofile"
}
