10 REM Text in a graphics mode reads back by its glyphs, on any background;
15 REM the last cell of the screen scrolls it up a line
20 MODE 16
30 PRINT "Top line"
40 COLOUR 129:PRINT TAB(5,3);"On red";:COLOUR 128
50 COLOUR 14:PRINT TAB(0,5);"Yellow ";CHR$(201);CHR$(205);CHR$(187)
60 COLOUR 132:COLOUR 15:PRINT TAB(30,12);"White on blue"
70 COLOUR 128:COLOUR 7:PRINT TAB(74,24);"corner";
