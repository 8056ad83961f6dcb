10 REM LOCAL, formals and recursion: names that did not exist when a
20 REM statement first ran, values restored level by level, and array
30 REM names swapped between recursive runs (-1: No such variable)
40 W%=50
100 FOR I%=1 TO W%:a=FNtt:NEXT:PROCl:b=FNtt:tt=3:PRINT "made by LOCAL ";a;" ";b;" ";FNtt
110 FOR I%=1 TO W%:a=FNff:NEXT:PROCf(4):b=FNff:PRINT "made by a formal ";a;" ";b
120 v=FNmk+zz:PRINT "made during the statement ";v
130 H%=!&E2 AND &FFFF:DIM sa(5),sb(5):FOR I%=0 TO 5:sa(I%)=I%*I%:sb(I%)=I%:NEXT
140 FOR I%=1 TO W%:a=FNs(5):NEXT:?(H%+2)=ASC"b":?(H%+40)=ASC"a"
150 PRINT "recursion ";a;" ";FNs(5);" ";t
160 s$="keep":FOR I%=1 TO W%:o$="":PROCr(3):NEXT:a$=o$:o$=""
170 PROCr(5):PRINT "local strings ";a$;" ";o$;" ";s$
175 FOR I%=1 TO W%:a=FNqa:NEXT:DIM qa(3):b=FNqa:qa(1)=4:PRINT "array made later ";a;" ";b;" ";FNqa
180 END
1000 DEF FNtt:ON ERROR LOCAL =-1
1010 =tt
1020 DEF PROCl:LOCAL tt:tt=2:ENDPROC
1030 DEF FNff:ON ERROR LOCAL =-1
1040 =ff
1050 DEF PROCf(ff):ENDPROC
1060 DEF FNmk:zz=5:=1
1070 DEF FNs(n%):LOCAL t:t=sa(n%):IF n%=0 THEN =t
1080 =FNs(n%-1)+t*n%
1090 DEF PROCr(n%):LOCAL s$:s$=STRING$(n%,"x")
1100 IF n%>0 THEN PROCr(n%-1)
1110 o$=o$+STR$(LEN(s$)):ENDPROC
1120 DEF FNqa:ON ERROR LOCAL =-1
1130 =qa(1)
