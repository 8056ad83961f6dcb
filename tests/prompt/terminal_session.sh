#!/usr/bin/env bash
# The prompt in the terminal backend, typed into a pseudo-terminal as a
# user would: a program line, RUN, LIST, *BYE; the screen it leaves.
set -u
zrk=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/drive.py" <<'PY'
import os, pty, select, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], sys.argv[1:])
def pump(seconds):
    end = time.time() + seconds
    while time.time() < end:
        if select.select([fd], [], [], 0.05)[0]:
            try:
                os.read(fd, 4096)
            except OSError:
                return
pump(1.0)
for line in [b'10 PRINT "pty";6*7\r', b'RUN\r', b'LIST\r', b'*BYE\r']:
    for ch in line:
        os.write(fd, bytes([ch]))
        pump(0.02)
    pump(0.3)
pump(0.5)
sys.exit(os.waitpid(pid, 0)[1] >> 8)
PY
timeout 60 python3 "$work/drive.py" "$zrk" edit --display terminal --drive "$work" \
  --screen-text "$work/screen.txt" || { echo "the session failed"; exit 1; }
expected='ZRK BASIC for Linux 0.1.0 - *BYE ends the session
>10 PRINT "pty";6*7
>RUN
pty42
>LIST
10 PRINT "pty";6*7
>*BYE'
actual=$(head -7 "$work/screen.txt")
if [ "$actual" != "$expected" ]; then echo "screen differs:"; printf '%s\n' "$actual"; exit 1; fi
