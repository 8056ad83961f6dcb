10 REM FN and PROC calls run often enough to be decoded: string and real
20 REM formals, a formal made LOCAL, errors inside a body, recursion until
30 REM there is no room, and a FN that rewrites the text of its caller;
35 REM every body is entered more often than it takes to decode it
40 n%=5:x=2.5:s$="out":t=7
50 FOR R%=1 TO 4:y=FNsum(R%,R%/3,LEFT$("abababab",2*R%)):PRINT y;" ";n%;" ";x;" ";s$:NEXT
60 FOR R%=1 TO 4:PROCboth(R%*1.5,"q"+CHR$(48+R%)):PRINT n%;" ";x;" ";s$;" ";t:NEXT
70 ON ERROR PRINT "error ";ERR;" at line ";ERL;": n%=";n%:GOTO 90
80 R%=0
90 R%=R%+1:IF R%<6 THEN y%=FNinv(R%-3):PRINT y%:GOTO 90
120 ON ERROR OFF
130 FOR R%=1 TO 5:y=FNtrap(R%-3):PRINT y;" ";n%:NEXT
140 U%=PAGE:REPEAT U%=U%+1:UNTIL ?U%=ASC"-" AND ?(U%-1)=ASC")" AND ?(U%+1)=ASC"1"
150 FOR R%=1 TO 4:X%=3*FNpoke(R%)-1:PRINT X%:NEXT
160 FOR R%=1 TO 3:y=FNmix(R%,R%*0.25,-R%):PRINT y;" ";n%;" ";x:NEXT
170 REM "No room" is never trapped: the run ends
180 ON ERROR PRINT "trapped":END
190 y=FNdeep(1)
200 DEF FNsum(n%,x,s$)=n%+x+LEN s$
300 DEF PROCboth(x,s$)
310 LOCAL x,t
320 PRINT "[";x;" ";s$;" ";t;"]";
330 x=9:s$=s$+"!":t=1
340 ENDPROC
400 DEF FNinv(n%)
410 =100 DIV n%
500 DEF FNdeep(n%)
510 D%=n%
520 =FNdeep(n%+1)+1
600 DEF FNtrap(n%)
610 LOCAL r
620 ON ERROR LOCAL =-1
630 r=10/n%
640 =r
700 DEF FNpoke(k%)
710 IF k%=3 THEN ?U%=ASC"+"
720 =k%
800 DEF FNmix(n%,x,y%)
810 LOCAL n%
820 n%=y%*2
830 =n%+x
