// The engine's backup and restore lines as the repair log shows them: the
// first phrase of the table that the line contains wins (so "writing
// domains" is not taken for "writing domain"), its first occurrence is
// replaced in exact case, some rows make a second replacement, and unknown
// lines stay as they came.

#include "support/TestSupport.h"
#include "vesk2010/wizards/manutencao/TraducaoServicos.h"

#include <gtest/gtest.h>

using testsupport::cp;

namespace {

struct Caso {
  const char* linha;
  const char* esperado;  // UTF-8 here, CP1252 in the program
};

TEST(TraducaoServicos, BackupLines) {
  const Caso casos[] = {
      {"gbak:readied database /dados/VESK2010.FDB for backup ", "gbak:preparando o banco /dados/VESK2010.FDB para backup"},
      {"gbak:creating file /dados/VESK2010.GBK ", "gbak:criando o arquivo /dados/VESK2010.GBK "},
      {"gbak:database /dados/V.FDB has a page size of 8192 bytes. ",
       "gbak:o banco de dados /dados/V.FDB tem um tamanho de página de 8192 bytes. "},
      {"gbak:writing domains ", "gbak:escrevendo domínios "},
      {"gbak:    writing domain RDB$12 ", "gbak:    escrevendo o domínio RDB$12 "},
      {"gbak:starting transaction ", "gbak:iniciando transação "},
      {"gbak:         writing column NR_PF_PJ ", "gbak:         escrevendo a coluna NR_PF_PJ "},
      {"gbak:    writing table VESKS ", "gbak:    escrevendo a tabela VESKS "},
      {"gbak:writing stored procedure INCLUI_ATU_VESK ", "gbak:escrevendo a store procedure INCLUI_ATU_VESK "},
      {"gbak:writing parameter PENS_06 for stored procedure ",
       "gbak:escrevendo o parâmetro PENS_06 para stored procedure "},
      {"gbak:    writing index PK_VESKS ", "gbak:    escrevendo o índice PK_VESKS "},
      {"gbak:    writing data for table VESK_ITENS ", "gbak:    escrevendo dados para a tabela VESK_ITENS "},
      {"gbak:20000 records written ", "gbak:20000 registros escritos "},
      {"gbak:writing trigger messages ", "gbak:escrevendo o trigger messages "},
      {"gbak:    writing privilege for user SYSDBA ", "gbak:    adicionando privilégio para o usuário SYSDBA "},
      {"gbak:writing shadow files ", "gbak:escrevendo arquivos espelhados "},
      {"gbak:writing id generators ", "gbak:escrevendo geradores "},
      {"gbak:    writing generator GEN_VESK ", "gbak:    escrevendo o gerador GEN_VESK "},
      {"gbak:writing exceptions ", "gbak:escrevendo exceções "},
      {"gbak:writing functions ", "gbak:escrevendo funções "},
      {"gbak:writing Collations for charset ", "gbak:escrevendo Collations for charset "},
      {"gbak:writing constraint INTEG_12 ", "gbak:escrevendo a constraint INTEG_12 "},
      {"gbak:closing file, committing, and finishing. 118784 bytes written ",
       "gbak:fechando arquivo ... salvando ... . 118784 bytes escritos "},
      // Exact case: the engine's lower-case spelling is no phrase of the table.
      {"gbak:writing character sets ", "gbak:writing character sets "},
      {"gbak:writing packages ", "gbak:writing packages "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha);
    EXPECT_EQ(vesk::TraduzLinhaCopia(c.linha), cp(c.esperado));
  }
}

TEST(TraducaoServicos, RestoreLines) {
  const Caso casos[] = {
      {"gbak:opened file /dados/V.GBK ", "gbak:arquivo aberto /dados/V.GBK "},
      {"gbak:transportable backup -- data in XDR format ", "gbak:arquivo transportável -- dados em XDR format "},
      {"gbak:\t\tbackup file is compressed ", "gbak:\t\to arquivo é compactado "},
      {"gbak:created database /dados/V.FBK, page_size 8192 bytes ",
       "gbak:banco de dados criado /dados/V.FBK, page_size 8192 bytes "},
      {"gbak:started transaction ", "gbak:transação iniciada "},
      {"gbak:restoring domain RDB$1 ", "gbak:restaurando o domínio RDB$1 "},
      {"gbak:    restoring column NM_NM_EMPR ", "gbak:    restaurando a coluna NM_NM_EMPR "},
      {"gbak:restoring table VESKS ", "gbak:restaurando a tabela VESKS "},
      {"gbak:    restoring parameter OK for stored procedure ",
       "gbak:    restaurando o parâmetro OK para stored procedure "},
      {"gbak:committing metadata ", "gbak:salvando metadata "},
      {"gbak:restoring data for table VESK_ITENS ", "gbak:restaurando dados para a tabela VESK_ITENS "},
      {"gbak:   3000 records restored ", "gbak:   3000 registros restaurados "},
      {"gbak:    restoring privilege for user SYSDBA ", "gbak:    restaurando privilégio para o usuário SYSDBA "},
      {"gbak:creating indexes ", "gbak:criando índices "},
      {"gbak:finishing, closing, and going home ", "gbak:terminando... fechando... "},
      // Lines the table does not know stay as they came.
      {"gbak:backup version is 10 ", "gbak:backup version is 10 "},
      {"gbak:    activating and creating deferred index PK_VESKS ",
       "gbak:    activating and creating deferred index PK_VESKS "},
      {"", ""},
      // A backup phrase means nothing to the restore.
      {"gbak:writing domains ", "gbak:writing domains "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha);
    EXPECT_EQ(vesk::TraduzLinhaRestauracao(c.linha), cp(c.esperado));
  }
}

} // namespace
