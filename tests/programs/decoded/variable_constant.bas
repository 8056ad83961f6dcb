10 REM An integer variable with one operator and an integer constant, as a
20 REM whole condition, argument, limit or item: every operator, overflow
30 REM into a real, and an error raised with the left operand pending
40 A%=&7FFFFFF0:B%=-7:C%=0
50 FOR I%=1 TO 3
60 IF A%+16>0 THEN PRINT "above" ELSE PRINT "below"
70 IF B%<0 THEN PRINT "less";
80 IF B%*-1=7 THEN PRINT " seven"
90 PROCshow(A%+16*I%,B%*&40000000,B%-I%)
100 PRINT B% DIV 2;" ";B% MOD 3;" ";B% AND 5;" ";B% OR 8;" ";B% EOR 1;" ";A%*2;" ";B%<>I%;" ";B%>=-7;" ";B%<=-8
110 REPEAT C%=C%+1:UNTIL C%>=4*I%
120 FOR J%=1 TO B%+10:C%=C%+J%:NEXT
130 PRINT C%;" ";FNtwice(A%-&7FFFFFFF)
140 NEXT
150 ON ERROR PRINT "error ";ERR;" at line ";ERL;" ";E%:E%=E%+1:IF E%<3 THEN GOTO 170 ELSE END
160 E%=0
170 IF B% MOD 0 THEN PRINT "not here"
180 END
190 DEF PROCshow(x,y,z%)
200 PRINT x;" ";y;" ";z%
210 ENDPROC
220 DEF FNtwice(n%)=n%*2
