#!/usr/bin/env bash
# Types into the window backend on a virtual X display, as a user would:
# an INPUT line edited with the cursor keys, a function key and Alt-R, then
# checks the screen the run leaves. Skipped (code 77) without Xvfb/xdotool.
set -u
zrk=$1
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/typing.bas" <<'BAS'
10 *KEY 1 "fkey"
20 INPUT "Type",A$
30 PRINT "[";A$;"]"
40 PRINT GET;" ";GET$;GET$;GET$;GET
BAS
cat > "$work/session.sh" <<SH
"$zrk" run "$work/typing.bas" --display window --no-hold --no-sound --drive "$work" \
  --screen-text "$work/screen.txt" &
run=\$!
xdotool search --sync --name '^typing.bas$' >/dev/null
sleep 0.5
xdotool type --delay 60 "helo"
xdotool key --delay 60 Left l End F1 Home Delete Return
xdotool key --delay 60 Left alt+r
wait \$run
SH
timeout 60 xvfb-run -a bash "$work/session.sh" > /dev/null 2>&1
expected=$'Type? hell\u00e2fkey\u00e9\n[hell\u00e2fkey\u00e9]\n       136 RUN13'
actual=$(head -3 "$work/screen.txt" 2>/dev/null)
if [ "$actual" != "$expected" ]; then
  echo "screen differs:"; printf '%s\n' "$actual"; exit 1
fi
echo "typed line and keys arrived as expected"
