10 REM GET, GET$, INKEY and INKEY$ on keys, function keys and Alt letters; GET( and ADVAL on the game port
20 *KEY 2 "AB"
30 PRINT GET;" ";GET
40 *KEY 2
50 PRINT GET;" ";GET;" ";GET$;GET$;GET$;ASC(GET$);" ";GET;" ";GET$
60 PRINT INKEY(0);" ";INKEY$(0)="";" ";INKEY(-65536)
70 T%=TIME:K%=INKEY(30):D%=TIME-T%
80 PRINT K%;" ";D%>=30;" ";D%<60
90 PRINT INKEY(500);" ";INKEY$(500)
100 *K.1 MO.3|M*EDIT|M
110 A$="":FOR I%=1 TO 11:A$=A$+STR$(GET)+" ":NEXT:PRINT A$
120 *KEY 3 |!A|!|M||m|"q
130 A$="":FOR I%=1 TO 6:A$=A$+STR$(GET)+" ":NEXT:PRINT A$
135 PRINT GET(&201);" ";GET (&200+1);" ";ADVAL(0);" ";ADVAL(1);" ";ADVAL(4)
140 PRINT GET
