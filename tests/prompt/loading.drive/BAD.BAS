10 PRINT "ok"
PRINT "no number"
