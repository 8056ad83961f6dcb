10 REM Escape typed into a line keeps what was typed before it; a busy loop still sees Escape
20 ON ERROR PRINT "error ";ERR;", buffer ";$&200:GOTO 50
30 INPUT A$,B$
40 PRINT "not reached"
50 ON ERROR PRINT "error ";ERR:END
60 K%=GET:PRINT "got ";CHR$K%
70 REPEAT UNTIL FALSE
