10 REM STR$ under G9 whatever @% says, unless its top byte is set
20 @%=&20209
30 PRINT STR$(1/3);" ";STR$(2/3);" ";STR$ 0.1;" ";STR$ 0.01;" ";STR$ 1E8;" ";STR$ 1E9
40 PRINT STR$ 1234567890;" ";STR$ PI;" ";STR$(-0.5);" ";STR$ 0;" ";STR$ 1E38;" ";STR$(0.1+0.2)
50 PRINT STR$ 9999999999;" ";STR$~255;" ";STR$~0;" ";STR$~&ABC;" ";STR$~-2.7
60 @%=&1020209
70 PRINT STR$ 1.5;" ";STR$ 0.05;" ";STR$ 0.001;" ";STR$ 0.006;" ";STR$(-0.006);" ";STR$ 123456789
80 @%=&1020009
90 PRINT STR$ 1.5;" ";STR$(1/3)
100 @%=&1010409
110 PRINT STR$ 1;"|";STR$ 1E-10;"|";STR$ 0;"|"
120 @%=&1000409
130 PRINT STR$ 12345;" ";STR$ 99999;" ";STR$ 1234
