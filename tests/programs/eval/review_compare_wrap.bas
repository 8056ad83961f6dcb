10 HIMEM=&F000:B$="":D%=!&E2 AND &FFFF
20 ?&FFFE=ASC"X":?&FFFF=ASC"Y":?(D%-4)=4:D%?-3=4:D%?-2=&FE:D%?-1=&FF
30 A$="XY"+CHR$(?0)+CHR$(?1)
40 PRINT A$=B$;" ";B$=A$;" ";A$<=B$
