/* Status of a catalogued declaration: 0 after a text was imported into it,
   1 after its delivery file was generated. */
SET TERM ^ ;
CREATE PROCEDURE ATUALIZA_IN_STATUS (
  IN_PF_PJ   CHAR(1),
  NR_PF_PJ   VARCHAR(12),
  AN_RETENCA CHAR(4),
  IN_STATUS  SMALLINT)
AS
BEGIN
  UPDATE VESKS SET IN_STATUS = :IN_STATUS
   WHERE IN_PF_PJ = :IN_PF_PJ AND NR_PF_PJ = :NR_PF_PJ AND AN_RETENCA = :AN_RETENCA;
END^
SET TERM ; ^
