10 REM Integer steps: overflow into reals from every operand form, integer,
20 REM real and element assignments, and errors in the middle of an expression
30 REM or in a target's subscripts before its value
40 DIM M%(3,2),R(3,2),N%(4)
50 A%=&7FFFFFF0:B%=8:S%=0:C%=0
60 FOR I%=0 TO 3:FOR J%=0 TO 2:M%(I%,J%)=I%*10+J%:R(I%,J%)=I%/4+J%:NEXT:NEXT
70 FOR I%=1 TO 3
80 X=A%+I%*8:Y=A%+B%*I%:Z=I%*&40000000:W=-&40000000*(I%+1):V=A%+M%(I%,2)*I%:U=(A%-I%)+16
90 PRINT X;" ";Y;" ";Z;" ";W;" ";V;" ";U
100 IF A%+I%*8>0 THEN PRINT "positive" ELSE PRINT "negative"
110 N%(I%)=I%*7 MOD 5+M%(I%,I%-1) DIV 2 EOR 3:R(I%,1)=R(I%,2)*M%(I%,1)-I%
120 PRINT N%(I%);" ";R(I%,1);" ";N%(I%)=I% OR 1;" ";NOT I%;" ";-M%(I%,0);" ";M%(I%,1)>=M%(I%-1,2)
130 P%=(A%+I%*8)/4:Q%=-(A%-I%*8-&7FFFFFF0):PRINT P%;" ";Q%
140 NEXT
150 ON ERROR PRINT "error ";ERR;" at line ";ERL:GOTO 170
160 E%=0
170 E%=E%+1:K%=0:IF E%>6 THEN END
180 K%=K%+1
190 IF E%=1 THEN S%=S%+M%(K%,1)*2+K%
200 IF E%=2 THEN C%=A%+K%*4
210 IF E%=3 THEN N%(K%)=100 DIV (3-K%)
220 IF E%=4 THEN M%(K%,0)=100 DIV (K%-4)
230 IF E%=5 THEN R(K%,1)=R(K%,2)+A%*K%
240 IF E%=6 THEN S%=S% MOD (K%-4)
250 PRINT E%;" ";K%;" ";S%;" ";C%:GOTO 180
