10 REM EVAL text lies on the control stack, where nothing is watched: the
20 REM same place holds new text each time
30 W%=50:p=1:q=2
40 e$="1+2":FOR I%=1 TO W%:a=EVAL(e$):NEXT:e$="3*4":PRINT "expression ";a;" ";EVAL(e$)
50 e$="p":FOR I%=1 TO W%:a=EVAL(e$):NEXT:e$="q":PRINT "name ";a;" ";EVAL(e$)
60 e$="FNa":FOR I%=1 TO W%:a=EVAL(e$):NEXT:e$="FNb":PRINT "FN call ";a;" ";EVAL(e$)
70 S=0:FOR I%=1 TO W%:S=S+EVAL(MID$("1+23*4",1+3*(I% AND 1),3)):NEXT:PRINT "alternating ";S
80 END
100 DEF FNa=1
110 DEF FNb=2
