#!/usr/bin/env bash
# Squad builder timings from scripted headless runs:
#  - start-up to the first complete frame: a run whose key script is empty
#    (it builds the whole screen, then ends when it would wait for input);
#  - click to the end of its redraw: the extra time of 100 clicks (50
#    select/move pairs) over the empty run, per click.
# Usage: bench/korvel_bench.sh [PATH/TO/korvel]   (default build/korvel)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
korvel=${1:-$root/build/korvel}
cd "$root/app/rosters"
clicks=""
for _ in $(seq 25); do clicks="$clicks{Click:50,252}{Click:51,50}{Click:51,50}{Click:50,252}"; done
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
run() {
  for _ in $(seq 9); do
    s=$(date +%s%N); "$korvel" --display none --keys "$1" > /dev/null; e=$(date +%s%N)
    echo $(( (e - s) / 1000 ))
  done | median
}
start=$(run "")
busy=$(run "$clicks")
echo "start-up to first frame: $((start / 1000)).$(( (start % 1000) / 100 )) ms (median of 9)"
per=$(( (busy - start) / 100 ))
echo "click to end of redraw:  $per us per click (100 clicks, median of 9)"
