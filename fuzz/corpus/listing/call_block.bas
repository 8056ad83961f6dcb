10 REM CALL builds the parameter block at &200; the routine stores 42
20 REM through the address of the first parameter
30 DIM code% 20, buf% 4
40 FOR I%=0 TO 6: READ B%: code%?I%=B%: NEXT
50 DATA &8B,&5E,&02,&C6,&07,&2A,&CB
60 V%=-1: R=1.5: S$="AB"
70 CALL code%, V%, R, S$
80 PRINT ?&200;" ";?&201;" ";?&204;" ";?&207
90 PRINT V%
100 ?buf%=0: CALL code%, ?buf%
110 PRINT ?&200;" ";?&201;" ";?buf%
120 CALL code%+6
130 PRINT ?&200
140 REM a variable named only in the CALL is created first
150 CALL code%, fresh%: PRINT fresh%
