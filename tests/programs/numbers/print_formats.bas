10 REM PRINT lays numbers out under @% and right-aligns them in its field
20 PRINT 1;"|";-2.5;"|";1E-2
30 PRINT 1E10, 1
40 @%=&20209
50 PRINT 1.5, 99.999
60 PRINT ;0.006;"|";-0.006
70 @%=&10406
80 PRINT 1, 1E-10
90 @%=&90A
100 PRINT SQR 2;" ";EXP 1;" ";LN 2;" ";ATN 1;" ";SIN PI;" ";2^0.5
110 PRINT 2147483647+1;" ";-65536*32768;" ";7 DIV 2;" ";-7 MOD 2;" ";2^-1
120 PRINT 1E-45;" ";1E;" ";&FFFFFFFFF;" ";10^-1
