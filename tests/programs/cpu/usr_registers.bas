10 REM USR gives DX*65536+AX; AX, BX, CX, DX and the flags come from A%, B%, C%, D%, F%
20 DIM code% 20
30 FOR I%=0 TO 5: READ B%: code%?I%=B%: NEXT
40 DATA &01,&D8,&89,&CA,&CB,0
50 A%=5: B%=&10002: C%=&1234: D%=99
60 PRINT ~USR(code%)
70 A%=&FFFF: B%=1: C%=-1
80 PRINT USR(code%)
90 REM sbb ax,ax; cwd; retf: the carry flag from F%
100 FOR I%=0 TO 3: READ B%: code%?(I%+8)=B%: NEXT
110 DATA &19,&C0,&99,&CB
120 F%=1: PRINT USR(code%+8)
130 F%=0: PRINT USR(code%+8)
140 REM the entry points: X% and Y% give DL and DH
150 X%=&34: Y%=&12: A%=0: PRINT ~USR(&FF00)
