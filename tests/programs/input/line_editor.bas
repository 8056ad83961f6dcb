10 REM INPUT lines through the line editor
20 INPUT "Name",A$:PRINT "[";A$;"]"
30 INPUT B$,C$:PRINT "[";B$;"][";C$;"]"
40 INPUT LINE D$:PRINT "[";D$;"]"
