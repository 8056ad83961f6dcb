10 REM Machine code that writes into the program text and the variable
20 REM lists, through CALL, USR, a routine in the write-character vector
25 REM and a DOS read that machine code asks for
30 W%=50:v=0:DIM code% 60,buf% 4,dummy% 1
40 old%=!&304
45 FOR pass%=0 TO 2 STEP 2:P%=code%
50 [OPT pass%
60 .poke MOV [BX],AL:RETF
70 .copy MOV SI,DX:MOV DI,BX:CLD:REP MOVSB:RETF
80 .wrch PUSH BX:MOV BX,[target]:MOV [BX],AL:POP BX:CALLF CS:[oldv]:RETF
90 .oldv DD old%
100 .target DD 0
105 .seg MOV AX,CS
106 RETF
107 .dos INT &21
108 RETF
110 ]:NEXT
120 E%=!&E2 AND &FFFF:abc=1:abq=2:abr=3:?(E%+13)=ASC"c":?(E%+23)=ASC"c"
200 PROCw(1000):A%=ASC"9":B%=FNat(1000,ASC"7"):CALL poke:PROCr("CALL into a constant")
210 PROCw(1010):!buf%=FNenc(1110):D%=buf%:B%=FNat(1010,&8D):C%=4:CALL copy:PROCr("CALL into a GOTO")
220 PROCw(1020):A%=ASC"z":B%=E%+3:CALL poke:PROCr("CALL into a name")
230 PROCw(1020):A%=E%+20:B%=&A4:CALL poke:A%=A% DIV 256:B%=&A5:CALL poke:PROCr("CALL into a list head")
240 A%=ASC"9":B%=dummy%:D%=0:PROCw(1030):B%=FNat(1030,ASC"7"):PROCr("USR before a constant")
250 PROCw(1040):!target=FNat(1040,ASC"7"):!&304=wrch+(USR(seg) AND &FFFF)*&10000:PRINT "3";:!&304=old%:PROCr(" printed into a constant")
260 c%=OPENOUT "NINE":BPUT#c%,ASC"9":CLOSE#c%:c%=OPENIN "NINE"
270 PROCw(1050):A%=&3F00:B%=c%:C%=1:D%=FNat(1050,ASC"7"):CALL dos:CLOSE#c%:PROCr("DOS read into a constant")
280 END
800 DEF PROCw(n%):LOCAL i%:FOR i%=1 TO W%:GOSUB (n%):NEXT:a=v:k%=n%:ENDPROC
810 DEF PROCr(l$):GOSUB (k%):PRINT l$;" ";a;" ";v:ENDPROC
1000 v=7:RETURN
1010 v=0:GOTO 1100
1020 v=abc:RETURN
1030 v=USR(poke)+7:RETURN
1040 v=7:RETURN
1050 v=7:RETURN
1100 v=1:RETURN
1110 v=2:RETURN
9000 DEF FNline(n%):LOCAL l%:l%=PAGE
9010 IF ?l%=0 THEN PRINT "no line ";n%:END
9020 IF (l%!1 AND &FFFF)<>n% THEN l%=l%+?l%:GOTO 9010
9030 =l%
9040 DEF FNat(n%,c%):LOCAL l%:l%=FNline(n%)+3
9050 IF ?l%=13 THEN PRINT "no ";c%;" in ";n%:END
9055 IF ?l%<>c% THEN l%=l%+1:GOTO 9050
9060 =l%
9070 DEF FNenc(n%):LOCAL l%,h%:l%=n% AND 255:h%=n% DIV 256
9080 =&8D+(((l% AND &C0) DIV 4 OR (h% AND &C0) DIV 16) EOR &54)*256+((l% AND &3F) OR &40)*&10000+((h% AND &3F) OR &40)*&1000000
