// The structure fault of a declaration file printed: the writer makes a
// file, one record's sequence number is broken, the structure checker logs
// the fault in Te8stru and "rptErrosEstrutura" prints it.
#include "RelatoriosTeste.h"

#include "gdlumo/file/AnaliseEstrutura.h"
#include "gdlumo/file/GravadorDeclaracao.h"

using namespace gdlumo_test;

namespace {

// The steps depend on one another: GravaArquivoDeclaracao reads the tables that preencheDeclaracao
// fills, the checker needs the damaged copy, and the report needs the log the checker leaves in
// programa.dados(), the folder the report module also works over.
TEST_F(RelatoriosTeste, StructureFaultWithItsRecordsAndTheFilesYear) {
  preencheDeclaracao();
  // The key is the base year, the 14-digit registration and the two-digit prefix run together.
  // Only the first of the two establishments is listed.
  std::vector<gdlumo::ItemEstabelecimento> itens{{"2009" + gdlumo::teste::kInscricao + "00", true}};
  ASSERT_EQ(gdlumo::GravaArquivoDeclaracao(&itens, 'C', programa.dados(), {}, false, false, "05032010", "102030"),
            gdlumo::GravacaoConcluida);
  const auto arquivos = gdlumo::teste::DeclaracaoTeste::arquivosDec(programa.pasta() / "Transmite");
  ASSERT_EQ(arquivos.size(), 1u);
  std::string texto = testsupport::readFile(arquivos[0]);
  // Records are 552 bytes apart and open with a six-digit sequence number, so 552 * 2 + 5 = 1109
  // is the last digit of the third one, and 000003 becomes 000009. Overwriting a single byte keeps
  // every later record at its offset.
  texto[552 * 2 + 5] = '9';  // the third record numbered 000009
  testsupport::writeFile(saida / "quebrado.dec", texto);
  gdlumo::TAnaliseEstrutura analise;
  std::int32_t estabelecimentos = 0, vinculos = 0;
  ASSERT_EQ(analise.AnalisaArquivo(saida / "quebrado.dec", 2009, {}, programa.dados(), false, estabelecimentos,
                                   vinculos, false, false),
            gdlumo::EstruturaComFalha);

  // The heading takes its year from AnoBase1 and the file's year line takes it from anobase. The
  // file was analysed as 2009, so passing 2008 shows which parameter feeds which line.
  const auto paginas = emPdf("rvprjErro", "rptErrosEstrutura",
                             {{"AnoBase1", "2009"}, {"Versao", "2009.01.00"}, {"anobase", "2008"}});
  ASSERT_EQ(paginas.size(), 1u);
  // The fault prints as a pair of rows, the last record in order (000002) and then the one that
  // breaks it. The left column keeps the record's position, 000003, while the content shows the
  // 000009 it holds.
  EXPECT_EQ(paginas[0], (QStringList{
                            "GDLUMO - Gerador de Declaração LUMO Ano-base: 2009",
                            "RELATÓRIO DE ERROS NA ESTRUTURA DO ARQUIVO",
                            "Ano-base do arquivo: 2008",
                            "Msg. Mensagem",
                            "Reg. Inscrição e prefixo Parte do registro Pos. Conteúdo",
                            "1902 Número sequencial do registro fora de ordem.",
                            "000002 12.345.678/0001-95(00) Sequencial 000002",
                            "000003 12.345.678/0001-95(00) Sequencial 000009",
                            "Somente o primeiro erro de estrutura do arquivo é relatado. Corrija-o e",
                            "analise o arquivo novamente.",
                            "Versão 2009.01.00 Página 1",
                        }));
}

} // namespace
