10 F%=!&E2 AND &FFFF
20 Count=1
30 PRINT ;(!&E2 AND &FFFF)-F%;" ";!F% AND &FFFF;" ";CHR$?(F%+2);CHR$?(F%+3);CHR$?(F%+4);CHR$?(F%+5);" ";?(F%+6);" ";?(F%+7);" ";?(F%+11)
40 PRINT ;(!&70 AND &FFFF)=F%
50 A$="ABC":E%=(!&6C AND &FFFF)+4
60 PRINT ;?E%;" ";E%?1;" ";(E%!2 AND &FFFF)-E%
70 A$="AB":PRINT ;?E%;" ";E%?1;" ";(E%!2 AND &FFFF)-E%
80 A$="ABCD":PRINT ;?E%;" ";E%?1;" ";(E%!2 AND &FFFF)-E%
90 B=1:A$=A$+"E":PRINT ;?E%;" ";E%?1;" ";(E%!2 AND &FFFF)-E%
100 PRINT A$
110 DIM M% 7:!M%=&12345678:PRINT ;?M%;" ";M%?1;" ";~M%!1
120 $M%="AB":PRINT ;?(M%+2);" ";$M%
130 A%=2.7:B%=-2.7:PRINT ;A%;" ";B%;" ";A%!0 AND 0
