10 REM textfmt: paragraphs built from words, split again with INSTR and
20 REM set in fully justified lines; the last line of each stays ragged
30 paras%=9000:width%=31:nw%=24
40 DIM word$(nw%-1),lw$(20)
50 FOR i%=0 TO nw%-1:READ word$(i%):NEXT
60 DATA the,quick,brown,fox,jumps,over,a,lazy,dog,while,seven,wizards
70 DATA quietly,hex,every,bold,nymph,and,vexing,jig,of,zephyrs,blow,by
80 chk%=0:lines%=0
90 FOR p%=1 TO paras%
100 t$="":k%=0
110 REPEAT w$=word$((p%*7+k%*5) MOD nw%):k%=k%+1:IF LEN(t$)+LEN(w$)<240 THEN t$=t$+w$+" "
120 UNTIL LEN(t$)+LEN(w$)>=240
130 t$=CHR$(ASC(t$)-32)+MID$(t$,2)
140 n%=0:len%=0:pos%=1
150 REPEAT sp%=INSTR(t$," ",pos%):w$=MID$(t$,pos%,sp%-pos%):pos%=sp%+1
160 IF n%>0 AND len%+n%+LEN(w$)>width% THEN PROCemit(TRUE)
170 lw$(n%)=w$:n%=n%+1:len%=len%+LEN(w$)
180 UNTIL pos%>LEN(t$)
190 PROCemit(FALSE)
200 NEXT
210 PRINT ;lines%;" ";chk%
220 END
300 DEF PROCemit(full%):LOCAL g%,gaps%,spaces%,l$
310 gaps%=n%-1:spaces%=width%-len%:l$=lw$(0)
320 IF gaps%=0 THEN 350
330 FOR g%=1 TO gaps%:IF full% THEN l$=l$+STRING$(spaces% DIV gaps%-(g%<=spaces% MOD gaps%)," ")+lw$(g%) ELSE l$=l$+" "+lw$(g%)
340 NEXT
350 chk%=(chk%*7+LEN(l$)*ASC(RIGHT$(l$,1))+INSTR(l$,"  ")) AND &FFFFFF:lines%=lines%+1
360 n%=0:len%=0
370 ENDPROC
