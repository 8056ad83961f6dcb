10 N=7
20 PRINT FNfact(10)
30 FOR I%=1 TO 10:PRINT;FNfib(I%);" ";:NEXT:PRINT
40 PRINT FNfact(1),FNfact(12)
50 PRINT N
60 PRINT FNsq(3)+FNsq(4)*2
70 PRINT FNjoin$("ab","cd")+"!"
80 END
100 DEF FNfact(N) IF N<=1 THEN =1 ELSE =N*FNfact(N-1)
110 DEF FNfib(N)
120 IF N<3 THEN =1
130 =FNfib(N-1)+FNfib(N-2)
140 DEF FNsq(X)=X*X
150 DEF FNjoin$(A$,B$)=B$+A$
