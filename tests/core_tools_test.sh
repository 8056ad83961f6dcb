#!/usr/bin/env bash
# The zrk command line: listing round trip, tokenized files, binding, and
# non-zero exits with a message for bad input.
set -u
zrk=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check NAME CONDITION...
  local name=$1; shift
  if ! "$@"; then echo "FAIL: $name"; failures=$((failures + 1)); fi
}
fails_with() {  # fails_with TEXT COMMAND...: non-zero exit, TEXT on stderr
  local text=$1; shift
  "$@" > "$work/out" 2> "$work/err" && return 1
  grep -qF -- "$text" "$work/err"
}

cat > "$work/p.bas" <<'BAS'
10 REM round trip
20 IF A%=0 THEN 40 ELSE PRINT "no"
40 T$=$&100:PRINT "bound ";T$
50 COLOR 1:P."x"
BAS
"$zrk" tokenize "$work/p.bas" -o "$work/p.zrk"
check "tokenize writes a program store" test "$(head -c 1 "$work/p.zrk" | od -An -tu1 | tr -d ' ')" = 16
"$zrk" list "$work/p.zrk" > "$work/listed"
check "list gives the listing back" diff -u <(sed 's/COLOR/COLOUR/; s/P\."x"/PRINT"x"/' "$work/p.bas") "$work/listed"
check "run a tokenized file" test "$("$zrk" run "$work/p.zrk" --display none -- hello world)" = "$(printf 'bound hello world\nx')"
check "options before the program" test "$("$zrk" run --display none "$work/p.zrk" -- hello world)" = "$(printf 'bound hello world\nx')"

"$zrk" bind "$work/p.bas" -o "$work/prog"
check "bound program runs with its tail" test "$("$work/prog" --display none /16 tail)" = "$(printf 'bound tail\nx')"
check "bound program names itself in its help" sh -c "'$work/prog' -h | grep -q '^usage: prog \[options\]'"
check "bound program names itself in its version" sh -c "'$work/prog' --version | grep -q '^prog (ZRK BASIC for Linux '"
"$work/prog" bind "$work/p.bas" -o "$work/again" --display none > "$work/out"
check "bound program takes other words as its tail" grep -q "bound bind" "$work/out"

printf '20 A=1\n10 B=2\n' > "$work/order.bas"
check "lines out of order" fails_with "order.bas: line 2: line 10 is out of order" "$zrk" run "$work/order.bas"
printf '10 PRINT "must not run"\nnonsense\n' > "$work/nonum.bas"
check "text without a line number, nothing runs" fails_with "line 2: text without a line number" "$zrk" run "$work/nonum.bas" --display none
check "nothing ran" test ! -s "$work/out"
check "missing file, with the reason" fails_with "cannot read $work/absent.bas: No such file or directory" "$zrk" run "$work/absent.bas"
check "a folder, with the reason" fails_with "cannot read $work: Is a directory" "$zrk" run "$work"
check "run - reads the program from stdin" test "$(printf '10 PRINT "piped"\n' | "$zrk" run - --display none)" = "piped"
check "run - names stdin in errors" fails_with "stdin: not a tokenized program; as a listing, line 2: text without" sh -c "printf '10 PRINT 1\\nnonsense\\n' | '$zrk' run - --display none"
check "an unknown key name is an error listing the names" fails_with "unknown key {Enter} in the key script; the names are {F1}" "$zrk" run "$work/p.bas" --keys 'a{Enter}'
check "-h and -V, before the program is read" sh -c "'$zrk' -h | grep -q 'zrk tokenize IN.bas \[-o OUT\]' && '$zrk' run absent.bas -V | grep -q '^zrk (ZRK BASIC for Linux) '"
cp "$work/p.bas" "$work/dflt.BAS"
"$zrk" tokenize "$work/dflt.BAS"
check "tokenize without -o writes IN.zrk" cmp "$work/dflt.zrk" "$work/p.zrk"
check "unknown option" fails_with "unknown option --colour" "$zrk" run "$work/p.bas" --colour
check "bad display" fails_with "--display must be" "$zrk" run "$work/p.bas" --display tv
check "missing drive folder" fails_with "no such folder" "$zrk" run "$work/p.bas" --display none --drive "$work/absent"
check "tail too long" fails_with "longer than 126" "$zrk" run "$work/p.bas" --display none -- "$(printf 'x%.0s' {1..127})"
printf '10 PRINT LEN$&100\n' > "$work/len.bas"
check "the longest tail" test "$("$zrk" run "$work/len.bas" --display none -- "$(printf 'x%.0s' {1..126})")" = "       126"
# A malformed store is the run-time's to judge: "Bad program" on the screen and,
# with the file's name, on stderr, exit 1, before any statement runs (line 10
# is well formed; 20 lacks its CR, or runs past the file).
printf '\x07\x0a\x00\xf1 1\r\x07\x14\x00\xf1 2X\x00\xff\xff' > "$work/bad.zrk"
printf '\x07\x0a\x00\xf1 1\r\x09\x14\x00\xf1 2' > "$work/short.zrk"
printf '\x30\x0a\x00 \r' > "$work/digit.zrk"  # first length byte 48, a digit
for f in bad short digit; do
  check "$f.zrk: Bad program" test "$("$zrk" run "$work/$f.zrk" --display none 2> "$work/err"; echo "rc=$?")" = "$(printf 'Bad program\nrc=1')"
  check "$f.zrk: Bad program told" test "$(cat "$work/err")" = "$work/$f.zrk: Bad program"
done
check "list refuses a malformed store" fails_with "not a tokenized program" "$zrk" list "$work/bad.zrk"
check "unknown command" fails_with "unknown command" "$zrk" frobnicate
check "version" "$zrk" --version > /dev/null
exit $((failures > 0))
