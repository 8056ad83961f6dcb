10 DIM A(3),B%(2,3),C$(5)
20 FOR I%=0 TO 3:A(I%)=I%*1.5:NEXT
30 PRINT ;A(3);" ";A(0)
40 B%(1,2)=42:PRINT ;B%(1,2);" ";B%(2,3)
50 C$(2)="hey":PRINT C$(2);C$(1);"|"
60 DIM MC 200:PRINT ;(!&E2 AND &FFFF)-MC
70 V%=(!&6C AND &FFFF)+4:PRINT ;?V%;" ";V%?1;" ";V%?3
