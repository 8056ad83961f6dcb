10 REM Escape stops machine code that loops for ever
20 ON ERROR PRINT "error ";ERR: END
30 DIM code% 4
40 ?code%=&EB: code%?1=&FE
50 PRINT "looping"
60 CALL code%
70 PRINT "not reached"
