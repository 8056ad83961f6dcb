10 REM CHAIN loads a program whose statements sit where the decoded ones did
20 a=5:FOR I%=1 TO 3:y=I%*2:NEXT:PRINT y;" ";a
30 CHAIN "STAGE2"
