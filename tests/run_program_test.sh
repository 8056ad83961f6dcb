#!/usr/bin/env bash
# Runs one program test: zrk run --display none on NAME.bas in a scratch
# drive folder and compares the transcript with NAME.out. Files the program
# leaves in the drive are compared with NAME.expect/ when that folder exists.
set -u
zrk=$1
program=$2
base=${program%.bas}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -d "$base.drive" ]; then cp -r "$base.drive/." "$work/"; fi
args=()
if [ -f "$base.args" ]; then read -r -a args < "$base.args"; fi
keys=()
if [ -f "$base.keys" ]; then keys=(--keys "$(cat "$base.keys")"); fi
actual="$work/.transcript"
(cd "$work" && timeout 60 "$zrk" run "$program" --display none --drive "$work" "${keys[@]}" "${args[@]}" < /dev/null > "$actual")
status=$?
if [ $status -ne 0 ]; then
  echo "zrk exited with status $status"; cat "$actual"; exit 1
fi
if ! diff -u "$base.out" "$actual"; then
  echo "transcript differs from $base.out"; exit 1
fi
if [ -d "$base.expect" ]; then
  for f in "$base.expect"/*; do
    name=$(basename "$f")
    if ! cmp "$f" "$work/$name"; then echo "drive file $name differs"; exit 1; fi
  done
fi
exit 0
