10 REM A string variable whose text runs across the end of the workspace
20 HIMEM=&F000:B$="":D%=!&E2 AND &FFFF
30 ?&FFFE=ASC"X":?&FFFF=ASC"Y":?(D%-4)=4:D%?-3=4:D%?-2=&FE:D%?-1=&FF
40 A$="XY"+CHR$(?0)+CHR$(?1)
50 PRINT INSTR(A$,B$);INSTR(B$,MID$(A$,3));INSTR(A$,MID$(B$,2),2);INSTR(B$,A$)
