10 REM FN calls inside decoded expressions: a call that pokes the operand
20 REM waiting above its frame (its value, or its exponent), one that moves its own return position, one
30 REM returning a string or a real where an integer was expected, in an
35 REM expression or in the "=" of another FN
40 H%=HIMEM
50 ON ERROR PRINT "error ";ERR;" at ";ERL;" ";:GOTO C%
60 R%=0:C%=70
70 R%=R%+1:X%=7+FNp(R%)*2-1:PRINT X%;" ";:IF R%<5 GOTO 70
80 PRINT:R%=0:C%=90
90 R%=R%+1:IF R%<6 THEN X%=FNq(R%)+1+2:PRINT X%;" ";:GOTO 90
100 PRINT:R%=0:C%=110
110 R%=R%+1:IF R%<6 THEN X%=(FNt(R%)+1)*2:PRINT X%;" ";:GOTO 110
120 PRINT:R%=0:C%=130
130 R%=R%+1:IF R%>5 THEN 140
135 IF FNt(R%)-2 THEN PRINT "t";:GOTO 130 ELSE PRINT "f";:GOTO 130
140 PRINT:R%=0:C%=150
150 R%=R%+1:IF R%<6 THEN A$=FNs$(R%)+"!"+FNs$(R%+1):PRINT A$;" ";:GOTO 150
160 PRINT:R%=0:C%=170
170 R%=R%+1:IF R%>5 THEN 190
180 IF FNw(R%) THEN PRINT "t";:GOTO 170 ELSE PRINT "f";:GOTO 170
190 PRINT:R%=0:C%=192
192 R%=R%+1:IF R%<6 THEN PRINT FNu(R%);" ";:GOTO 192
194 PRINT:R%=0:C%=196
196 R%=R%+1:IF R%<6 THEN X=7+FNr(R%):PRINT X;" ";:GOTO 196
198 PRINT
199 END
200 DEF FNp(k%)
210 IF k%=3 THEN !(H%-6)=100
220 =k%
300 DEF FNq(k%)
310 IF k%=3 THEN P%=(!(H%-2) AND &FFFF)+2:?(H%-2)=P% AND 255:?(H%-1)=P% DIV 256
320 =k%*10
400 DEF FNt(k%)
410 IF k%=3 THEN ="three"
420 IF k%=4 THEN =2.75
430 =k%
500 DEF FNs$(k%)=STRING$(k%,"ab")
600 REM the third call returns to the ELSE of its line
610 DEF FNw(k%)
620 IF k%<>3 THEN =1
630 P%=!(H%-2) AND &FFFF
640 REPEAT P%=P%+1:UNTIL ?P%=ASC"t" AND ?(P%+1)=34
650 P%=P%+2:?(H%-2)=P% AND 255:?(H%-1)=P% DIV 256
660 =1
700 DEF FNu(k%)=FNt(k%)*2+1
800 DEF FNr(k%)
810 IF k%=3 THEN ?(H%-2)=&83
820 =k%
