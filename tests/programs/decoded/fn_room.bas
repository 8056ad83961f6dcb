10 REM A FN whose body takes the heap up to the stack: the factors after
20 REM the call meet no room while their operands wait on the stack
30 b%=0:R%=0
40 R%=R%+1:X%=2+FNg(R%)*(3+(4+5)):PRINT X%:IF R%<4 GOTO 40
50 END
100 DEF FNg(k%)
110 IF k%=3 THEN N%=HIMEM-533-(!&E2 AND &FFFF)-1:DIM b% N%
120 =k%
