10 A$="FNsel(3,""x"")"
20 PRINT EVAL(A$)
30 PRINT EVAL("FNsel(1,""y"")+1")
40 B$="PROCgo(2)":PRINT EVAL("FNrun(B$)")
100 DEF FNsel(N,T$):LOCAL I:FOR I=1 TO N:PRINT T$;:NEXT:PRINT:=N*2
110 DEF FNrun(C$)=EVAL("FNsel(2,C$)")
