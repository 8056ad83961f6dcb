10 REM What a program sees of the statement loop from inside hot
20 REM statements: stmt_ptr at each statement and after a FN returns, and
30 REM the Escape countdown, which every statement, FN body statement and
35 REM line end moves on
40 L%=FNline(60)+3:DIM s%(40),t%(40),c%(40):S$=""
50 ?&312=20:FOR I%=1 TO 40
60 c%(I%)=FNc:s%(I%)=(!&F4 AND &FFFF)-L%:t%(I%)=FNz+(!&F4 AND &FFFF)-L%
70 NEXT
80 FOR I%=1 TO 12:S$=S$+" "+STR$(c%(I%)):NEXT
90 PRINT "countdown";S$
100 PRINT "statement ";s%(1);" ";s%(40);" ";FNat(60,ASC":")-L%
110 PRINT "after FN ";t%(1);" ";t%(40);" ";FNat(60,ASC"z")+1-L%
120 END
200 DEF FNc=?&312
210 DEF FNz=0
9000 DEF FNline(n%):LOCAL l%:l%=PAGE
9010 IF ?l%=0 THEN PRINT "no line ";n%:END
9020 IF (l%!1 AND &FFFF)<>n% THEN l%=l%+?l%:GOTO 9010
9030 =l%
9040 DEF FNat(n%,c%):LOCAL l%:l%=FNline(n%)+3
9050 IF ?l%=13 THEN PRINT "no ";c%;" in ";n%:END
9055 IF ?l%<>c% THEN l%=l%+1:GOTO 9050
9060 =l%
