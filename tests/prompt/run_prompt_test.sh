#!/usr/bin/env bash
# Runs one prompt session: zrk edit --display none in a scratch drive
# folder, typed from NAME.typed on stdin or from the key script NAME.keys,
# with NAME.bas loaded first when it exists, and compares the transcript
# with NAME.out. Files the session leaves are compared with NAME.expect/.
set -u
zrk=$1
base=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -d "$base.drive" ]; then cp -r "$base.drive/." "$work/"; fi
program=()
if [ -f "$base.bas" ]; then program=("$base.bas"); fi
input=/dev/null
keys=()
if [ -f "$base.keys" ]; then keys=(--keys "$(cat "$base.keys")"); else input="$base.typed"; fi
(cd "$work" && timeout 60 "$zrk" edit "${program[@]}" --display none --drive "$work" "${keys[@]}" \
   < "$input" > "$work/.transcript" 2> "$work/.stderr")
status=$?
if [ $status -ne 0 ]; then echo "zrk exited with status $status"; cat "$work/.transcript" "$work/.stderr"; exit 1; fi
if ! diff -u "$base.out" "$work/.transcript"; then echo "transcript differs from $base.out"; exit 1; fi
if [ -d "$base.expect" ]; then
  for f in "$base.expect"/*; do
    if ! cmp "$f" "$work/$(basename "$f")"; then echo "drive file $(basename "$f") differs"; exit 1; fi
  done
fi
exit 0
