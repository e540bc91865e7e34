# Sourced by every end-to-end script, with the script's arguments:
# BIN_DIR (the built programs) and SOURCE_DIR. Gives $bin, a scratch
# directory $work removed at the end, and fail(), which counts failures;
# a script ends with `exit $((failures > 0))`.
set -u
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
