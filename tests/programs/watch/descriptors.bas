10 REM Pokes into string descriptors: a string variable is read through
20 REM its descriptor as it is now, and stored by the capacity it now has
30 W%=50:DIM T% 20:$T%="elsewhere"
40 E%=!&E2 AND &FFFF:s$="hello"
50 PROCshow("start")
60 ?(E%+4)=2:PROCshow("length")
70 !(E%+4)=9+9*256+T%*65536:PROCshow("whole descriptor")
80 $T%="ELSEWHERE":PROCshow("text")
90 ?(E%+6)=(T%+4) AND 255:?(E%+7)=(T%+4) DIV 256:?(E%+4)=5:PROCshow("address")
100 $(E%+3)=CHR$0+CHR$3+CHR$9+CHR$(T% AND 255)+CHR$(T% DIV 256):PROCshow("by $")
200 F%=!&E2 AND &FFFF:DIM u$(2):u$(1)="one":u$(2)="two"
210 FOR I%=1 TO W%:a$=FNu$:NEXT
220 t%=F%!12:F%!12=F%!16:F%!16=t%:PRINT "array element ";a$;" ";FNu$
300 G%=!&E2 AND &FFFF:w$="abc":DIM Q% 10:x$="ab"
310 FOR I%=1 TO W%:PROCset:NEXT:?(G%+5)=9:x$="abcdefg":f%=!&E2 AND &FFFF:PROCset
320 PRINT "capacity ";w$;" ";?(G%+5);" ";(G%!6 AND &FFFF)-G%;" ";(!&E2 AND &FFFF)-f%
400 END
800 DEF PROCshow(l$):LOCAL i%,a$,a:FOR i%=1 TO W%:a$=FNs$:a=FNlen:NEXT:PRINT l$;" ";FNs$;" ";FNlen:ENDPROC
1000 DEF FNs$=s$
1010 DEF FNlen=LEN(s$)
1020 DEF FNu$=u$(1)
1030 DEF PROCset:w$=x$:ENDPROC
