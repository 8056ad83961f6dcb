10 PRINT HIMEM;" ";~PAGE;" ";~!0;" ";?&FC;" ";ERR;" ";ERL;" ";~?&FE
