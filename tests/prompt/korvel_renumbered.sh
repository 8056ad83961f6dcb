#!/usr/bin/env bash
# KORVEL renumbered at the prompt (RENUMBER 1000,7) and SAVEd, bound again,
# runs every scripted KORVEL session with the same screen, picture and
# transcript as the original.
set -u
zrk=$1
listing=$2
rosters=$3
cases=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'RENUMBER 1000,7\nSAVE "RENUM"\n*BYE\n' > "$work/session"
(cd "$work" && timeout 60 "$zrk" edit "$listing" --display none --drive "$work" < session > /dev/null) || {
  echo "the session failed"; exit 1; }
"$zrk" list "$work/RENUM.ZRK" > "$work/renumbered.bas" || exit 1
failed=0
if [ "$(head -c 5 "$work/renumbered.bas")" != "1000 " ]; then echo "not renumbered from 1000"; failed=1; fi
if ! diff -u <("$zrk" list "$listing" | sed 's/^[0-9]*//') <(sed 's/^[0-9]*//' "$work/renumbered.bas") > /dev/null; then
  echo "renumbering changed more than the line numbers"; failed=1
fi
"$zrk" bind "$work/RENUM.ZRK" -o "$work/korvel" || exit 1
for keys in "$cases"/*.keys; do
  if ! bash "$cases/run_korvel_test.sh" "$work/korvel" "$rosters" "${keys%.keys}" > "$work/case.log"; then
    echo "renumbered KORVEL: $(basename "${keys%.keys}") differs"; cat "$work/case.log"; failed=1
  fi
done
exit $failed
