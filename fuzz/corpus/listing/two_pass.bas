10 REM Two passes over forward labels; labels stay variables afterwards
20 DIM code% 100
30 FOR pass%=0 TO 2 STEP 2
40 P%=code%
50 [OPT pass%
60 .sum MOV AX,0:MOV CX,BX  \ AX = 1 + 2 + ... + BX
70 JCXZ done
80 .again ADD AX,CX:LOOP again
90 .done MOV DX,0:RETF
100 .skip JMP over:DB 0:DW 0 ; never run
110 .over MOV AX,&1234:RETF
120 ]
130 NEXT
140 B%=10:PRINT USR(sum)
150 B%=0:PRINT USR(sum)
160 B%=100:PRINT USR(sum)
170 PRINT ~USR(skip)
180 PRINT done-sum;" ";over-skip;" ";P%-code%
190 REM A pass with errors off over labels already set is refused
200 ON ERROR PRINT "error ";ERR;" at ";ERL:GOTO 250
210 P%=code%
220 [OPT 0
230 .sum NOP
240 ]
250 ON ERROR OFF
260 REM With errors on the same labels are simply set again
270 P%=code%+1:[OPT 2:.sum:]
280 PRINT sum-code%
