#!/usr/bin/env bash
# The window on a virtual X display: its title, the final screen held until
# a key, the close button (and how soon the process is gone after it), a
# bound executable closing at its end, the host pointer hidden while the
# program shows its own, stderr quiet without a sound card, and the error
# line of an untrapped error. Skipped (code 77) without Xvfb and xdotool.
set -u
zrk=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
probe=$(cd "$(dirname "$0")" && pwd)/x11_probe.py
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '10 PRINT "Right in 4 tries!"\n' > guess.bas
printf '10 PRINT "waiting"\n20 A$=GET$\n' > wait.bas
printf '10 PRINT "before"\n20 X=1/0\n' > error.bas
cat > pointer.bas <<'BAS'
10 DIM MC 40
20 FOR I%=0 TO 2 STEP 2
30 P%=MC
40 [OPT I%
50 .MSHOW MOV AX,0:INT &33:MOV AX,1:INT &33:RETF
60 .MHIDE MOV AX,2:INT &33:RETF
70 ]
80 NEXT
90 MODE 16:CALL MSHOW
100 A$=GET$:CALL MHIDE
110 A$=GET$
BAS
"$zrk" bind guess.bas -o guess

cat > session.sh <<SH
set -u
failures=0
check() { if ! "\$@"; then echo "FAIL: \$name"; failures=\$((failures + 1)); fi; }
pointer_is() { xdotool mousemove --window "\$1" 200 200; sleep 0.3; test "\$(python3 "$probe" cursor)" = "\$2"; }

# zrk run holds the final screen, titled so, until a key.
"$zrk" run guess.bas > hold.out 2> hold.err &
run=\$!
name="held window titled as finished"
check timeout 10 xdotool search --sync --name '^guess.bas: finished - press a key or close the window\$' > /dev/null
sleep 0.5
name="still running while held"; check kill -0 \$run
xdotool key space
wait \$run; status=\$?
name="a key ends the hold, status 0"; check test \$status = 0
name="final screen on stdout"; check test "\$(cat hold.out)" = "Right in 4 tries!"
name="nothing on stderr (no sound card here, sound on)"; check test ! -s hold.err

# The title while running is the program's name; the close button ends the
# run at once.
"$zrk" run wait.bas --no-sound > close.out &
run=\$!
window=\$(timeout 10 xdotool search --sync --name '^wait.bas\$' | head -1)
name="window titled with the program's name"; check test -n "\$window"
sleep 0.5
python3 "$probe" close "\$window"
start=\$(date +%s%N)
wait \$run; status=\$?
echo "the process was gone \$(( (\$(date +%s%N) - start) / 1000000 )) ms after the close"
name="close: status 0"; check test \$status = 0
name="close: final screen on stdout"; check test "\$(cat close.out)" = "waiting"

# A bound executable closes at its end; --hold keeps it.
timeout 10 ./guess > bound.out
name="bound executable closes at its end"; check test \$? = 0
name="bound executable: final screen"; check test "\$(cat bound.out)" = "Right in 4 tries!"
./guess --hold > /dev/null &
run=\$!
name="bound executable with --hold"
check timeout 10 xdotool search --sync --name '^guess: finished' > /dev/null
xdotool key space
wait \$run

# Typed faster than the program reads (as a paste is), 100 keys arrive whole.
printf '10 INPUT A\$\n20 PRINT LEN(A\$);" ";RIGHT\$(A\$,4)\n' > paste.bas
"$zrk" run paste.bas --no-sound --no-hold > paste.out &
run=\$!
timeout 10 xdotool search --sync --name '^paste.bas\$' > /dev/null
sleep 0.5
xdotool type --delay 0 "\$(printf 'abcdefghij%.0s' {1..10})"
xdotool key Return
wait \$run
name="100 keys typed at once arrive whole"; check grep -q "^       100 ghij\$" paste.out

# The host pointer is hidden over the window while the program shows its own.
"$zrk" run pointer.bas --no-sound --no-hold &
run=\$!
window=\$(timeout 10 xdotool search --sync --name '^pointer.bas\$' | head -1)
sleep 0.5
name="host pointer hidden while the program's shows"; check pointer_is "\$window" hidden
xdotool key h
sleep 0.3
name="host pointer back once the program hides its own"; check pointer_is "\$window" shown
xdotool key x
wait \$run

# An untrapped error: the title says so; stderr has the line; status 1.
"$zrk" run error.bas --no-sound > error.out 2> error.err &
run=\$!
name="title after an error"
check timeout 10 xdotool search --sync --name '^error.bas: ended with an error' > /dev/null
xdotool key space
wait \$run; status=\$?
name="error: status 1"; check test \$status = 1
name="error: stderr line"; check test "\$(cat error.err)" = "error.bas: Division by zero at line 20"
name="error: screen left on stdout"; check grep -q "Division by zero at line 20" error.out
exit \$((failures > 0))
SH
timeout 80 xvfb-run -a bash session.sh
