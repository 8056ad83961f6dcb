10 REM a listing on the drive
20 FOR I=1 TO 3:PRINT I*I;:NEXT
30 PRINT '"done"
