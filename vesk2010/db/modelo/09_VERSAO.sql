/* Year and version of this database; the program refuses another year and
   versions below 100. */
INSERT INTO VERSAO (ANO, VERSAO) VALUES (2010, 100);
