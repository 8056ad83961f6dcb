10 REM Recursive calls with LOCAL until there is no room: the LOCAL of the
20 REM last call finds the stack full, as the statement read from its text does
30 DIM pad% 520
40 D%=0:PROCr
50 END
100 DEF PROCr
110 D%=D%+1:LOCAL a,b%,c
120 PROCr(D%)
130 ENDPROC
150 DEF PROCr(n%)
160 LOCAL a,b%,c
170 D%=D%+1:PROCr
180 ENDPROC
