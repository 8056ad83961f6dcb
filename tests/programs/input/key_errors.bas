10 REM *KEY errors; a text that does not fit or lacks its quote keeps what was stored
20 ON ERROR PRINT "error ";ERR:GOTO 40
30 *KEY 24 X
40 ON ERROR PRINT "error ";ERR:GOTO 60
50 *KEY 280 wrapped
60 ON ERROR PRINT "error ";ERR:GOTO 80
70 *KEY 1 "abc
80 *KEY 5 "|m|1|""
90 ON ERROR PRINT "error ";ERR:GOTO 120
100 *KEY 7 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
110 *KEY 8 "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"
120 ON ERROR OFF
130 PRINT ?&401;" ";?&40A;" ";?&40B;" ";?&40D;" ";?(&40E+?&40D)
140 A$="":FOR I%=1 TO 3:A$=A$+CHR$GET:NEXT:PRINT A$;" ";GET
150 A$="":FOR I%=1 TO 3:A$=A$+CHR$GET:NEXT:PRINT A$
