5 REM The prefix's two file control blocks (copied out by machine code) hold the first two words of the tail
10 DIM C 40,B 40
20 C?0=&1E:C?1=&1E:C?2=&07:C?3=&A1:C?4=&32:C?5=&03:C?6=&8E:C?7=&D8
30 C?8=&BE:C?9=&5C:C?10=0:C?11=&BF:C?12=B AND 255:C?13=B DIV 256
40 C?14=&B9:C?15=32:C?16=0:C?17=&FC:C?18=&F3:C?19=&A4:C?20=&1F:C?21=&CB
50 CALL C
60 FOR F=0 TO 16 STEP 16
70 PRINT ;B?F;" [";:FOR I=1 TO 11:VDU B?(F+I):NEXT:PRINT "] ";
80 FOR I=12 TO 15:PRINT ;B?(F+I);:NEXT:PRINT
90 NEXT
