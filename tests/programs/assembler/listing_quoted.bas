10 REM Listing: text inside quotes is printed as it stands, a keyword outside
20 REM quotes by its name
30 code%=&5000:P%=code%
40 [OPT 1:DB "AÇéB":MOV AX,"é"<>"" AND 3:]
