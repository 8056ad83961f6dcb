#!/usr/bin/env bash
# Runs one program test: zrk run --display none on NAME.bas in a scratch
# drive folder and compares the transcript with NAME.out. Files the program
# leaves in the drive are compared with NAME.expect/ when that folder exists.
# NAME.status holds the exit status when it is not 0; a run that ends with
# an untrapped error (status 1) must also have told it on stderr, as the
# transcript's last line after the program's name.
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
expected_status=0
if [ -f "$base.status" ]; then expected_status=$(cat "$base.status"); fi
(cd "$work" && timeout 60 "$zrk" run "$program" --display none --drive "$work" "${keys[@]}" "${args[@]}" < /dev/null > "$actual" 2> "$work/.stderr")
status=$?
if [ $status -ne "$expected_status" ]; then
  echo "zrk exited with status $status, not $expected_status"; cat "$actual" "$work/.stderr"; exit 1
fi
if [ $status -eq 1 ]; then
  told="$program: $(grep -v '^$' "$actual" | tail -1)"
  if [ "$(cat "$work/.stderr")" != "$told" ]; then
    echo "stderr is not '$told':"; cat "$work/.stderr"; exit 1
  fi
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
