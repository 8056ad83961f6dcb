10 REM queens: every placement of n queens, by a recursive PROC with a
20 REM string parameter (the placement so far) and LOCAL variables
30 n%=9:reps%=20:last%=n%-1
40 DIM col%(n%),up%(2*n%),down%(2*n%)
50 count%=0:chk%=0
60 FOR rep%=1 TO reps%:PROCplace(0,""):NEXT
70 PRINT ;count%;" ";chk%
80 END
100 DEF PROCplace(r%,p$):LOCAL c%,u%,d%
110 FOR c%=0 TO last%
120 u%=r%+c%:d%=r%-c%+n%
130 IF col%(c%)=0 AND up%(u%)=0 AND down%(d%)=0 THEN col%(c%)=1:up%(u%)=1:down%(d%)=1:PROCtry:col%(c%)=0:up%(u%)=0:down%(d%)=0
140 NEXT
150 ENDPROC
160 DEF PROCtry
170 IF r%=last% THEN count%=count%+1:chk%=(chk%+VAL(p$+STR$(c%)) MOD 9973) AND &FFFFFF ELSE PROCplace(r%+1,p$+STR$(c%))
180 ENDPROC
