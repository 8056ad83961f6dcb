10 REM DAA after ADD: AH holds the carry, AL the decimal sum
20 DIM code% 20
30 P%=code%
40 [OPT 0
50 MOV AL,BL:ADD AL,CL:DAA
60 MOV AH,0:ADC AH,0:MOV DX,0:RETF
70 ]
80 FOR I%=1 TO 5: READ B%, C%: PRINT ~B%;"+";~C%;" = ";~USR(code%): NEXT
90 DATA &99,&01, &15,&27, &09,&09, &99,&99, &50,&50
