10 REM Two-operand ? and ! after dynamic variables and array elements, with and without spaces
20 DIM b% 15:base%=b%:DIM m%(3)
30 base% ?1=&41:base% ! 4=&12345678:PRINT ;b%?1;" ";~b%!4;" ";base% ?5
40 m%(2)=b%:m%(2)?2=66:m%(2) !8=-1:PRINT ;b%?2;" ";m%(2)?2;" ";m%(2) ! 8;" ";b%?12
50 LET base%?3 = 7:PRINT ;base% ?3;" ";m%(2)=b%
60 x=b%:PRINT ;x?1;" ";x ! 4 AND &FFFF
