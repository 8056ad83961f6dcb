10 REM wordcount: words made from syllables, counted in a string-keyed hash
20 REM table with linear probing; a FN with a string parameter and LOCALs
30 n%=300000:size%=2048:mask%=size%-1
40 DIM key$(mask%),cnt%(mask%),syl$(15)
50 FOR i%=0 TO 15:READ syl$(i%):NEXT
60 DATA ka,lo,mi,ne,ru,so,ta,vi,ze,qu,ba,do,fe,gu,hi,jo
70 seed%=12345:distinct%=0
80 FOR i%=1 TO n%
90 seed%=(seed%*1021+4099) AND &FFFFF
100 w$=syl$(seed% AND 15):k%=(seed% DIV 1024) MOD 3
110 IF k%>0 THEN w$=w$+syl$((seed% DIV 16) AND 15):IF k%>1 THEN w$=w$+syl$((seed% DIV 256) AND 3)
120 s%=FNslot(w$):cnt%(s%)=cnt%(s%)+1
130 NEXT
140 chk%=0:top%=0
150 FOR s%=0 TO mask%:chk%=(chk%+cnt%(s%)*(s%+1)) AND &FFFFFF:IF cnt%(s%)>top% THEN top%=cnt%(s%):best$=key$(s%)
160 NEXT
170 PRINT ;distinct%;" ";chk%;" ";best$;" ";top%
180 END
200 DEF FNslot(w$):LOCAL h%,j%,s%
210 FOR j%=1 TO LEN(w$):h%=(h%*31+ASC(MID$(w$,j%,1))) AND &FFFFF:NEXT
220 s%=h% AND mask%
230 REPEAT
240 IF key$(s%)="" THEN key$(s%)=w$:distinct%=distinct%+1
250 IF key$(s%)<>w$ THEN s%=(s%+1) AND mask%:f%=FALSE ELSE f%=TRUE
260 UNTIL f%
270 =s%
