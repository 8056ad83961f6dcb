10 REM Escape read by GET stops the program at the next statement; *ESC OFF makes it a key
20 ON ERROR PRINT "error ";ERR:GOTO 60
30 K%=GET
40 PRINT "got ";K%
50 PRINT "not reached"
60 ON ERROR OFF
70 *ESC OFF
80 K%=GET:PRINT "got ";K%;" and ";GET$
90 *ESC ON
100 ON ERROR PRINT "error ";ERR:END
110 REPEAT UNTIL FALSE
