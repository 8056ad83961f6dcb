10 PRINT "go"
20 CHAIN "BAD"
30 PRINT "not reached"
