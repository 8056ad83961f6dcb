10 REM A text window scrolls inside the screen; the rest stays
20 MODE 3
30 PRINT "outside above"
40 PRINT TAB(0,10);"outside below"
50 VDU 28,10,8,30,2
60 FOR I%=1 TO 12:PRINT "line ";I%:NEXT
70 VDU 26
80 PRINT TAB(0,12);"done"
