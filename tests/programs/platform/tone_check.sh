#!/usr/bin/env bash
# Plays SOUND 1,-15,88,20 through the window backend's audio (SDL's dummy
# video and disk audio drivers, so no display or sound card is needed) and
# checks the recorded square wave: 440 Hz for 20 ticks (about 1.1 s).
set -eu
zrk=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '10 SOUND 1,-15,88,20\n20 T=TIME:REPEAT UNTIL TIME-T>150\n' > "$work/tone.bas"
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk \
   SDL_DISKAUDIOFILE="$work/tone.raw" timeout 30 "$zrk" run tone.bas --display window --no-hold --drive "$work" \
   < /dev/null > /dev/null 2>&1)
python3 - "$work/tone.raw" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
s = struct.unpack('<%dh' % (len(data) // 2), data)
on = [i for i, v in enumerate(s) if v != 0]
if not on:
    sys.exit('no tone recorded')
seg = s[on[0]:on[-1] + 1]
rate = 44100
seconds = len(seg) / rate
edges = sum(1 for i in range(1, len(seg)) if seg[i - 1] < 0 < seg[i])
hz = edges / seconds
print('tone: %.1f Hz for %.3f s' % (hz, seconds))
if abs(hz - 440) > 4.4:
    sys.exit('frequency %.1f Hz, not 440' % hz)
if not 0.95 <= seconds <= 1.25:
    sys.exit('duration %.3f s, not 20 ticks' % seconds)
PY
