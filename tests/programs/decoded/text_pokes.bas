10 REM Statements run often enough to be decoded, then the text they were
20 REM read from changes: by ?, !, $, machine code, *LOAD and a FN
30 PROCfind(500):T%=L%
40 OSCLI "SAVE ORIG "+STR$~PAGE+" "+STR$~TOP
50 DIM code% 8
60 code%?0=&C6:code%?1=&06:code%?2=(T%+9) AND 255:code%?3=(T%+9) DIV 256:code%?4=ASC"5":code%?5=&CB
70 FOR R%=1 TO 7
80 S%=1
90 FOR I%=1 TO 5:GOSUB 500:NEXT
100 PRINT "pass ";R%;": ";S%;" ";$(T%+3)
110 IF R%=1 THEN ?(T%+9)=ASC"2"
120 IF R%=2 THEN $(T%+3)="S%=S%+3"
130 IF R%=3 THEN !(T%+6)=&322A2553
140 IF R%=4 THEN ?(T%+8)=ASC"+":CALL code%
150 IF R%=5 THEN OSCLI "LOAD ORIG "+STR$~PAGE
160 NEXT
170 REM a FN that rewrites the statement calling it: the rest is read as it is now
180 PROCfind(190):PROCat(L%,ASC"+"):U%=L%+1
190 FOR R%=1 TO 4:X%=FNpoke(R%)+10:PRINT X%:NEXT
200 REM line numbers: GOTO finds the line that carries the number now
210 PROCfind(700):V%=L%:PROCfind(705):W%=L%
220 FOR R%=1 TO 4:GOSUB 700:IF R%=2 THEN V%?1=V%?1-1:W%?1=W%?1-5
230 NEXT
240 END
500 S%=S%+1
510 RETURN
600 DEF FNpoke(k%)
610 IF k%=3 THEN ?U%=ASC"7"
620 =k%
700 PRINT "line 700"
705 PRINT "line 705"
710 RETURN
1000 DEF PROCfind(n%)
1010 L%=PAGE
1020 IF (L%?1+256*L%?2)<>n% THEN L%=L%+?L%:GOTO 1020
1030 ENDPROC
1040 DEF PROCat(a%,c%)
1050 L%=a%
1060 IF ?L%<>c% THEN L%=L%+1:GOTO 1060
1070 ENDPROC
