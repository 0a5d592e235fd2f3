// The engine's backup and restore lines as the repair log shows them: the
// first phrase of the table that the line contains wins (so "writing
// domains" is not taken for "writing domain"), its first occurrence is
// replaced in exact case, some rows make a second replacement; every line
// the engine gives on a declaration's database reads in Portuguese, and one
// the table does not know is given as the engine's own text.

#include "support/TestSupport.h"
#include "vesk2010/wizards/manutencao/TraducaoServicos.h"

#include <gtest/gtest.h>

using testsupport::cp;

namespace {

// One row of the tables in both tests below. It is a plain aggregate of pointers to string
// literals, so a row owns nothing and is written as a brace list; covering one more engine line
// takes one more row and no new code.
struct Caso {
  // Goes to the translator exactly as written, so its blanks and tabs are part of the case. In
  // "gbak:    writing table VESKS " the four blanks after the colon and the one at the end must
  // come out again in the result.
  const char* linha;
  // Accented letters take two bytes in UTF-8 and one in CP1252 (the "á" of "página", for
  // instance), so this text goes through cp before it is compared. Compared raw, the accented rows
  // would fail even with a right translation.
  const char* esperado;  // UTF-8 here, CP1252 in the program
};

// Each row runs one whole line through TraduzLinhaCopia and compares the whole result. Rows with
// two changed parts show that what lies between them survives: "writing generator GEN_VESK value
// 12" becomes "escrevendo o gerador GEN_VESK valor 12", with the name and the number untouched.
TEST(TraducaoServicos, BackupLines) {
  // Several rows start alike on purpose, to hold the order of the phrases in place. If "writing
  // table" were tried before "writing table constraints", the latter would read "escrevendo a
  // tabela constraints". The two collation rows differ in their capital letter, and "for charset"
  // stays in English. The first row is the one whose closing blank is not expected back.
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
      {"gbak:writing trigger messages ", "gbak:escrevendo mensagens de triggers "},
      {"gbak:writing triggers ", "gbak:escrevendo triggers "},
      {"gbak:writing tables ", "gbak:escrevendo tabelas "},
      {"gbak:writing table constraints ", "gbak:escrevendo constraints de tabelas "},
      {"gbak:writing stored procedures ", "gbak:escrevendo store procedures "},
      {"gbak:    writing view VW_TOTAIS ", "gbak:    escrevendo a view VW_TOTAIS "},
      {"gbak:    writing function RDB$GET_CONTEXT ", "gbak:    escrevendo a função RDB$GET_CONTEXT "},
      {"gbak:        writing argument for function F ", "gbak:        escrevendo o argumento para a função F "},
      {"gbak:writing security classes ", "gbak:escrevendo classes de segurança "},
      {"gbak:writing names mapping ", "gbak:escrevendo mapeamentos de nomes "},
      {"gbak:    writing privilege for user SYSDBA ", "gbak:    adicionando privilégio para o usuário SYSDBA "},
      {"gbak:writing shadow files ", "gbak:escrevendo arquivos espelhados "},
      {"gbak:writing id generators ", "gbak:escrevendo geradores "},
      {"gbak:    writing generator GEN_VESK value 12 ", "gbak:    escrevendo o gerador GEN_VESK valor 12 "},
      {"gbak:writing exceptions ", "gbak:escrevendo exceções "},
      {"gbak:writing functions ", "gbak:escrevendo funções "},
      {"gbak:writing Collations for charset ", "gbak:escrevendo Collations for charset "},
      {"gbak:writing constraint INTEG_12 ", "gbak:escrevendo a constraint INTEG_12 "},
      {"gbak:closing file, committing, and finishing. 118784 bytes written ",
       "gbak:fechando arquivo ... salvando ... . 118784 bytes escritos "},
      {"gbak:writing character sets ", "gbak:escrevendo character sets "},
      {"gbak:writing collations ", "gbak:escrevendo collations "},
      {"gbak:writing packages ", "gbak:escrevendo pacotes "},
      // A line the table does not know is the engine's, and says so.
      {"gbak:writing something new ", "mensagem do banco de dados: gbak:writing something new "},
  };
  // The check inside does not stop the test, so one run reports every row that differs.
  for (const Caso& c : casos) {
    // Adds the engine's line to a failure's message, since all rows share one check; it lasts for
    // this turn of the loop only.
    SCOPED_TRACE(c.linha);
    // Only the expected side is converted: the engine lines in this table are plain ASCII, the
    // same bytes in both encodings.
    EXPECT_EQ(vesk::TraduzLinhaCopia(c.linha), cp(c.esperado));
  }
}

