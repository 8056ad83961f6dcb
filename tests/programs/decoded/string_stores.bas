10 REM String expressions and assignments run as code: array elements, pending
20 REM left operands of "+" and "=", a string stored over itself, overflows, and
30 REM the heap running full as strings grow and move (fatal: the run ends there)
40 DIM a$(3):j%=1
50 FOR i%=1 TO 3:a$(i%)=LEFT$("abcdef",i%)+"!":a$(j%+1)=a$(j%+1)+"x":NEXT
60 PRINT a$(1);" ";a$(2);" ";a$(3)
70 s$="HELLO WORLD":n%=0
80 n%=n%+1:t$=LEFT$(s$,5)+RIGHT$(s$,3):e%=LEFT$(s$,2)=RIGHT$("xxHE",2):IF n%<30 GOTO 80
90 PRINT t$;" ";e%
100 FOR i%=1 TO 30:s$=MID$(s$,2)+LEFT$(s$,1):s$=s$:NEXT:PRINT s$
105 REM Integer operators that overflow amid strings go on as reals
106 FOR i%=1 TO 3:u$=STR$(LEN(s$)*1000000000*i%)+STRING$(i%,"ab"):k%=INSTR(s$+"LO","LO",i%*4)
107 PRINT LEN(s$)*200000000-2200000000+LEN(t$);" ";u$;" ";k%;" ";ASC(MID$(s$,i%*300))*2147483647
108 PRINT LEN(s$)*200000000-2200000000+LEN(LEFT$(s$,i%)+MID$(s$,9)+MID$(s$,2,1)+RIGHT$(s$,2)+MID$(s$,i%,2)):NEXT
109 REM Elements of string arrays, read past their bounds
110 DIM g$(2,3):FOR i%=0 TO 2:FOR j%=0 TO 3:g$(i%,j%)=CHR$(65+i%)+STR$(j%):NEXT:NEXT
111 ON ERROR PRINT "error ";ERR;" ";g$(2,3);" ";LEN(g$(1,j%-2)):GOTO 113
112 FOR i%=0 TO 4:PRINT g$(i%,i% MOD 4);LEN(g$(i%+0,3));" ";:NEXT
113 ON ERROR OFF
114 HIMEM=(!&E2 AND &FFFF)+1600
120 b$="":c$="":FOR i%=1 TO 200:b$=b$+CHR$(65+i% MOD 26):c$=b$+"-":IF i% MOD 8=0 PRINT LEN c$;
130 NEXT
