// The reports of a recording: the declaration file writer fills te8ProID
// and te8ProES, and "rptProtocolo" and "rptEtiqueta" print them.
#include "RelatoriosTeste.h"

#include "gdlumo/data/EstruturasTrabalho.h"
#include "gdlumo/file/GravadorDeclaracao.h"

using namespace gdlumo_test;

namespace {

// Adds the recording step to the shared fixture. A test that needs real recorded data calls grava
// before it prints; one that needs particular file numbers fills the two work tables itself.
class RelatoriosGravacao : public RelatoriosTeste {
protected:
  // Returns void because ASSERT_EQ leaves a failing function with a bare return, which a function
  // with a result would not compile with.
  void grava() {
    preencheDeclaracao();
    // Each key is year, registration and prefix, 20 characters in all, and has to match a row that
    // preencheDeclaracao inserts. The second key is three adjacent literals that the compiler
    // joins into one.
    std::vector<gdlumo::ItemEstabelecimento> itens{{"2009" + gdlumo::teste::kInscricao + "00", true},
                                                    {"2009" "00111222333444" "01", true}};
    // The last two arguments are the date as ddmmyyyy and the time as hhmmss; the reports print
    // them as 05/03/2010 and 10:20:30.
    ASSERT_EQ(gdlumo::GravaArquivoDeclaracao(&itens, 'C', programa.dados(), {}, false, false, "05032010", "102030"),
              gdlumo::GravacaoConcluida);
  }
};

TEST_F(RelatoriosGravacao, ProtocolPrintsEachFileWithItsEstablishments) {
  grava();
  const auto paginas = emPdf("RvProtocolo", "rptProtocolo", {{"AnoBase", "2009"}});
  ASSERT_EQ(paginas.size(), 1u);
  // Both links belong to the first establishment, so the rows show 2 and 0 and the file's total is
  // 2. The linked CEI takes a line of its own below its establishment, and the second
  // establishment, with no closing date, ends at its link count.
  EXPECT_EQ(paginas[0], (QStringList{
                            "GDLUMO - Gerador de Declaração LUMO Ano-base: 2009",
                            "RELAÇÃO DOS ESTABELECIMENTOS DECLARADOS",
                            "Arquivo 1 Gravado em 05/03/2010 às 10:20:30",
                            "Responsável pelo arquivo",
                            "Nome: Contábil Exata",
                            "Endereço: Av Paulista, 001000 - Bela Vista",
                            "CEP: 01310-100 Município: Sao Paulo/SP",
                            "Telefone: (11) 3030-4040 Inscrição: 98.765.432/0001-98",
                            "E-mail: fiscal@exata.com.br",
                            "Recibo ao responsável: Sim",
                            "Primeiro estabelecimento do arquivo",
                            "Inscrição: 12.345.678/0001-95 Prefixo: 00",
                            "Razão social: Padaria São João ltda",
                            "Endereço: Rua das Flores, 000123 sala 2 - Centro",
                            "CEP: 01001-000 Município: São Paulo/SP",
                            "Telefone: (11) 3222-3333 Encerramento: Sim 15/01/2010",
                            "E-mail: contato@padaria.com.br",
                            "Estabelecimentos: 2 Vínculos: 2 Retificação: Não",
                            "Inscrição Pref. Razão social Vínculos Encerram.",
                            // The same type field of each row decides: a CNPJ, then a CEI.
                            "12.345.678/0001-95 00 Padaria São João ltda 2 15/01/2010",
                            "CEI vinculado: 12345.67890-12",
                            "11122.23334-44 01 OBRA DA AVENIDA 0",
                            "Página 1",
                        }));
}

TEST_F(RelatoriosGravacao, LabelCarriesTheEditedVersionAndTheFileCount) {
  grava();
  const auto paginas = emPdf("RvProtocolo", "rptEtiqueta", {{"VersaoEditada", "2009,V.01"}});
  ASSERT_EQ(paginas.size(), 1u);
  // mid(2, 7) compares the third to ninth lines only, so the two lines above them and whatever
  // follows are left unchecked. The edited version is printed exactly as passed, comma included.
  EXPECT_EQ(paginas[0].mid(2, 7), (QStringList{
                                      "GDLUMO 2009,V.01 Arquivo 1 de 1",
                                      "Declaração LUMO - ano-base 2009",
                                      "Responsável: Contábil Exata",
                                      "Inscrição do responsável: 98.765.432/0001-98",
                                      "Primeiro estabelecimento: 12.345.678/0001-95 00",
                                      "Estabelecimentos: 2 Vínculos: 2",
                                      "Gravado em 05/03/2010",
                                  }));
}

// Files past the ninth come in their order, not as texts ("10" after "9"),
// each on a page of its own; a blank or zero closing date prints nothing.
TEST_F(RelatoriosGravacao, FilesAreListedInNumberOrder) {
  const auto& b = banco();
  gdlumo::CriaTabelaTrabalho(b, "te8ProID", gdlumo::EstruturaTe8ProID());
  gdlumo::CriaTabelaTrabalho(b, "te8ProES", gdlumo::EstruturaTe8ProES());
  std::vector<Linha> id, es;
  // Inserted as 10, 9, 1, the files match the expected 1, 9, 10 neither in insertion order nor in
  // text order, which would be 1, 10, 9. Only a numeric sort passes.
  for (const char* n : {"10", "9", "1"}) {
    id.push_back({{"NuDisquete", n}, {"AnBase", "2009"}, {"NuEstabelecimentos", "1"}, {"NuVinculos", "0"}});
    // NuDisquete ties the establishment to its file's row in te8ProID, and the name repeats the
    // number so that a row printed under the wrong file would show. The test on the first
    // character gives files 10 and 1 a closing date of zeros and file 9 an empty one.
    es.push_back({{"NuDisquete", n}, {"CoCgcCeiEstabelecimento", "11222333000181"}, {"InInscrEstabelecimento", "1"},
                  {"NuPrefixoEstabelecimento", "00"}, {"NoRazaoEstabelecimento", std::string("ARQUIVO ") + n},
                  {"NuVinculosEstabelecimento", "0"},
                  {"DaEncerramentoAtividade", n[0] == '1' ? "00000000" : ""}});
  }
  insere("te8ProID", id);
  insere("te8ProES", es);
  const auto paginas = emPdf("RvProtocolo", "rptProtocolo", {{"AnoBase", "2009"}});
  // Stops the test here if the count differs, since the loop below indexes three pages.
  ASSERT_EQ(paginas.size(), 3u);
  const char* ordem[] = {"1", "9", "10"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(paginas[i].at(2), QString("Arquivo %1").arg(ordem[i]));
    // contains compares whole lines, so the row must end at its link count 0; a closing date
    // printed after it, even as zeros, would fail the check.
    EXPECT_TRUE(paginas[i].contains(QString("11.222.333/0001-81 00 ARQUIVO %1 0").arg(ordem[i]))) << i;
    // Page numbers run on across files and are independent of the file number: file 10 is on page
    // 3.
    EXPECT_EQ(paginas[i].last(), QString("Página %1").arg(i + 1));
  }
}

} // namespace
