10 REM Escape inside a decoded FN body, two calls deep: the handler sees
20 REM the formals as the body left them, and a call from it works
30 n%=7:x=1.5
40 ON ERROR PRINT "error ";ERR;" at line ";ERL;" n% ";n%;" x ";x;" C% ";C%>100:y=FNspin(2,0.5):PRINT y:END
50 y=FNspin(1,2.5)
60 END
100 DEF FNspin(n%,x)
110 LOCAL t%
120 IF n%=2 THEN =n%+x
130 REPEAT C%=C%+1:t%=FNleaf(C%):UNTIL FALSE
200 DEF FNleaf(k%)=k%+n%
