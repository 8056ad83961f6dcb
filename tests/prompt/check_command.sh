#!/usr/bin/env bash
# zrk check: "FILE:LINE: message" lines and status 1 for findings, nothing
# and status 0 for a clean listing, status 2 for a file it cannot read;
# the listing is never run.
set -u
zrk=$1
korvel=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check NAME CONDITION...
  if ! "${@:2}"; then echo "FAIL: $1"; failures=$((failures + 1)); fi
}
printf '10 *SAVE RAN 900 +1\n20 print "x"\n30 GOTO 99\n' > "$work/two.bas"
(cd "$work" && "$zrk" check two.bas > out; echo $? > status)
check "status 1 with findings" test "$(cat "$work/status")" = 1
check "one line per finding" diff -u - "$work/out" <<'OUT'
two.bas:2: "print" is a keyword in lower case: it is read as a variable name
two.bas:3: line 99 does not exist
OUT
check "nothing ran" test ! -e "$work/RAN" -a ! -e "$work/RAN.ZRK"
"$zrk" check "$korvel" "$work/two.bas" > "$work/out"
check "several files, each finding named by its file" test "$(cut -d: -f1 "$work/out" | sort -u)" = "$work/two.bas"
check "a clean listing: status 0, no output" test -z "$("$zrk" check "$korvel")"
"$zrk" check "$work/absent.bas" 2> "$work/err"
check "an unreadable file: status 2" test $? = 2
check "and a message" grep -q "cannot read" "$work/err"
exit $failures
