10 A$="unchanged":I%=99:B$="ab"
20 PROCreverse("stressed")
30 PRINT R$
40 PROCreverse("ZRK")
50 PRINT R$
60 PRINT A$;" ";I%
70 PROClonger
80 PRINT B$;" ";LEN B$
90 a=1:b=2:PROCswap(b,a):PRINT;a;" ";b
100 PROCtruncate(7.9)
105 PROCtwice
110 END
200 DEF PROCreverse(A$)
210 LOCAL I%
220 R$=""
230 FOR I%=LEN A$ TO 1 STEP -1
240 R$=R$+MID$(A$,I%,1)
250 NEXT
260 ENDPROC
300 DEF PROClonger
310 LOCAL B$
320 B$="a much longer text":PRINT B$
330 ENDPROC
400 DEF PROCswap(a,b)
410 PRINT;a;" ";b
420 ENDPROC
500 DEF PROCtruncate(N%):PRINT;N%:ENDPROC
600 DEF PROCtwice:PRINT "first":ENDPROC
610 DEF PROCtwice:PRINT "second":ENDPROC
