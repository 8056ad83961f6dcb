10 REM Pokes into program text. Each case warms its line, changes one part
20 REM of it and runs it again: the second value must follow the new text.
30 W%=50:p=1:q=100:r%=5:r=6.5:A%=3:B%=4:s$="S":t$="T":e$=":"+CHR$&F8:v=0:v$=""
40 DIM M% 3:!M%=&01020304:DIM m(3):m(2)=20:m(3)=30
50 PRINT "token check ";!FNat(1250,&8D)=FNenc(1300)
100 PROCw(1000):?FNat(1000,ASC"7")=ASC"9":PROCr("constant")
101 PROCw(1010):?FNat(1010,ASC"1")=ASC"2":PROCr("real")
102 PROCw(1020):?FNat(1020,ASC"F")=ASC"E":PROCr("hex")
103 PROCw(1030):?FNat(1030,ASC"*")=ASC"+":PROCr("times to plus")
104 PROCw(1040):?FNat(1040,ASC"+")=ASC"*":PROCr("plus to times")
105 PROCw(1050):?FNat(1050,&80)=&84:PROCr("AND to OR")
106 PROCw(1060):?FNat(1060,&81)=&83:PROCr("DIV to MOD")
107 PROCw(1070):?FNat(1070,ASC"^")=ASC"*":PROCr("power to times")
108 PROCw(1080):?FNat(1080,ASC"<")=ASC">":PROCr("less to greater")
109 PROCw(1090):?FNat(1090,&B4)=&94:PROCr("SGN to ABS")
110 PROCw(1100):?FNat(1100,&B9)=&A3:PROCr("TRUE to FALSE")
111 PROCw(1110):?FNat(1110,ASC"2")=ASC"3":PROCr("exponent")
112 PROCw(1120):?FNat(1120,ASC"2")=ASC" ":PROCr("digit to space")
113 PROCw(1130):?FNat(1130,ASC"p")=ASC"q":PROCr("variable")
114 PROCw(1140):?FNat(1140,ASC"A")=ASC"B":PROCr("resident")
115 PROCw(1150):?FNat(1150,ASC"%")=ASC" ":PROCr("suffix")
116 PROCw(1160):?FNat(1160,ASC"2")=ASC"3":PROCr("subscript")
117 PROCw(1170):?FNat(1170,ASC"?")=ASC"!":PROCr("byte to word")
118 PROCw(1180):?FNat(1180,ASC"-")=ASC" ":PROCr("minus")
119 PROCw(1190):?FNat(1190,ASC"a")=ASC"b":PROCr("FN call site")
120 PROCw(1200):?FNat(1200,ASC"a")=ASC"b":PROCr("PROC call site")
121 PROCw(1210):?FNat(1210,ASC">")=ASC"<":PROCr("IF condition")
122 PROCw(1220):?FNat(1220,&8B)=ASC":":PROCr("ELSE to colon")
123 PROCw(1230):?FNat(1230,ASC":")=&8B:PROCr("colon to ELSE")
124 PROCw(1240):?FNat(1240,&F4)=ASC" ":PROCr("REM to space")
125 PROCw(1250):!FNat(1250,&8D)=FNenc(1310):PROCr("GOTO target")
126 PROCw(1260):?FNat(1260,&E5)=&E4:PROCr("GOTO to GOSUB")
127 PROCw(1270):!FNat(1270,&8D)=FNenc(1310):PROCr("ON GOTO target")
128 PROCw(1280):?(FNat(1280,&8D)+2)=FNenc(1310) DIV &10000 AND 255:PROCr("THEN target")
129 PROCw(1290):$FNat(1290,ASC"1")="54321"+e$:PROCr("whole text")
130 PROCw(1400):?FNat(1400,ASC"b")=ASC"x":PROCrs("literal")
131 PROCw(1410):?FNat(1410,&C0)=&C2:PROCrs("LEFT$ to RIGHT$")
132 PROCw(1420):?FNat(1420,ASC"5")=ASC"6":PROCrs("CHR$ argument")
133 PROCw(1430):?FNat(1430,ASC"s")=ASC"t":PROCrs("string variable")
134 PROCw(1440):?FNat(1440,ASC"3")=ASC"2":PROCrs("STRING$ count")
135 PROCw(1450):?FNat(1450,ASC"2")=ASC"3":PROCrs("MID$ start")
136 PROCw(1460):$FNat(1460,ASC"a")="xyz"""+e$:PROCrs("whole string")
200 END
800 DEF PROCw(n%):LOCAL i%:FOR i%=1 TO W%:GOSUB (n%):NEXT:a=v:a$=v$:k%=n%:ENDPROC
810 DEF PROCr(l$):GOSUB (k%):PRINT l$;" ";a;" ";v:ENDPROC
820 DEF PROCrs(l$):GOSUB (k%):PRINT l$;" ";a$;" ";v$:ENDPROC
1000 v=7:RETURN
1010 v=1.5*2:RETURN
1020 v=&1F:RETURN
1030 v=2+3*4:RETURN
1040 v=2+3*4:RETURN
1050 v=6 AND 3:RETURN
1060 v=7 DIV 2:RETURN
1070 v=2^3:RETURN
1080 v=(5<3):RETURN
1090 v=SGN(-2):RETURN
1100 v=TRUE:RETURN
1110 v=1E2:RETURN
1120 v=12:RETURN
1130 v=p:RETURN
1140 v=A%:RETURN
1150 v=r%:RETURN
1160 v=m(2):RETURN
1170 v=?M%:RETURN
1180 v=-5:RETURN
1190 v=FNa:RETURN
1200 PROCa:RETURN
1210 IF p>0 THEN v=1 ELSE v=2
1211 RETURN
1220 IF p THEN v=1 ELSE v=v+10
1221 RETURN
1230 IF p THEN v=1:v=v+10
1231 RETURN
1240 v=0:REM:v=5
1241 RETURN
1250 v=0:GOTO 1300
1260 v=0:GOTO 1300:v=v+5:RETURN
1270 v=0:ON p GOTO 1300,1310
1280 v=0:IF p THEN 1300
1281 RETURN
1290 v=12345:RETURN
1300 v=v+1:RETURN
1310 v=v+100:RETURN
1400 v$="ab"+"cd":RETURN
1410 v$=LEFT$("abc",2):RETURN
1420 v$=CHR$(65):RETURN
1430 v$=s$:RETURN
1440 v$=STRING$(3,"a"):RETURN
1450 v$=MID$("abcd",2,2):RETURN
1460 v$="abc":RETURN
1500 DEF FNa=1
1510 DEF FNb=2
1520 DEF PROCa:v=1:ENDPROC
1530 DEF PROCb:v=2:ENDPROC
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
