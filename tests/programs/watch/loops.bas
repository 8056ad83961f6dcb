10 REM Pokes made while a loop runs: the loop's later passes must follow
20 REM the new text of the lines it runs
30 DIM D% 3
40 S=0:P%=FNat(50,ASC"7")
50 FOR I%=1 TO 50:?(D%-(P%-D%)*(I%=26))=ASC"9":S=S+7:NEXT
60 PRINT "same line ";S
70 S=0:P%=FNat(90,ASC"1")
80 FOR I%=1 TO 50
90 S=S+1
100 IF I%=25 THEN ?P%=ASC"3"
110 NEXT:PRINT "next line ";S
120 P%=FNline(140)+3
130 FOR I%=1 TO 50
140 PRINT "x";
150 IF I%=25 THEN ?P%=&F4
160 NEXT:PRINT
170 T%=0:G%=FNat(190,&8D)
180 FOR I%=1 TO 50
190 GOTO 220
200 T%=T%+100:GOTO 230
210 T%=T%+10000
220 T%=T%+1
230 IF I%=25 THEN !G%=FNenc(200)
240 NEXT:PRINT "goto ";T%
250 T%=0:P%=FNat(270,ASC"5")
260 FOR J%=1 TO 20
270 FOR I%=1 TO 5:T%=T%+1:NEXT
280 IF J%=10 THEN ?P%=ASC"8"
290 NEXT:PRINT "limit ";T%
300 K%=0:P%=FNat(320,ASC"9")
310 REPEAT K%=K%+1:IF K%=40 THEN ?P%=ASC"7"
320 UNTIL K%>=90
330 PRINT "until ";K%
340 S=0:P%=FNat(370,ASC"2")
350 FOR I%=1 TO 50
360 RESTORE 370:READ d:S=S+d:IF I%=25 THEN ?P%=ASC"5"
370 DATA 2
380 NEXT:PRINT "data ";S
390 S=0:P%=FNat(410,&8D)
400 FOR I%=1 TO 50
410 GOSUB 440:IF I%=25 THEN !P%=FNenc(450)
430 NEXT:PRINT "gosub ";S:END
440 S=S+1:RETURN
450 S=S+100:RETURN
9000 DEF FNline(n%):LOCAL l%:l%=PAGE
9010 IF ?l%=0 THEN PRINT "no line ";n%:END
9020 IF (l%!1 AND &FFFF)<>n% THEN l%=l%+?l%:GOTO 9010
9030 =l%
9040 DEF FNat(n%,c%):LOCAL l%:l%=FNline(n%)+3
9050 IF ?l%=13 THEN PRINT "no ";c%;" in ";n%:END
9055 IF ?l%<>c% THEN l%=l%+1:GOTO 9050
9060 =l%
9070 DEF FNenc(n%):LOCAL l%,h%:l%=n% AND 255:h%=n% DIV 256
9080 =&8D+(((l% AND &C0) DIV 4 OR (h% AND &C0) DIV 16) EOR &54)*256+((l% AND &3F) OR &40)*&10000+((h% AND &3F) OR &40)*&1000000
