10 REM Each case writes the constant of a warmed line by another kind of
20 REM store: READ, INPUT, INPUT LINE, INPUT#, a string variable whose
30 REM text lies in the line, a FOR control variable, v?f and DB
40 W%=50:v=0
100 PROCw(1000):Q%=FNat(1000,ASC"7"):RESTORE 2000:READ ?Q%:PROCr("READ")
110 PROCw(1010):Q%=FNat(1010,ASC"7"):INPUT ?Q%:PROCr("INPUT")
120 PROCw(1020):Q%=FNat(1020,ASC"7"):INPUT LINE $Q%:PROCr("INPUT LINE")
130 PROCw(1030):c%=OPENOUT "NUM":PRINT#c%,57:CLOSE#c%:Q%=FNat(1030,ASC"7")
140 c%=OPENIN "NUM":INPUT#c%,?Q%:CLOSE#c%:PROCr("INPUT#")
150 PROCw(1040):E%=!&E2 AND &FFFF:s$="x":!(E%+4)=1+256+FNat(1040,ASC"7")*65536
160 s$="9":PROCr("string variable")
170 PROCw(1050):Q%=FNat(1050,ASC"7"):s=0:FOR ?Q%=ASC"7" TO ASC"9":GOSUB 1050:s=s+v:NEXT
180 PRINT "FOR control variable ";a;" ";s
190 PROCw(1060):Q%=FNat(1060,ASC"7"):Q%?0=57:PROCr("v?f")
200 PROCw(1070):P%=FNat(1070,ASC"7"):[OPT 0:DB 57:]:PROCr("DB")
210 END
800 DEF PROCw(n%):LOCAL i%:FOR i%=1 TO W%:GOSUB (n%):NEXT:a=v:k%=n%:ENDPROC
810 DEF PROCr(l$):GOSUB (k%):PRINT l$;" ";a;" ";v:ENDPROC
1000 v=7:RETURN
1010 v=7:RETURN
1020 v=7
1021 RETURN
1030 v=7:RETURN
1040 v=7:RETURN
1050 v=7:RETURN
1060 v=7:RETURN
1070 v=7:RETURN
2000 DATA 57
9000 DEF FNline(n%):LOCAL l%:l%=PAGE
9010 IF ?l%=0 THEN PRINT "no line ";n%:END
9020 IF (l%!1 AND &FFFF)<>n% THEN l%=l%+?l%:GOTO 9010
9030 =l%
9040 DEF FNat(n%,c%):LOCAL l%:l%=FNline(n%)+3
9050 IF ?l%=13 THEN PRINT "no ";c%;" in ";n%:END
9055 IF ?l%<>c% THEN l%=l%+1:GOTO 9050
9060 =l%
