10 REM Strings built by decoded statements: LEFT$, RIGHT$ and MID$ with
20 REM counts read each time round, counts whose FN changes the string and
30 REM the accumulator, the 255-byte limit, a string stored over a warmed line,
35 REM a FN that changes the left string of "+" or "=", a text outside the heap
40 W%=50:s$="ABCDE"
50 FOR i%=1 TO 9:READ p%,n%
60 l$=LEFT$(s$,n%):r$=RIGHT$(s$,n%):m$=MID$(s$,p%):k$=MID$(s$+"xy",p%,n%)
70 PRINT l$;"|";r$;"|";m$;"|";k$:NEXT
80 DATA 0,2,1,0,2,9,5,1,6,3,7,1,255,255,256,257,-1,-1
90 FOR i%=1 TO 3:s$="ABCDEFGH":t$=MID$(s$,FNp(3),FNn(2))+LEFT$(s$+"!",FNn(i%)):PRINT t$;" ";s$:NEXT
100 ON ERROR PRINT "error ";STR$ ERR;" at ";STR$ LEN a$;" ";RIGHT$(a$,3):GOTO 120
110 a$=STRING$(250,"x"):FOR i%=1 TO 9:a$=a$+CHR$(48+i%):NEXT
120 ON ERROR OFF:b$=LEFT$(a$,250)+"12345":PRINT STR$ LEN b$;" ";RIGHT$(b$,6)
130 FOR i%=1 TO W%:GOSUB 1000:NEXT:a=v:P%=PAGE:REPEAT P%=P%+1:UNTIL !P%=&3332313D
140 E%=!&E2 AND &FFFF:w$="":!(E%+4)=3*256+(P%+1)*65536:w$="1"+"29":GOSUB 1000
145 PRINT "stored over the line ";a;" ";v
150 FOR i%=1 TO 2:s$="ab":t$=s$+FNm$:PRINT t$;" ";s$:NEXT
160 E%=!&E2 AND &FFFF:q$="":!(E%+4)=5+5*256+&100*65536
170 FOR i%=1 TO 2:$&100="HELLO":k$=LEFT$(q$,LEN "xyz"):PRINT k$:NEXT
175 FOR i%=1 TO 2:s$="ab":PRINT ;s$=FNz$;" ";s$="zz";" ";s$<"zz":NEXT
180 END
900 DEF FNp(x%):s$="zz"+MID$("1234567",x%,2):=x%
910 DEF FNn(x%):s$=LEFT$(s$+"qq",1):=x%
920 DEF FNm$:s$="zz":="c"
930 DEF FNz$:s$="zz":="zz"
1000 v=123:RETURN
