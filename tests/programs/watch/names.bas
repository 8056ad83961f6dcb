10 REM Pokes into variable names, list links and list heads: every name
20 REM must be found through the lists as they are now (-1: not found)
30 W%=50:E%=!&E2 AND &FFFF:abc=1:abd=2:abe=3:abf=4
40 PROCshow("start")
50 ?(E%+3)=ASC"z":PROCshow("abc renamed abz")
60 ?(E%+23)=ASC"c":PROCshow("abe renamed abc")
70 !&A4=E%+20 OR (!&A4 AND &FFFF0000):PROCshow("head to third")
80 ?(E%+20)=0:?(E%+21)=0:PROCshow("third link cut")
90 $&A4=CHR$(E% AND 255)+CHR$(E% DIV 256):?&A6=0:PROCshow("head to first")
100 !(E%+2)=ASC"b"+ASC"c"*256+?(E%+5)*&1000000:PROCshow("abz renamed abc")
110 !&A4=!&A4 AND &FFFF0000:PROCshow("head cleared")
120 abc=9:PROCshow("abc created")
130 !&A6=E% OR (!&A6 AND &FFFF0000):PROCwarm:PRINT "moved to list b ";FNbbc
200 DIM T% 5:$T%="HELLO":F%=!&E2 AND &FFFF:ac%=5+5*256+T%*65536
210 G%=!&E2 AND &FFFF:ab$="old"
220 FOR I%=1 TO W%:a$=FNab$:NEXT:?(G%+3)=ASC"!":b$=FNab$
230 ?(F%+2)=ASC"b":?(F%+3)=ASC"$":PRINT "string ";a$;" ";b$;" ";FNab$;" ";FNac
300 H%=!&E2 AND &FFFF:DIM mx(3),my(3):mx(1)=10:my(1)=20
310 FOR I%=1 TO W%:a=FNmx:NEXT:?(H%+2)=ASC"y":?(H%+30)=ASC"x"
320 PRINT "array ";a;" ";FNmx;" ";FNmy
400 FOR I%=1 TO W%:a=FNzz:NEXT:P%=1234:?&FE=?&FE AND &DF:b=FNzz:?&FE=?&FE OR &20
410 PRINT "undefined ";a;" ";b;" ";FNzz
420 END
800 DEF PROCwarm:LOCAL i%,t:FOR i%=1 TO W%:t=FNabc+FNabd+FNabe+FNabf+FNbbc:NEXT:ENDPROC
810 DEF PROCshow(l$):PROCwarm:PRINT l$;" ";FNabc;" ";FNabd;" ";FNabe;" ";FNabf:ENDPROC
1000 DEF FNabc:ON ERROR LOCAL =-1
1001 =abc
1010 DEF FNabd:ON ERROR LOCAL =-1
1011 =abd
1020 DEF FNabe:ON ERROR LOCAL =-1
1021 =abe
1030 DEF FNabf:ON ERROR LOCAL =-1
1031 =abf
1040 DEF FNbbc:ON ERROR LOCAL =-1
1041 =bbc
1050 DEF FNab$:ON ERROR LOCAL ="none"
1051 =ab$
1060 DEF FNac:ON ERROR LOCAL =-1
1061 =ac%
1070 DEF FNmx:ON ERROR LOCAL =-1
1071 =mx(1)
1080 DEF FNmy:ON ERROR LOCAL =-1
1081 =my(1)
1090 DEF FNzz:ON ERROR LOCAL =-1
1091 =zz
