10 REM Indirection through ?, ! and $: reads, assignments, a poke into a
20 REM decoded line's own text, and an error in a base address
30 DIM B% 63
40 FOR I%=0 TO 15:B%?I%=I%*17:NEXT
50 FOR I%=0 TO 3:B%!(16+4*I%)=I%*&1010101-1:NEXT
60 S%=0:FOR I%=0 TO 15:S%=S%+B%?I%*(I% AND 3)+?(B%+I%):NEXT:PRINT S%
70 T=0:FOR I%=0 TO 3:T=T+B%!(16+4*I%)/2+!(B%+16+4*I%):NEXT:PRINT T
80 R=B%+2:FOR I%=1 TO 3:?(B%+32+I%)=R?I%+0.75:!(B%+36)=R!1-I%:PRINT ?(B%+32+I%);" ";B%!36:NEXT
90 $(B%+40)="HELLO":FOR I%=1 TO 3:PRINT $(B%+40)+"!";LEN$(B%+40);" ";B%?(40+I%):?(B%+40+I%)=ASC"a"+I%:$(B%+50+I%)="W"+STR$I%:NEXT:PRINT $(B%+51)
100 P%=PAGE:REPEAT P%=P%+1:UNTIL ?P%=ASC"Y" AND P%?1=ASC"%" AND P%?2=ASC"+" AND P%?3=ASC"5"
110 Y%=0:FOR I%=1 TO 6
120 Y%=Y%+5:IF I%=3 THEN ?(P%+3)=ASC"7"
130 PRINT Y%;:NEXT:PRINT
140 ON ERROR PRINT "error ";ERR;" at line ";ERL:END
150 R=1:FOR I%=1 TO 4:IF I%=4 THEN R=1E20
160 X%=R?I%+B%?I%:PRINT X%:NEXT
