10 REM Assembled routines run through CALL and USR
20 DIM code% 300, src% 20, dst% 20
30 FOR pass%=0 TO 2 STEP 2
40 P%=code%
50 [OPT pass%
60 \ AX*BX+CX through a near subroutine, result in DX and AX
70 .muladd CALL mul:ADD AX,CX:ADC DX,0:RETF
80 .mul PUSH CX:MUL BX:POP CX:RET
90 \ copy CX bytes from src to dst
100 .copy MOV SI,[srcp]:MOV DI,[dstp]:CLD:REP MOVSB:RETF
110 \ compare CX bytes; AX = the count left after the first difference
120 .compare MOV SI,[srcp]:MOV DI,[dstp]:REPE CMPSB:MOV AX,CX:MOV DX,0:RETF
130 \ fill CX bytes at dst with AL
140 .fill MOV DI,[dstp]:REP STOSB:RETF
150 \ write the text at src, up to a zero byte, through DOS function &40
160 .say MOV DI,[srcp]:MOV CX,-1:MOV AL,0:REPNE SCASB:NOT CX:DEC CX
170 MOV DX,[srcp]:MOV BX,1:MOV AH,&40:INT &21
180 MOV DX,0:RETF
200 \ write the low byte of AX twice through the write-character vector
210 .twice PUSH AX:CALLF [&304]:POP AX:CALLF [&304]:RETF
220 .srcp DW src%
230 .dstp DW dst%
240 ]
250 NEXT
260 A%=1000:B%=3000:C%=7:R%=USR(muladd):PRINT R%;" ";R%-3000007
270 $src%="assembler":C%=10:CALL copy:PRINT $dst%
280 C%=10:PRINT USR(compare)
290 dst%?3=ASC"X":C%=10:PRINT USR(compare)
300 A%=ASC"*":C%=5:CALL fill:PRINT $dst%
310 $src%="by DOS":src%?6=0:N%=USR(say):PRINT:PRINT N%
320 A%=ASC"!":CALL twice:PRINT
330 REM A write-character routine in the vector: upper case, then on to the old one
340 old%=!&304
350 FOR pass%=0 TO 2 STEP 2
360 P%=code%+200
370 [OPT pass%
380 .upper CMP AL,ASC"a":JB keep:CMP AL,ASC"z":JA keep:SUB AL,32
390 .keep CALLF CS:[oldv]:RETF
400 .oldv DD old%
410 .segment MOV AX,CS
415 MOV DX,0:RETF
420 ]
430 NEXT
440 !&304=upper+(USR(segment) AND &FFFF)*&10000
450 PRINT "quiet words, 42"
460 A%=ASC"e":CALL &FFEE:CALL &FFE7
470 !&304=old%
480 PRINT "back to normal"
