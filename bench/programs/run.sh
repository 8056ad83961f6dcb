#!/usr/bin/env bash
# Times the listings here and their Python twins, and checks what they print.
#   bench/programs/run.sh [--runs N] PATH/TO/zrk
# Prints, per program, the median wall time of zrk and python3 over N runs
# (default 5), their ratio (above 1 = zrk slower) and whether zrk printed
# NAME.out. Exit status 1 when any output differs.
set -euo pipefail
runs=5
if [ "${1:-}" = "--runs" ]; then runs=$2; shift 2; fi
zrk=${1:?usage: run.sh [--runs N] PATH/TO/zrk}
here=$(cd "$(dirname "$0")" && pwd)
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
time_ms() {
  for _ in $(seq "$runs"); do
    s=$(date +%s%N); "$@" > /dev/null; e=$(date +%s%N)
    echo $(( (e - s) / 1000000 ))
  done | median
}
status=0
printf '%-10s %9s %9s %7s  %s\n' program "zrk ms" "py ms" ratio output
for bas in "$here"/*.bas; do
  name=$(basename "$bas" .bas)
  want=$(cat "$here/$name.out")
  got=$("$zrk" run "$bas" --display none)
  check=ok
  if [ "$got" != "$want" ]; then check="WRONG: '$got', expected '$want'"; status=1; fi
  z=$(time_ms "$zrk" run "$bas" --display none)
  p=$(time_ms python3 "$here/peers/$name.py")
  printf '%-10s %9d %9d %7s  %s\n' "$name" "$z" "$p" "$(awk -v z="$z" -v p="$p" 'BEGIN {printf "%.2f", z / p}')" "$check"
done
exit $status
