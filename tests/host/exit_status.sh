#!/usr/bin/env bash
# Exit statuses and the stderr line of an untrapped error, headless; and the
# idle rule with a program that paces an animation with INKEY.
set -u
zrk=$1
source "$(dirname "$0")/checks.sh"
run() {  # run FILE [ARGS...]: status, stdout and stderr in $work
  local file=$1; shift
  (cd "$work" && timeout 30 "$zrk" run "$file" --display none "$@" < /dev/null > out 2> err)
  echo $? > "$work/status"
}
status_is() { test "$(cat "$work/status")" = "$1"; }
stderr_is() { test "$(cat "$work/err")" = "$1"; }

printf '10 PRINT "a"\n20 END\n30 PRINT "b"\n' > "$work/end.bas"
printf '10 PRINT "a"\n20 STOP\n' > "$work/stop.bas"
printf '10 PRINT "a"\n' > "$work/last.bas"
printf '10 PRINT "a"\n20 PRINT 1/0\n' > "$work/error.bas"
printf '10 ON ERROR PRINT "trapped":END\n20 PRINT 1/0\n' > "$work/trapped.bas"
printf '10 X=Y\n' > "$work/own.bas"
for f in end stop last trapped; do
  run $f.bas
  check "$f: status 0, nothing on stderr" status_is 0
  check "$f: stderr empty" stderr_is ""
done
run error.bas
check "untrapped error: status 1" status_is 1
check "untrapped error: stderr line" stderr_is "error.bas: Division by zero at line 20"
check "untrapped error: transcript kept" test "$(cat "$work/out")" = "$(printf 'a\n\nDivision by zero at line 20')"
run own.bas
check "second error: status 1" status_is 1
check "second error: its message" stderr_is "own.bas: No such variable at line 10"
"$zrk" bind "$work/error.bas" -o "$work/errprog"
(cd "$work" && ./errprog --display none > out 2> err; echo $? > status)
check "bound program: status 1" status_is 1
check "bound program: its own name on stderr" stderr_is "errprog: Division by zero at line 20"
run absent.bas
check "host problem: status 2" status_is 2
run end.bas --idle-exit soon
check "bad --idle-exit: status 2" status_is 2
check "bad --idle-exit: says why" grep -q -- "--idle-exit must be a number of seconds" "$work/err"

# 150 frames 2 centiseconds apart (3 s), then polling with nothing new on
# the screen: the animation runs to its end, and the polling ends the run.
cat > "$work/anim.bas" <<'BAS'
10 FOR I%=1 TO 150:PRINT TAB(0,0);I%;:K%=INKEY(2):NEXT
20 PRINT '"done"
30 REPEAT K%=INKEY(10):UNTIL FALSE
BAS
run anim.bas
check "animation paced by INKEY runs to its end" grep -q "^done$" "$work/out"
check "the idle rule ends it with status 0" status_is 0
# With a key script: the animation ends early on a key, and then the
# polling loop (nothing displayed) ends by the rule after --idle-exit.
printf '10 REPEAT PRINT TAB(0,0);TIME;:UNTIL INKEY(1)=32\n20 PRINT '"'"'"key"\n30 REPEAT UNTIL INKEY(0)=-2\n' > "$work/poll.bas"
run poll.bas --keys " " --idle-exit 0.5
check "busy polling ends by the rule" grep -q "^key$" "$work/out"
check "busy polling: status 0" status_is 0
exit $((failures > 0))
