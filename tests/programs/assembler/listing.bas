10 REM The listing: address, bytes (wrapped at column 23), label, text
20 code%=&5000
30 P%=code%
40 [OPT 1
50 .loop MOV AX,1
60 INT &21:AND AL,1 ; tokens print as words
70 .data DB "ABCDEFGHIJ"
80 REP MOVSB
90 .alone
100 MOV AX,ES:[BX+2] \ override
110 ]
120 REM OPT 5: bytes go to O%, P% and the labels move on
130 O%=code%+80:P%=&7000
140 [OPT 5
150 .far MOV BX,far
160 ]
170 PRINT ~P%;" ";~far;" ";~code%?80;" ";~code%!81 AND &FFFF
180 REM OPT 0 lists nothing; "]" puts the OPT value back to 3
190 P%=code%
200 [OPT 0:NOP:]
210 PRINT ?&FE DIV 16
220 REM Lines inside a block are traced as they are passed
230 TRACE ON
240 [OPT 2
250 NOP
260 ]:TRACE OFF
270 PRINT "end"
