10 REM Number steps: integers and reals mixed in every operand form, zero
20 REM operands, overflow into reals, stores into every target type, and
30 REM errors in the middle of an expression with operands pending
40 DIM R(4),M%(4),B% 8
50 H=0.5:Z=0:Q=1E38
60 FOR I%=0 TO 4:R(I%)=I%/4-0.25:M%(I%)=I%*3-6:NEXT
70 FOR I%=-2 TO 2
80 A=I%/2:B=H+I%:C=I%*H-R(I%+2):D=(I%+H)*(A-I%):E=I%-R(I%+2)*M%(I%+2)
90 F=I%^2+H^I%:G=A DIV 1+B MOD 2:K=NOT A:L=-A+Z*I%:N=Z-I%+Z/(H+1)
100 PRINT A;" ";B;" ";C;" ";D;" ";E;" ";F;" ";G;" ";K;" ";L;" ";N
110 PRINT (A<B);" ";(A=I%/2);" ";(Z>=I%);" ";(R(I%+2)<>M%(I%+2));" ";(I%>H);" ";(H<=I%*H)
120 J%=A*3+H:M%(I%+2)=C*2-I%:?B%=E+7:B%!4=D*100:S=SQR(I%+2)*1.5+I%DIV2
130 PRINT J%;" ";M%(I%+2);" ";?B%;" ";B%!4;" ";S
140 X=&7FFFFFF0+I%*8+H:Y=I%*&40000000+H:W=-&7FFFFFFF-I%+Z:PRINT X;" ";Y;" ";W
145 X=A*4+I%*0.5-B/8+Z*2:Y=I%*&40000000*2:W=1E-38*(I%+3)/1024:PRINT X;" ";Y;" ";W
150 NEXT
160 ON ERROR PRINT "error ";ERR;" at line ";ERL:GOTO 180
170 E%=0
180 E%=E%+1:K%=0:IF E%>8 THEN END
190 K%=K%+1
200 IF E%=1 THEN X=1+H*(2+R(K%)/(K%-2))
210 IF E%=2 THEN X=H+2*SQR(1-K%)
220 IF E%=3 THEN X=H-Q*(K%*10)
230 IF E%=4 THEN J%=H+Q/(K%+1)/(K%+1)
240 IF E%=5 THEN M%(K%)=(K%+H)*1E9
250 IF E%=6 THEN X=H+R(K%+2)
260 IF E%=7 THEN X=H+(K%*&7FFFFFFF)*H:?B%=X
265 IF E%=8 THEN X=H+(Q+K%)*4
270 PRINT E%;" ";K%;" ";X:GOTO 190
