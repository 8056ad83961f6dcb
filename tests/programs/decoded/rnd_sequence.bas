10 REM RND in decoded expressions: the same sequence as from the text, with
20 REM a negative seed, no argument, 0, 1, a constant and a variable
30 X=RND(-7):N%=50:S%=0:T=0
40 FOR I%=1 TO 6
50 A%=RND(6):B%=RND(N%)+RND(1000):C=RND(1):D=RND(0)*2:E%=RND AND &FFF
60 PRINT A%;" ";B%;" ";C;" ";D;" ";E%
70 IF I%=3 THEN X=RND(-7)
80 NEXT
90 FOR I%=1 TO 200:S%=S%+RND(10):T=T+RND(1):NEXT:PRINT S%;" ";T
