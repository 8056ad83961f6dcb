10 REM *EXEC supplies GET and INPUT before the keyboard; INKEY reads the keyboard only
20 *EXEC KEYS.TXT
30 PRINT GET;" ";GET$;" ";INKEY(0)
40 PRINT GET;" ";?&31E<>0
50 INPUT A$:PRINT "[";A$;"]"
60 A$="":FOR I%=1 TO 5:A$=A$+CHR$GET:NEXT:PRINT A$;" ";?&31E
