#!/usr/bin/env bash
# The display a run gets when none or a missing one is asked for, and the
# two screenshot shapes.
set -u
zrk=$1
source "$(dirname "$0")/checks.sh"
printf '10 PRINT "shown"\n' > "$work/p.bas"
dead=:987  # no X server there
run() {  # run ENV... -- ARGS...: stdout a pipe; status, out, err in $work
  local vars=()
  while [ "$1" != "--" ]; do vars+=("$1"); shift; done
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY "${vars[@]}" timeout 20 "$zrk" run "$work/p.bas" "$@" \
    < /dev/null > "$work/out" 2> "$work/err"
  echo $? > "$work/status"
}
is() { test "$(cat "$work/$1")" = "$2"; }

run DISPLAY=$dead --
check "no X server: the default falls back to none" is out "shown"
check "no X server: status 0" is status 0
check "no X server: stderr quiet" is err ""
run DISPLAY=$dead -- --display window
check "--display window, no X server: status 2" is status 2
check "--display window, no X server: says so" is err "zrk: cannot open a window: no window system answers at DISPLAY $dead"
check "--display window, no X server: nothing ran" is out ""
run --  --display window
check "--display window, no DISPLAY: says so" is err "zrk: cannot open a window: no display (DISPLAY is not set)"
run -- --display terminal
check "--display terminal, stdout a pipe: status 2" is status 2
check "--display terminal, stdout a pipe: says so" is err "zrk: --display terminal needs a terminal on stdout"

# --screenshot keeps the screen's pixels; --screenshot-4x3 the window's shape.
size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"; }
printf '10 MODE 16:GCOL 0,2:MOVE 0,0:PLOT 101,1279,699\n' > "$work/p.bas"
run -- --display none --screenshot "$work/native.png" --screenshot-4x3 "$work/shaped.png"
check "native screenshot" test "$(size "$work/native.png")" = 640x350
check "4:3 screenshot, default scale" test "$(size "$work/shaped.png")" = 1280x960
run -- --display none --scale 1 --screenshot-4x3 "$work/small.png"
check "4:3 screenshot at --scale 1" test "$(size "$work/small.png")" = 640x480
exit $((failures > 0))
