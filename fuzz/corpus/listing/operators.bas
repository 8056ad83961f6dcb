10 PRINT ;1+2*3;" ";(1+2)*3;" ";2^3^2;" ";-2^2;" ";NOT 2^2
20 PRINT ;7 DIV 2;" ";-7 DIV 2;" ";7 MOD 3;" ";-7 MOD 3;" ";6 AND 3;" ";6 OR 3;" ";6 EOR 3
30 PRINT ;1<2;" ";"ab"<"abc";" ";""<"a";" ";"abc"="abc";" ";"b"<"abc"
40 PRINT ;&FF;" ";&FFFFFFFFF;" ";-&80000000
50 PRINT "A"+"B"+"C";LEN("xyz"+"w")
60 PRINT ;2147483647+1;" ";65536*32768
70 A=5:A%=7:PRINT ;A+A%;" ";TRUE;" ";FALSE
80 PRINT ;1.5 AND 3;" ";NOT 1.5;" ";3=3 AND 2<3
