10 REM The entry points write through wrch_vector; a routine installed
20 REM there sees all output and chains to the built-in one
30 A%=ASC"O": CALL &FFEE: A%=ASC"K": CALL &FFEE: CALL &FFE7
40 A%=ASC"x": CALL &FFE3: A%=13: CALL &FFE3
50 DIM code% 40
60 FOR I%=0 TO 17: READ B%: code%?I%=B%: NEXT
70 DATA &3C,&61,&72,&06,&3C,&7A,&77,&02,&2C,&20,&2E,&FF,&2E,0,0,&8C,&D8,&CB
80 old%=!&304: code%!20=old%
90 code%?13=(code%+20) AND 255: code%?14=(code%+20) DIV 256
100 seg%=USR(code%+15) AND &FFFF
110 !&304=code%+seg%*&10000
120 PRINT "shouted text, 123"
130 A%=ASC"q": CALL &FFEE: CALL &FFE7
140 !&304=old%
150 PRINT "quiet again"
