10 REM *LOAD over the program and the variables, and CHAIN into changed
20 REM copies of this program: the statements at the same places run anew
30 IF Z%=1 THEN 300
40 IF Z%=2 THEN 400
50 W%=50:v=0:DIM B% 255
60 E%=!&E2 AND &FFFF:abc=1:abq=2:?(E%+13)=ASC"c"
100 PROCw(1000):L%=FNline(1000):N%=?L%:FOR I%=0 TO N%-1:B%?I%=L%?I%:NEXT
110 B%?(FNat(1000,ASC"7")-L%)=ASC"9":PROCsave("PATCH",B%,N%)
120 OSCLI "LOAD PATCH "+STR$~L%:PROCr("*LOAD over a line")
130 PROCw(1010):?B%=ASC"z":PROCsave("NAME",B%,1):OSCLI "LOAD NAME "+STR$~(E%+3)
140 PROCr("*LOAD over a name")
200 PROCg:PRINT "before CHAIN ";v:PROCcopy(1020,ASC"7",ASC"9"):PROCsave("STAGE2",C%,N%)
210 Z%=1:CHAIN "STAGE2"
300 PROCg:PRINT "after CHAIN ";v:PROCcopy(1000,ASC"9",ASC"5")
310 PROCnum(1000,1020):PROCnum(1010,1025):PROCnum(1020,1030)
320 PROCsave("OTHER",C%,N%):Z%=2:CHAIN "OTHER"
400 PROCg:PRINT "after CHAIN to renumbered lines ";v:END
800 DEF PROCw(n%):LOCAL i%:FOR i%=1 TO W%:GOSUB (n%):NEXT:a=v:k%=n%:ENDPROC
810 DEF PROCr(l$):GOSUB (k%):PRINT l$;" ";a;" ";v:ENDPROC
820 DEF PROCg:LOCAL i%:FOR i%=1 TO W%:GOSUB 1020:NEXT:ENDPROC
830 DEF PROCsave(f$,a%,n%):OSCLI "SAVE "+f$+" "+STR$~a%+" +"+STR$~n%:ENDPROC
840 DEF PROCcopy(n%,o%,c%):LOCAL i%:N%=TOP-PAGE:DIM C% N%
850 FOR i%=0 TO N%-1:C%?i%=?(PAGE+i%):NEXT:C%?(FNat(n%,o%)-PAGE)=c%:ENDPROC
860 DEF PROCnum(o%,n%):LOCAL l%:l%=C%+FNline(o%)-PAGE
870 ?(l%+1)=n% AND 255:?(l%+2)=n% DIV 256:ENDPROC
1000 v=7:RETURN
1010 v=abc:RETURN
1020 v=7:RETURN
9000 DEF FNline(n%):LOCAL l%:l%=PAGE
9010 IF ?l%=0 THEN PRINT "no line ";n%:END
9020 IF (l%!1 AND &FFFF)<>n% THEN l%=l%+?l%:GOTO 9010
9030 =l%
9040 DEF FNat(n%,c%):LOCAL l%:l%=FNline(n%)+3
9050 IF ?l%=13 THEN PRINT "no ";c%;" in ";n%:END
9055 IF ?l%<>c% THEN l%=l%+1:GOTO 9050
9060 =l%
