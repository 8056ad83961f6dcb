10 REM every route to the command processor fails under --no-shell
20 ON ERROR PRINT S%;": ";ERR;" ";:REPORT:PRINT:ON S% GOTO 40,50,60,70,80
30 S%=1:*echo shell ran
40 S%=2:OSCLI "echo shell ran"
50 S%=3:*RUN echo shell ran
60 S%=4:*/echo shell ran
70 S%=5:*HELP ME
80 ON ERROR OFF
90 REM INT 21h 4B00h: DS:DX the program, ES:BX the block with the tail
100 DIM code% 40, tail% 20, block% 14, path% 20, res% 4
110 $path%="C:\COMMAND.COM":?(path%+14)=0
120 $tail%=CHR$(16)+"/Cecho shell ran"
130 !block%=0:block%!2=tail%
140 DATA &8C,&D8,&A3,-6,&BB,-2,&BA,-3,&1E,&07,&B8,&00,&4B,&CD,&21,&9C,&A3,-4,&58,&A3,-5,&CB
150 P%=code%:REPEAT:READ B%
160 IF B%>=0 THEN ?P%=B%:P%=P%+1 ELSE W%=block%+4:IF B%=-2 W%=block% ELSE IF B%=-3 W%=path% ELSE IF B%=-4 W%=res% ELSE IF B%=-5 W%=res%+2
170 IF B%<0 THEN ?P%=W% AND 255:P%?1=W% DIV 256:P%=P%+2
180 UNTIL B%=&CB
190 CALL code%
200 PRINT "4B00h: carry ";res%?2 AND 1;", AX ";!res% AND &FFFF
