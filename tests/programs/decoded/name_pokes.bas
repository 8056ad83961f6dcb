10 REM Decoded statements read variables through names looked up once; pokes
20 REM into the stored names, list links, list heads and string descriptors,
30 REM and a FN that returns the other type, change what they read
40 AB=1:AC=2:AD=3:s$="HELLO":H%=!&6C AND &FFFF
50 ON ERROR PRINT "error ";ERR;" at line ";ERL:GOTO 130
60 R%=0
70 R%=R%+1:IF R%>2 THEN ON R%-2 GOSUB 200,300,400,500,600
80 Y=AB*10+AD
90 z$=s$+"!"
100 q=FNt(R%)
110 PRINT R%;" ";Y;" ";z$;" ";q
130 IF R%<7 THEN 70
140 END
200 REM rename AB and AC into each other
210 PROCentry(&6C,ASC"B"):B%=E%:PROCentry(&6C,ASC"C"):W%=E%:E%?2=ASC"B":B%?2=ASC"C"
220 RETURN
300 REM the first entry's link skips the second: AB is gone
310 PROCentry(&6C,ASC"C"):C%=E%:PROCentry(&6C,ASC"D"):?C%=E% AND 255:C%?1=E% DIV 256
320 RETURN
400 REM the list head points at the last entry
410 !&6C=(!&6C AND &FFFF0000) OR E%
420 RETURN
500 REM the head back as it was, and s$ cut to two characters by its descriptor
510 !&6C=(!&6C AND &FFFF0000) OR H%:?C%=W% AND 255:C%?1=W% DIV 256
520 PROCentry(&A4+2*(ASC"s"-ASC"a"),ASC"$"):?(E%+4)=2
530 RETURN
600 T%=1
610 RETURN
1000 DEF PROCentry(h%,c%)
1010 E%=!h% AND &FFFF
1020 IF E%?2<>c% THEN E%=!E% AND &FFFF:GOTO 1020
1030 ENDPROC
1100 DEF FNt(k%)
1110 IF T%=1 THEN ="S"
1120 =k%
