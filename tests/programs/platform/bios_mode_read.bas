10 REM Each MODE reaches its BIOS mode: INT 10h 0Fh reports mode and columns
20 DIM MC 10
30 MC?0=&B4:MC?1=&0F:MC?2=&CD:MC?3=&10:MC?4=&CB
40 DIM R%(18)
50 FOR M%=0 TO 18
60 IF M%<>17 THEN MODE M%:R%(M%)=USR(MC) AND &FFFF
70 NEXT
80 MODE 3
90 FOR M%=0 TO 18
100 IF M%<>17 THEN PRINT M%;": mode ";~R%(M%) AND 255;", ";R%(M%) DIV 256;" columns"
110 NEXT
