#!/usr/bin/env bash
# Runs the host ends. Signals from outside end a run through its exit
# path: open channels and the printer flushed, the transcript written,
# status 128 + the signal. The same signal again while the run cannot stop
# yet ends it at once. Ctrl-C typed into the terminal backend is a key for
# the program. A run ended because input cannot come says so on stderr.
set -u
zrk=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

cat > "$work/basic_loop.bas" <<'BAS'
10 c%=OPENOUT("DATA.TXT"):FOR i%=1 TO 100:BPUT#c%,65:NEXT
20 PRINT "written"
30 *OPT 2
40 PRINT "printed"
50 *OPT 0
60 REPEAT:UNTIL FALSE
BAS
# The same, ending in machine code that jumps to itself.
sed 's/^60 .*/60 DIM code% 4:?code%=\&EB:code%?1=\&FE:CALL code%/' "$work/basic_loop.bas" > "$work/code_loop.bas"

# Starts PROGRAM headless in the drive and waits until it has printed
# (the printer is written at once; the transcript only at the end).
start() {
  rm -f "$work/DATA.TXT" "$work/printer" "$work/out" "$work/err"
  "$zrk" run "$work/$1" --display none --drive "$work" --printer "$work/printer" \
    < /dev/null > "$work/out" 2> "$work/err" &
  pid=$!
  for _ in $(seq 200); do grep -q printed "$work/printer" 2> /dev/null && break; sleep 0.05; done
  grep -q printed "$work/printer" 2> /dev/null || fail "$1 did not start"
  sleep 0.2  # on into the loop

}

for program in basic_loop.bas code_loop.bas; do
  for sig in TERM INT HUP; do
    start "$program"
    kill -s "$sig" "$pid"
    wait "$pid"
    status=$?
    number=$(kill -l "$sig")
    [ "$status" -eq $((128 + number)) ] || fail "$program SIG$sig: status $status"
    [ "$(stat -c %s "$work/DATA.TXT")" -eq 100 ] || fail "$program SIG$sig: DATA.TXT not flushed"
    grep -q written "$work/out" || fail "$program SIG$sig: transcript lost"
    [ "$(cat "$work/err")" = "zrk: stopped by SIG$sig" ] || fail "$program SIG$sig: stderr: $(cat "$work/err")"
  done
done

# While a host command runs the run cannot stop; a second SIGTERM ends it
# without waiting for the command.
cat > "$work/command.bas" <<'BAS'
10 *RUN sleep 30
BAS
"$zrk" run "$work/command.bas" --display none --drive "$work" < /dev/null > /dev/null 2>&1 &
pid=$!
child=""
for _ in $(seq 200); do child=$(pgrep -P "$pid" | head -1); [ -n "$child" ] && break; sleep 0.05; done
[ -n "$child" ] || fail "the host command did not start"
kill -TERM "$pid"
sleep 0.3
kill -0 "$pid" 2> /dev/null || fail "the first SIGTERM ended the run before the command"
kill -TERM "$pid"
wait "$pid"
status=$?
kill -0 "$child" 2> /dev/null || fail "the run waited for the command after the second SIGTERM"
kill "$child" 2> /dev/null
[ "$status" -eq 143 ] || fail "second SIGTERM: status $status"

# Ctrl-C typed at the terminal backend reaches the program as key 3.
cat > "$work/ctrl_c.bas" <<'BAS'
10 k%=GET:f%=OPENOUT("KEY.TXT"):BPUT#f%,k%:CLOSE#f%
BAS
python3 - "$zrk" "$work" <<'PY' || fail "Ctrl-C at the terminal: $(cat "$work/pty.log")"
import os, pty, sys, time
zrk, work = sys.argv[1], sys.argv[2]
pid, fd = pty.fork()
if pid == 0:
    os.execv(zrk, [zrk, "run", work + "/ctrl_c.bas", "--display", "terminal", "--drive", work])
log = b""
deadline = time.time() + 20
sent = False
status = None
while time.time() < deadline:
    try:
        import select
        r, _, _ = select.select([fd], [], [], 0.1)
        if r:
            log += os.read(fd, 4096)
    except OSError:
        pass
    if not sent and len(log) > 0:
        time.sleep(0.3)
        os.write(fd, b"\x03")
        sent = True
    done, st = os.waitpid(pid, os.WNOHANG)
    if done:
        status = st
        break
open(work + "/pty.log", "wb").write(log)
if status is None:
    os.kill(pid, 9)
    sys.exit("no exit")
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
    sys.exit("status %r" % status)
if open(work + "/KEY.TXT", "rb").read() != b"\x03":
    sys.exit("KEY.TXT is not the byte 3")
PY
# Input that cannot come: one line on stderr says why the run ended.
check_told() {  # check_told PROGRAM TEXT
  printf '%s\n' "$1" > "$work/ended.bas"
  "$zrk" run "$work/ended.bas" --display none --drive "$work" --keys '' --idle-exit 1 \
    > /dev/null 2> "$work/err" || fail "$1: status $?"
  [ "$(cat "$work/err")" = "zrk: run ended: $2" ] || fail "$1: stderr: $(cat "$work/err")"
}
check_told '10 A=GET' 'the program waited for a key and the key script was used up'
check_told '10 REPEAT:A=INKEY(0):UNTIL FALSE' \
  'the program kept looking for input that could not come, and nothing new was displayed for 1000 ms'
check_told '10 DIM c% 4:?c%=&EB:c%?1=&FE:CALL c%' \
  'machine code ran on with no input to stop it, and nothing new was displayed for 1000 ms'
echo ok
