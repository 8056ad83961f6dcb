10 REM PROC and FN call sites after their definitions change: a name
20 REM defined late, a second definition, a poked definition pointer, a
30 REM renamed DEF line, a changed formal, a renamed list node, and the
35 REM heap cleared and refilled
40 W%=50:v=0:n%=0:x=100
100 FOR I%=1 TO W%:PROCcall:NEXT:?FNat(2000,ASC"x")=ASC"w":PROCcall
110 PRINT "late definition ";n%;" ";v
120 PROCw(1110):?FNat(2020,ASC"b")=ASC"a":GOSUB (k%):b=v:?&DA=0:?&DB=0:GOSUB (k%)
130 PRINT "second definition ";a;" ";b;" ";v
140 PROCw(1120):p%=FNnode(ASC"c"):q%=FNnode(ASC"d")
150 ?p%=?q%:?(p%+1)=?(q%+1):GOSUB (k%):PRINT "definition pointer ";a;" ";v
160 PROCw(1130):v=0:?FNat(2060,ASC"e")=ASC"f":GOSUB (k%):b=v
170 v=0:PROCf:PRINT "renamed definition ";a;" ";b;" ";v
180 PROCw(1140):?FNat(2070,ASC"x")=ASC"y":GOSUB (k%)
190 PRINT "formal ";a;" ";v;" ";x
195 v=0:n%=0:FOR I%=1 TO W%:PROCcallq:NEXT:?(FNnode(ASC"e")-2)=ASC"q":PROCcallq
197 PRINT "renamed node ";n%;" ";v
200 CLEAR:abc=1:xyz=2:v=0:PROCw(1150):A%=v
210 CLEAR:xyz=5:abc=7:GOSUB 1150:PRINT "clear ";A%;" ";v
220 LOMEM=TOP+300:abc=8:GOSUB 1150:PRINT "lomem ";v
230 END
1000 DEF PROCcall:ON ERROR LOCAL n%=n%+1:ENDPROC
1010 PROCnew:ENDPROC
1012 DEF PROCcallq:ON ERROR LOCAL n%=n%+1:ENDPROC
1014 PROCq:ENDPROC
1020 DEF FNnode(c%):LOCAL p%:p%=!&DA AND &FFFF
1025 IF p%=0 THEN =0
1030 IF ?(p%+2)<>c% OR ?(p%+3)<>0 THEN p%=!p% AND &FFFF:GOTO 1025
1040 =p%+4
1050 DEF FNabc=abc
1060 DEF PROCw(n%):LOCAL i%:FOR i%=1 TO W%:GOSUB (n%):NEXT:a=v:k%=n%:ENDPROC
1110 PROCa:RETURN
1120 PROCc:RETURN
1130 PROCe:RETURN
1140 v=FNg(5):RETURN
1150 v=FNabc:RETURN
2000 DEF PROCnex:v=5:ENDPROC
2010 DEF PROCa:v=1:ENDPROC
2020 DEF PROCb:v=2:ENDPROC
2030 DEF PROCc:v=3:ENDPROC
2040 DEF PROCd:v=4:ENDPROC
2060 DEF PROCe:v=6:ENDPROC
2070 DEF FNg(x)=x*2
9000 DEF FNline(n%):LOCAL l%:l%=PAGE
9010 IF ?l%=0 THEN PRINT "no line ";n%:END
9020 IF (l%!1 AND &FFFF)<>n% THEN l%=l%+?l%:GOTO 9010
9030 =l%
9040 DEF FNat(n%,c%):LOCAL l%:l%=FNline(n%)+3
9050 IF ?l%=13 THEN PRINT "no ";c%;" in ";n%:END
9055 IF ?l%<>c% THEN l%=l%+1:GOTO 9050
9060 =l%
