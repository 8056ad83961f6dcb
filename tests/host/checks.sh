# Sourced by the host tests: a scratch folder $work (removed at exit) and
# check NAME CONDITION..., which names and counts a condition that fails;
# a test ends with: exit $((failures > 0))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {
  local name=$1; shift
  if ! "$@"; then echo "FAIL: $name"; failures=$((failures + 1)); fi
}
