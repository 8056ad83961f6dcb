10 REM Characters at the graphics cursor, clipped or wholly outside the window
20 MODE 16:VDU 5:MOVE 1270,300:PRINT "ab";
30 VDU 24,0;0;639;699;:MOVE 700,300:PRINT "c";
40 REM VDU 27 shows its parameter as a glyph, also at the graphics cursor
50 VDU 27,1,27,10,27,127,27,13:PRINT
60 VDU 4,26:VDU 27,7,27,27,27,255
70 REM Bytes 128-255 as code page 437, parameters and control codes not at all
80 PRINT CHR$(130);CHR$(176);CHR$(225);CHR$(254)
90 VDU 17,65,31,66,3,7,18,0,67,29,68,0,69,0,28,0,24,79,0,12,1,70
100 PRINT "x";:VDU 127,127,8,9,11,13:PRINT "y"
110 REM Nothing while the VDU is disabled, line feeds there included
120 VDU 21:PRINT "hidden":VDU 10,10,6
130 VDU 5:PRINT "g":VDU 4:PRINT "end"
