10 REM Counts and positions are taken modulo 256 (INSTR's start modulo 65536)
20 READ E$
30 IF E$="" END
40 PRINT E$;" = [";EVAL(E$);"]"
50 GOTO 20
60 DATA "LEFT$(""ABCDE"",9)","LEFT$(""ABCDE"",256)","LEFT$(""ABCDE"",-1)"
70 DATA "RIGHT$(""ABCDE"",0)","RIGHT$(""ABCDE"",258)","RIGHT$(""ABCDE"",-1)"
80 DATA "MID$(""ABCDE"",0,2)","MID$(""ABCDE"",5)","MID$(""ABCDE"",6)","MID$(""ABCDE"",2,0)"
90 DATA "MID$(""ABCDE"",2,9)","MID$(""ABCDE"",257)","MID$(""ABCDE"",258,257)"
100 DATA "INSTR(""ABCABC"",""BC"",3)","INSTR(""ABC"",""A"",0)","INSTR(""ABC"",""A"",4)"
110 DATA "INSTR(""ABC"",""C"",65539)","INSTR(""ABC"",""A"",-1)","INSTR(""AAB"",""AB"")"
120 DATA "STRING$(257,""AB"")","LEN STRING$(-1,""A"")","STRING$(256,""A"")","STRING$(9,"""")"
130 DATA "CHR$ 321","ASC CHR$ -1",""