// The restore has a function of its own, with its own phrases: "gbak:writing domains " is
// translated by TraduzLinhaCopia and comes back here as unknown. An unknown line is kept whole,
// "gbak:" included, behind the Portuguese prefix, while an empty line gets no prefix.
TEST(TraducaoServicos, RestoreLines) {
  // The "created database" row needs two replacements: "created database" and "page_size" change,
  // while the path between them and "8192 bytes" stay. The generator row has "value:" with a
  // colon, unlike the backup's "value". The compressed-file row keeps its two tabs.
  const Caso casos[] = {
      {"gbak:opened file /dados/V.GBK ", "gbak:arquivo aberto /dados/V.GBK "},
      {"gbak:transportable backup -- data in XDR format ", "gbak:arquivo transportável -- dados no formato XDR "},
      {"gbak:backup version is 10 ", "gbak:versão da cópia de segurança: 10 "},
      {"gbak:\t\tbackup file is compressed ", "gbak:\t\to arquivo é compactado "},
      {"gbak:created database /dados/V.FBK, page_size 8192 bytes ",
       "gbak:banco de dados criado /dados/V.FBK, tamanho de página 8192 bytes "},
      {"gbak:started transaction ", "gbak:transação iniciada "},
      {"gbak:restoring domain RDB$1 ", "gbak:restaurando o domínio RDB$1 "},
      {"gbak:    restoring column NM_NM_EMPR ", "gbak:    restaurando a coluna NM_NM_EMPR "},
      {"gbak:restoring table VESKS ", "gbak:restaurando a tabela VESKS "},
      {"gbak:    table VW_TOTAIS is a view ", "gbak:    a tabela VW_TOTAIS é uma view "},
      {"gbak:    restoring generator GEN_VESK value: 12 ", "gbak:    restaurando o gerador GEN_VESK valor: 12 "},
      {"gbak:restoring function RDB$GET_CONTEXT ", "gbak:restaurando a função RDB$GET_CONTEXT "},
      {"gbak:    restoring argument for function F ", "gbak:    restaurando o argumento para a função F "},
      {"gbak:    restoring parameter OK for stored procedure ",
       "gbak:    restaurando o parâmetro OK para stored procedure "},
      {"gbak:committing metadata ", "gbak:salvando metadata "},
      {"gbak:restoring data for table VESK_ITENS ", "gbak:restaurando dados para a tabela VESK_ITENS "},
      {"gbak:   3000 records restored ", "gbak:   3000 registros restaurados "},
      {"gbak:    restoring privilege for user SYSDBA ", "gbak:    restaurando privilégio para o usuário SYSDBA "},
      {"gbak:creating indexes ", "gbak:criando índices "},
      {"gbak:    activating and creating deferred index PK_VESKS ",
       "gbak:    ativando e criando o índice adiado PK_VESKS "},
      {"gbak:fixing views dbkey length ", "gbak:corrigindo o tamanho da chave de registro das views "},
      {"gbak:updating ownership of packages, procedures and tables ",
       "gbak:atualizando o proprietário de pacotes, procedures e tabelas "},
      {"gbak:adding missing privileges ", "gbak:adicionando os privilégios que faltam "},
      {"gbak:adjusting system generators ", "gbak:ajustando os geradores do sistema "},
      {"gbak:adjusting the ONLINE and FORCED WRITES flags ", "gbak:ajustando os indicadores ONLINE e FORCED WRITES "},
      {"gbak:finishing, closing, and going home ", "gbak:terminando... fechando... "},
      // Lines the table does not know are the engine's own; an empty one
      // stays empty.
      {"", ""},
      {"gbak:something new ", "mensagem do banco de dados: gbak:something new "},
      // A backup phrase means nothing to the restore.
      {"gbak:writing domains ", "mensagem do banco de dados: gbak:writing domains "},
  };
  for (const Caso& c : casos) {
    // For the empty row this trace shows no text, so a failure with a blank trace is that row.
    SCOPED_TRACE(c.linha);
    // Equality of the whole text, not a search in it, so a leftover English word, a lost blank or
    // an unwanted prefix fails the row.
    EXPECT_EQ(vesk::TraduzLinhaRestauracao(c.linha), cp(c.esperado));
  }
}

} // namespace
