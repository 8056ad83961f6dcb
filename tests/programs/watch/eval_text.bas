10 REM EVAL text lies on the control stack, where nothing is watched: the
20 REM same place holds new text each time (each loop changes its text on
30 REM the last pass, so every EVAL runs at the same stack depth)
40 W%=50:p=1:q=2:a=0:b=0
50 e$="1+2":FOR I%=1 TO W%:IF I%=W% THEN e$="3*4"
60 a=b:b=EVAL(e$):NEXT:PRINT "expression ";a;" ";b
70 e$="p":FOR I%=1 TO W%:IF I%=W% THEN e$="q"
80 a=b:b=EVAL(e$):NEXT:PRINT "name ";a;" ";b
90 e$="FNa":FOR I%=1 TO W%:IF I%=W% THEN e$="FNb"
100 a=b:b=EVAL(e$):NEXT:PRINT "FN call ";a;" ";b
110 S=0:FOR I%=1 TO W%:S=S+EVAL(MID$("p+23*q",1+3*(I% AND 1),3)):NEXT:PRINT "alternating ";S
120 END
200 DEF FNa=1
210 DEF FNb=2
