#!/usr/bin/env bash
# The prompt in the window backend on a virtual X display, typed with
# xdotool: a program line, RUN, LIST, *BYE; the screen it leaves. Skipped
# (code 77) without Xvfb/xdotool.
set -u
zrk=$1
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/session.sh" <<SH
"$zrk" edit --display window --no-sound --drive "$work" --screen-text "$work/screen.txt" &
run=\$!
xdotool search --sync --name '^zrk$' >/dev/null
sleep 0.5
for line in '10 PRINT "window";6*7' RUN LIST '*BYE'; do
  xdotool type --delay 40 "\$line"
  xdotool key --delay 40 Return
  sleep 0.3
done
wait \$run
SH
timeout 60 xvfb-run -a bash "$work/session.sh" > /dev/null 2>&1
expected='ZRK BASIC for Linux 0.1.0 - *BYE ends the session
>10 PRINT "window";6*7
>RUN
window42
>LIST
10 PRINT "window";6*7
>*BYE'
actual=$(head -7 "$work/screen.txt" 2>/dev/null)
if [ "$actual" != "$expected" ]; then echo "screen differs:"; printf '%s\n' "$actual"; exit 1; fi
