10 REM NEXT of loops whose frame and control variable change under them:
20 REM step, limit and variable poked into the frame, a real control
30 REM variable, a step that overflows, and the variable's name changed
40 ON ERROR PRINT "error ";ERR;" at line ";ERL:GOTO 200
50 H%=HIMEM:F%=H%-18
60 FOR I%=1 TO 40
70 IF I%=4 THEN F%!6=5
80 IF I%=14 THEN F%!12=17
90 PRINT I%;" ";
100 NEXT:PRINT
110 FOR R=1 TO 9 STEP 2:PRINT R;" ";:IF R=5 THEN R=5.5
120 NEXT:PRINT
130 FOR I%=1 TO 12:J%=100
140 IF I%=3 THEN A%=F%!2 AND &FFFF:?(F%+2)=(A%+4) AND 255:?(F%+3)=(A%+4) DIV 256
150 PRINT I%;" ";J%;" ";
160 NEXT:PRINT
170 FOR I%=&7FFFFFF0 TO &7FFFFFFF STEP 6:PRINT I%;" ";:NEXT:PRINT
200 ON ERROR PRINT "error ";ERR;" at line ";ERL:END
210 cnt%=0:PROCname(&A4+2*(ASC"c"-ASC"a"),ASC"n")
220 FOR cnt%=1 TO 6:PRINT cnt%;" ";:IF cnt%=3 THEN E%?2=ASC"k"
230 NEXT cnt%
240 END
1000 DEF PROCname(h%,c%)
1010 E%=!h% AND &FFFF
1020 IF E%?2<>c% THEN E%=!E% AND &FFFF:GOTO 1020
1030 ENDPROC
