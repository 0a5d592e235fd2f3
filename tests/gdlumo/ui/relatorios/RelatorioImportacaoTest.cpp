// The import report over rows of te8imp as the import wizard writes them:
// one line per establishment, the codes met with their messages, totals.
#include "RelatoriosTeste.h"

#include "gdlumo/data/EstruturasTrabalho.h"

using namespace gdlumo_test;

namespace {

// Builds one row of the import log. All ten arguments are plain strings, so the compiler does not
// catch two that are swapped: the four counts go in as links, dismissed, duplicates, imported,
// which is not the order the report prints them in.
Linha importado(const char* inscricao, const char* tipo, const char* prefixo, const char* vinculado,
                const char* vinculos, const char* desligados, const char* duplicados, const char* importados,
                const char* codigo, const char* seq) {
  return {{"AnBase", "2009"},
          {"CoCgcCeiEstabelecimento", inscricao},
          {"NuPrefixoEstabelecimento", prefixo},
          {"CoCgcVinculado", vinculado},
          {"InInscrEstabelecimento", tipo},
          {"NuVinculosEstabelecimento", vinculos},
          {"NuTotalDesligados", desligados},
          {"NuTotalDuplicados", duplicados},
          {"NuTotalImportados", importados},
          {"CoImp", codigo},
          {"Seq", seq}};
}

// The rows are inserted directly, without running an import, so each one can be shaped for one
// case of the layout.
TEST_F(RelatoriosTeste, ImportReportWithItsObservationsAndTotals) {
  gdlumo::CriaTabelaTrabalho(banco(), "TE8Imp", gdlumo::EstruturaTE8Imp());
  // Type 1 prints as a CNPJ and type 3 as a CEI, which drops the two leading zeros: 00111222333444
  // becomes 11122.23334-44. The second and fourth rows share code 1505 and Seq 1, so both point to
  // observation (01) and its message is listed once.
  insere("TE8Imp", {importado("12345678000195", "1", "00", "00000000000000", "000012", "0", "2", "10", "", ""),
                    importado("00111222333444", "3", "G0", "00123456789012", "000005", "1", "0", "4", "1505", "1"),
                    importado("11222333000181", "1", "01", "", "000000", "000000", "0", "0", "1501", "2"),
                    importado("11222333000181", "1", "02", "", "000003", "0", "0", "3", "1505", "1")});
  const auto paginas =
      emPdf("rvprjErro", "rptImportacao", {{"AnoBase1", "2009"}, {"Versao", "2009.01.00"}, {"anobase", "2008"}});
  ASSERT_EQ(paginas.size(), 1u);
  // A zero count prints as "-" under links in the file and dismissed, but as 0 under imported and
  // already recorded; a linked CEI that is empty or all zeros leaves no text. The totals add the
  // rows up: 12+5+0+3 = 20 in the file, 10+4+0+3 = 17 imported, 2 already recorded and 1
  // dismissed. The two prefixes of 11.222.333/0001-81 count as two establishments.
  EXPECT_EQ(paginas[0], (QStringList{
                            "GDLUMO - Gerador de Declaração LUMO Ano-base: 2009",
                            "RELATÓRIO DE IMPORTAÇÃO",
                            "Arquivo do ano-base 2008",
                            "Inscrição Prefixo CEI vinculado No arquivo Importados Já gravados Desligados Obs.",
                            "12.345.678/0001-95 00 12 10 2 -",
                            "11122.23334-44 G0 12345.67890-12 5 4 0 1 (01)",
                            "11.222.333/0001-81 01 - 0 0 - (02)",
                            "11.222.333/0001-81 02 3 3 0 - (01)",
                            "Observações",
                            "(01) 1505 Estabelecimento importado com novo prefixo.",
                            "(02) 1501 Estabelecimento já cadastrado no ano-base; o arquivo o declara sem empregados. Nada foi",
                            "importado.",
                            "Totais 4 estabelecimentos 20 17 2 1",
                            "Versão 2009.01.00 Página 1",
                        }));
}

} // namespace
