#!/usr/bin/env bash
# A program typed at the prompt is the program zrk tokenize makes of the
# same listing (its SAVEd file is byte for byte the same), and RUN at the
# prompt prints what zrk run prints.
set -u
zrk=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/typed.bas" <<'BAS'
10 REM typed at the prompt
20 @%=&20309:DIM A(3),N$(2)
30 FOR I=0 TO 3:A(I)=I*1.5:NEXT
40 PRINT A(1);A(2),-A(3)'TAB(4);"tab";SPC3;"spc"
50 N$(1)="left":N$(2)=STRING$(3,"ab"):PRINT LEFT$(N$(1),2);MID$(N$(2),2,3);LEN N$(2)
60 RESTORE 150:READ X,Y$:PRINT X;Y$:IF X>1 THEN 80 ELSE 70
70 PRINT "not here"
80 ON 2 GOSUB 170,180:PRINT FNtwice(21);" ";INSTR("abcabc","ca")
90 PROCcount(3):PRINT ~255;" ";&FF;" ";EVAL("2^10")
100 ON ERROR PRINT "trapped ";ERR;" at ";ERL:GOTO 130
110 PRINT 1/0
120 PRINT "not here either"
130 X%=0:REPEAT X%=X%+1:UNTIL X%>=4:PRINT X%;" ";VAL"1E3";" ";STR$(PI)
140 END
150 DATA 7,seven
160 DATA 8
170 RETURN
180 PRINT "second":RETURN
190 DEF FNtwice(N)=N*2
200 DEF PROCcount(N):LOCAL I:FOR I=1 TO N:PRINT I;:NEXT:PRINT:ENDPROC
BAS
{ cat "$work/typed.bas"; printf 'SAVE "TYPED"\nRUN\n*BYE\n'; } > "$work/session"
(cd "$work" && timeout 60 "$zrk" edit --display none --drive "$work" < session > prompt.out) || {
  echo "the session failed"; exit 1; }
"$zrk" tokenize "$work/typed.bas" -o "$work/tokenized.zrk"
failed=0
if ! cmp "$work/TYPED.ZRK" "$work/tokenized.zrk"; then echo "SAVEd program differs from zrk tokenize's"; failed=1; fi
(cd "$work" && timeout 60 "$zrk" run typed.bas --display none --drive "$work" < /dev/null > run.out)
sed -n '/^>RUN$/,/^>\*BYE$/p' "$work/prompt.out" | sed '1d;$d' > "$work/prompt_run.out"
if ! diff -u <(sed '$a\' "$work/run.out") "$work/prompt_run.out"; then
  echo "RUN at the prompt printed otherwise than zrk run"; failed=1
fi
if [ "$(wc -l < "$work/prompt_run.out")" -lt 8 ]; then echo "the run printed too little"; cat "$work/prompt.out"; failed=1; fi
exit $failed
