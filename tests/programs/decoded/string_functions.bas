10 REM STR$, VAL, STRING$ and INSTR in decoded expressions
20 A$="THE CAT SAT ON THE MAT":@%=&90A
30 FOR I%=1 TO 4
40 S$=STR$(I%*1.5)+"/"+STR$~(I%*255)+"/"+STR$ -I%:V=VAL("12.5E"+STR$(I%))+VAL(" -"+STR$I%)
50 T$=STRING$(I%,"ab")+STRING$(I%-1,STR$(I%)):N%=INSTR(A$,"AT")+INSTR(A$,"AT",I%*4)*100+INSTR(A$,MID$("XTHE",I%))*10000
60 PRINT S$;" ";V;" ";T$;" ";N%;" ";INSTR(A$,"",I%);" ";INSTR("",A$);" ";VAL"";" ";LEN STRING$(0,"x")
70 NEXT
80 ON ERROR PRINT "error ";ERR;" at line ";ERL:END
90 FOR I%=2 TO 1 STEP -1:PRINT LEN(STRING$(I%*100,"xyz")):NEXT
