10 REM Decoded PRINT: numbers in fields and in hex, strings, ; , and ' items,
20 REM COUNT after them, @% changed between runs, and an error after output
30 A$="ab":X=1.25
40 FOR I%=1 TO 4
50 PRINT I%;" ";I%*X,A$+STR$(I%),~I%*255;"|";~I%,-I%
60 PRINT "count ";COUNT;:PRINT " then ";COUNT
70 PRINT 'I%;'"x";:PRINT
80 IF I%=2 THEN @%=&20209
90 PRINT I%/3,I%*1E6,-I%/7;:PRINT
100 NEXT
110 @%=&90A
120 ON ERROR PRINT:PRINT "error ";ERR;" at line ";ERL:END
130 FOR I%=3 TO 0 STEP -1:PRINT I%;" ";12 DIV I%;" ";:NEXT
