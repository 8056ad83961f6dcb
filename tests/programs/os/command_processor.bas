10 *echo one
20 OSCLI "echo two; echo three"
30 *RUN echo four
40 **echo five
50 A$="echo six":OSCLI A$
60 PRINT "END"
