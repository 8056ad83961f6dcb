10 ON ERROR PRINT "trapped":END
20 PRINT "go"
30 A$=STRING$(252,"1"):X=EVAL(A$)
40 PRINT "not reached"
