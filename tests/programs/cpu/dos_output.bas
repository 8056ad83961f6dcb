10 REM A routine that writes its text with INT 21h function 40h (handle 1)
20 DIM code% 40
30 FOR I%=0 TO 14: READ B%: code%?I%=B%: NEXT
40 DATA &B4,&40,&BB,1,0,&B9,6,0,&BA,0,0,&CD,&21,&CB,0
50 $(code%+20)="Hello!"
60 code%?9=(code%+20) AND 255: code%?10=(code%+20) DIV 256
70 R%=USR(code%)
80 PRINT: PRINT R% AND &FFFF
