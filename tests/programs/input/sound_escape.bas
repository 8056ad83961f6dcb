10 REM Escape ends the wait for room in a full sound queue and empties it
20 ON ERROR PRINT "error ";ERR;" ";ADVAL(-1);" ";I%:END
30 FOR I%=1 TO 20:SOUND 1,-15,52,100:NEXT
40 PRINT "not reached"
