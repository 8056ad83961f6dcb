10 REM Statements decoded in loops: TRACE switched on and off while they
20 REM run, then Escape in a tight loop
30 FOR R%=1 TO 2
40 FOR I%=1 TO 6
50 IF I%=3 THEN TRACE ON
60 S%=S%+I%:IF I%=4 THEN TRACE OFF
70 NEXT
80 PRINT S%
90 NEXT
100 ON ERROR PRINT "error ";ERR;" at line ";ERL;" ";C%>100:END
110 REPEAT C%=C%+1:UNTIL FALSE
