10 REM Assembler errors are ordinary errors: trapped, with the line inside the block
20 ON ERROR PRINT ERR;" ";ERL;" ";:REPORT:PRINT:GOTO (1000+10*stage%)
30 P%=&5000:stage%=0
40 [OPT 2
50 NOP
60 JZ P%+200
70 ]
1000 stage%=1:[OPT 2:ADD [BX],5:]
1010 stage%=2:[OPT 0:.lab NOP:.lab NOP:]
1020 stage%=3:[OPT 2:PUSHA:]
1030 stage%=4:[OPT 2:MOV AX,"A":]
1040 stage%=5:[OPT 2:JMP nowhere:]
1050 stage%=6:[OPT 2:MOV AX,BX CX:]
1060 ON ERROR OFF
1070 PRINT ?&FE DIV 16
1080 [OPT 2:MOV AX,1
1090 ]
1100 PRINT ?&FE DIV 16;" ";~P%
