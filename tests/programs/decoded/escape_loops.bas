10 REM Escape in tight decoded loops: a FOR ... NEXT, then GOSUB and RETURN
20 ON ERROR PRINT "error ";ERR;" at line ";ERL;" ";I%>100:GOTO 50
30 FOR I%=1 TO &7FFFFFFF:NEXT
40 END
50 ON ERROR PRINT "error ";ERR;" at line ";ERL;" ";C%>100:END
60 GOSUB 80:GOTO 60
70 END
80 C%=C%+1:RETURN
