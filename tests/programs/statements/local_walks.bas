10 REM LOCAL saves every item first, then sets each item to zero reading the list again
20 DIM M(3):M(0)=7:M(2)=5:I=2:a=1:s$="out"
30 PROCp
40 PRINT "after: ";I;" ";M(0);" ";M(2);" ";a;" ";s$
50 PRINT FNq(3)
60 END
100 DEF PROCp
110 LOCAL I,M(I),a,a,s$
120 PRINT "inside: ";I;" ";M(0);" ";M(2);" ";a;" [";s$;"]"
130 I=9:a=8:s$="in"
140 ENDPROC
200 DEF FNq(n):LOCAL n,t:=n+t+1
