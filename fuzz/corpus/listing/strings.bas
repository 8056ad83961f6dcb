10 S$="ABCDE"
20 PRINT LEFT$(S$,2);" ";RIGHT$(S$,2);" ";MID$(S$,2,2);" ";MID$(S$,4);"|";MID$(S$,6);"|";LEFT$(S$,256);"|"
30 PRINT ;INSTR("ABCABC","C");" ";INSTR("ABCABC","C",4);" ";INSTR("ABCABC","");" ";INSTR("ABC","ABCD")
40 PRINT STRING$(3,"AB");" ";LEN STRING$(127,"AB");" ";CHR$ 321;" ";ASC "";" ";ASC "A";" ";LEN ""
50 PRINT STR$ 255;" ";STR$~255;" ";VAL "  -12";" ";VAL "x";" ";STR$(1/3)
60 T$="":FOR I%=1 TO 5:T$=T$+CHR$(64+I%):NEXT:PRINT T$;" ";LEFT$(T$+T$,7)
70 PRINT ;"a"<"b";" ";"B"<"a";" ";"abc">"ab"
