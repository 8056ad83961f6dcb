#!/usr/bin/env bash
# Runs the bound squad builder headless on one scripted case and compares
# what it left: NAME.screen (screen text at exit), NAME.png (screenshot) and
# NAME.out (transcript), whichever exist. The drive is a scratch copy of the
# shipped rosters, or of NAME.drive/ when the case brings its own.
set -u
korvel=$1
rosters=$2
case_base=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -d "$case_base.drive" ]; then cp -r "$case_base.drive/." "$work/"; else cp "$rosters"/*.FPL "$work/"; fi
keys=$(cat "$case_base.keys")
(cd "$work" && timeout 60 "$korvel" --display none --keys "$keys" \
   --screen-text "$work/.screen" --screenshot "$work/.png" < /dev/null > "$work/.out")
status=$?
if [ $status -ne 0 ]; then echo "korvel exited with status $status"; cat "$work/.out"; exit 1; fi
failed=0
if [ -f "$case_base.screen" ] && ! diff -u "$case_base.screen" "$work/.screen"; then
  echo "screen text differs from $case_base.screen"; failed=1
fi
if [ -f "$case_base.out" ] && ! diff -u "$case_base.out" "$work/.out"; then
  echo "transcript differs from $case_base.out"; failed=1
fi
if [ -f "$case_base.png" ] && ! cmp -s "$case_base.png" "$work/.png"; then
  echo "screenshot differs from $case_base.png (new one kept as /tmp/$(basename "$case_base").png)"
  cp "$work/.png" "/tmp/$(basename "$case_base").png"; failed=1
fi
exit $failed
