10 REM LOCAL run often enough to be decoded: values saved, zeroed and
20 REM restored; LOCAL outside a procedure; a LOCAL whose name is renamed
30 REM under it; a list too long to be decoded
40 t%=7:x=1.5:s$="out":K%=9:pa=100
50 FOR R%=1 TO 4:PROCp(R%):PRINT t%;" ";x;" ";s$;" ";K%:NEXT
60 FOR R%=1 TO 4:PRINT FNf(R%);" ";t%:NEXT
70 ON ERROR PRINT "error ";ERR;" at line ";ERL:GOTO 90
80 R%=0
90 R%=R%+1:IF R%<5 THEN LOCAL t%
100 ON ERROR OFF
110 FOR R%=1 TO 5:PROCq:IF R%=3 THEN PROCentry(&A4+2*(ASC"p"-ASC"a"),ASC"a"):E%?2=ASC"b"
120 NEXT
130 PRINT pa;" ";pb
140 FOR R%=1 TO 3:PROCmany:NEXT
150 PRINT a;" ";b;" ";c;" ";d;" ";e
160 END
200 DEF PROCp(n%)
210 LOCAL t% , x,s$,K%
220 PRINT t%;" ";x;" [";s$;"] ";K%
230 t%=n%:x=n%/4:s$=STRING$(n%,"a"):K%=n%*2
240 ENDPROC
300 DEF FNf(n%)
310 LOCAL t%
320 t%=n%*n%
330 =t%+1
400 DEF PROCq
410 LOCAL pa
420 pa=pa+R%*10:PRINT "pa ";pa
430 ENDPROC
500 DEF PROCmany
510 LOCAL a,b,c,d,e
520 a=R%:b=a+1:c=b+1:d=c+1:e=d+1:PRINT a+b+c+d+e
530 ENDPROC
1000 DEF PROCentry(h%,c%)
1010 E%=!h% AND &FFFF
1020 IF E%?2<>c% THEN E%=!E% AND &FFFF:GOTO 1020
1030 ENDPROC
