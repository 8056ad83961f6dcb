10 PRINT ;EVAL("1+2*3");" ";EVAL("SQR 16");" ";EVAL("FNsq(3)+1");" ";EVAL "PI"
20 A$="LEFT$(""HELLO"",2)":PRINT EVAL(A$);EVAL "1 2"
30 PRINT EVAL("""A""+""B""");LEN EVAL("STRING$(3,""xy"")")
40 X=EVAL("FNsq(EVAL(""2""))"):PRINT ;X
50 ON ERROR PRINT "error ";ERR:END
60 PRINT EVAL("")
100 DEF FNsq(x)=x*x
