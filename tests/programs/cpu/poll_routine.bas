10 REM A poll routine like the bound program's: a key through DOS function 06h
20 REM (&FFFF when none is ready), the buttons through INT 33h function 3
30 DIM key% 20, mouse% 20
40 FOR I%=0 TO 14: READ B%: key%?I%=B%: NEXT
50 DATA &B4,6,&B2,&FF,&CD,&21,&74,3,&32,&E4,&CB,&B8,&FF,&FF,&CB
60 FOR I%=0 TO 7: READ B%: mouse%?I%=B%: NEXT
70 DATA &B8,3,0,&CD,&33,&89,&D8,&CB
80 FOR N%=1 TO 3: PRINT USR(key%) AND &FFFF;" ";USR(mouse%) AND 7: NEXT
