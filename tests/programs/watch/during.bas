10 REM Writes made while a statement runs, by a FN, PROC or GOSUB it calls: the
20 REM rest of that statement (or line, after a RETURN) is read from the
25 REM text as it now is
30 S=0:P%=FNat(40,ASC"7")
40 FOR I%=1 TO 50:S=S+FNp(I%)+7:NEXT
50 PRINT "later constant ";S
60 S=0:P%=FNat(70,ASC"*")
70 FOR I%=1 TO 50:S=S+FNq(I%)*3:NEXT
80 PRINT "later operator ";S
90 S=0:P%=FNat(100,ASC"7")
100 FOR I%=1 TO 50:PROCp(I%):S=S+7:NEXT
110 PRINT "later statement ";S
120 X$="":P%=FNat(130,ASC"a")
130 FOR I%=1 TO 50:X$=X$+FNs(I%)+"a":NEXT
140 PRINT "later literal ";X$
150 R%=FNat(500,ASC"2"):FOR I%=1 TO 50:a=FNr(3,0):NEXT
160 PRINT "pending operands ";a;" ";FNr(3,1);" ";FNr(3,0)
170 wa=1:wb=100:E%=!&D0 AND &FFFF:FOR I%=1 TO 50:a=FNw(3,0):NEXT
180 PRINT "pending names ";a;" ";FNw(3,1);" ";FNw(3,0)
182 S=0:P%=FNat(184,ASC"7")
184 FOR I%=1 TO 50:GOSUB 600:S=S+7:NEXT
186 PRINT "after RETURN ";S
190 END
200 DEF FNp(i%):IF i%=26 THEN ?P%=ASC"9"
210 =0
220 DEF FNq(i%):IF i%=26 THEN ?P%=ASC"+"
230 =2
240 DEF PROCp(i%):IF i%=26 THEN ?P%=ASC"9"
250 ENDPROC
260 DEF FNs(i%):IF i%=26 THEN ?P%=ASC"b"
270 =""
500 DEF FNr(n%,z%):IF n% THEN =n%+FNr(n%-1,z%)*2
510 IF z% THEN ?R%=ASC"3"
520 =0
530 DEF FNw(n%,z%):IF n% THEN =FNw(n%-1,z%)+wa
540 IF z% THEN ?(E%+2)=ASC"b":?(E%+11)=ASC"a"
550 =0
600 IF I%=26 THEN ?P%=ASC"9"
610 RETURN
9000 DEF FNline(n%):LOCAL l%:l%=PAGE
9010 IF ?l%=0 THEN PRINT "no line ";n%:END
9020 IF (l%!1 AND &FFFF)<>n% THEN l%=l%+?l%:GOTO 9010
9030 =l%
9040 DEF FNat(n%,c%):LOCAL l%:l%=FNline(n%)+3
9050 IF ?l%=13 THEN PRINT "no ";c%;" in ";n%:END
9055 IF ?l%<>c% THEN l%=l%+1:GOTO 9050
9060 =l%
