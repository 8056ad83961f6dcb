10 A$="left"
20 PRINT A$+FNr("x")+"!"
30 PRINT LEFT$(FNr("abc")+A$,5);" ";INSTR(A$+FNr("q"),FNr("t"))
40 PRINT ;1+FNn(3)*2;" ";FNn(2)=FNn(2);" ";FNr("a")<FNr("b")
50 PRINT ;HIMEM-(!&E2 AND &FFFF)>1000
60 END
100 DEF FNr(s$)=s$+"-"+STRING$(2,s$)
110 DEF FNn(n)=n*n+FNm(n)
120 DEF FNm(n)=n
