1 GOTO 10
2 DEF PROCt
3 v=7:ENDPROC
10 REM Poked line numbers: GOSUB, GOTO, RESTORE, ERL and TRACE find lines
20 REM by their numbers as they are now (-1: No such line)
30 W%=50:v=0:d=0
40 PROCshow("start")
50 PROCnum(510,505):PROCnum(810,805):PROCshow("second renumbered")
60 PROCnum(520,510):PROCnum(820,810):PROCshow("third takes its number")
70 PROCnum(505,510):PROCnum(805,810):PROCshow("two lines with one number")
80 PROCnum(500,515):PROCnum(800,815):PROCshow("first renumbered past them")
100 PROCerl(1):PROCnum(900,905):PROCerl(1)
110 PROCtrace:PROCnum(3,4):PROCtrace
120 END
300 DEF PROCnum(o%,n%):LOCAL l%:l%=PAGE
305 IF ?l%=0 THEN PRINT "no line ";o%:END
310 IF (l%!1 AND &FFFF)<>o% THEN l%=l%+?l%:GOTO 305
320 ?(l%+1)=n% AND 255:?(l%+2)=n% DIV 256:ENDPROC
330 DEF PROCshow(l$):PRINT l$;" ";FNgosub;" ";FNgoto;" ";FNrestore:ENDPROC
340 DEF FNgosub:LOCAL i%:ON ERROR LOCAL =-1
350 FOR i%=1 TO W%:GOSUB 510:NEXT:=v
360 DEF FNgoto:LOCAL i%:ON ERROR LOCAL =-1
370 FOR i%=1 TO W%:GOSUB 700:NEXT:=v
380 DEF FNrestore:LOCAL i%:ON ERROR LOCAL =-1
390 FOR i%=1 TO W%:RESTORE 810:READ d:NEXT:=d
400 DEF PROCerl(z):LOCAL i%
410 ON ERROR LOCAL PRINT "erl ";ERL:ENDPROC
420 FOR i%=1 TO W%:PROCd:NEXT:z=0:PROCd:PRINT "no error":ENDPROC
430 DEF PROCtrace:LOCAL i%:FOR i%=1 TO W%:PROCt:NEXT
440 TRACE 5:PROCt:TRACE OFF:PRINT "traced":ENDPROC
500 v=1:RETURN
510 v=2:RETURN
520 v=3:RETURN
700 GOTO 510
800 DATA 1
810 DATA 2
820 DATA 3
900 DEF PROCd:x=1/z:ENDPROC
