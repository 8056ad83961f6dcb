10 REM Reads a roster the way the squad builder does: CR-ended records, LF first
20 IN=OPENIN("TEST"+".FPL")
30 INPUT#IN,A$:PRINT "[";MID$(A$,2);"] ";STR$(LEN(A$))
40 REPEAT INPUT#IN,A$:PRINT STR$(ASC(A$));" [";MID$(A$,2);"]":UNTIL MID$(A$,2,2)="--" OR EOF#IN
50 PRINT STR$(EOF#IN);" ";STR$(PTR#IN);" ";STR$(EXT#IN)
60 CLOSE#IN
70 PRINT STR$(OPENIN("NATION.FPL"))
