// The pending-issues report read back from its PDF: each row kind in its
// place (court headers as fund headers), "ERRO : " and "AVISO: ", texts cut
// at 120 characters, the run's totals zero-padded to four digits (warnings
// counted but not listed included), an empty list still on its page, and the
// direct print.

#include "DeclaracaoRelatorios.h"
#include "ErrosImportacaoTeste.h"
#include "platform/text/Cp1252.h"
#include "support/PdfRedirection.h"
#include "vesk2010/model/comum/ListaPendencias.h"
#include "vesk2010/reports/erros/FoRelPendencias.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

TErro Pendencia(std::uint16_t numero, std::uint8_t tipo, std::string argumentos = {}) {
  return TErro::CreatePendencia(
      {.numero = numero, .argumentos = std::move(argumentos), .tipo = tipo, .aQuemPertence = "1", .quemEh = "7", .objeto = 21});
}

// A list as a run leaves it: a declaration, its sections, a fund and a
// court process with their problems, and two warnings counted while the box
// was unticked.
void Monta(ListaPendencias& l) {
  l.AdicionaCabecalhoDeclaracao("11.222.333/0001-81", "EMPRESA TESTE", "2009");
  l.AdicionaLinha(cp("20Identificação do declarante"));
  l.AdicionaLinha({});
  l.AdicionaLinha(cp("10Beneficiários"));
  l.ListaErros().Adiciona(Pendencia(107, TipoDialogo::Erro, "0561;100.000.001-08"));
  l.ListaErros().Adiciona(Pendencia(102, TipoDialogo::Aviso, "0561;100.000.002-80;Jan"));
  l.AdicionaErros();
  l.ListaErros().Limpa();
  l.SetaMostraAvisos(false);
  l.ListaErros().Adiciona(Pendencia(102, TipoDialogo::Aviso, "0561;100.000.003-61;Jan"));
  l.ListaErros().Adiciona(Pendencia(102, TipoDialogo::Aviso, "0561;100.000.003-61;Fev"));
  l.AdicionaErros();
  l.ListaErros().Limpa();
  l.SetaMostraAvisos(true);
  l.AdicionaLinha({});
  l.AdicionaCabecalhoFundo("12.345.678/0001-95", "FUNDO TESTE");
  l.AdicionaLinha(cp("20Beneficiários do Fundo ou Clube de Investimento"));
  l.AdicionaCabecalhoProcesso("20090012345670001", "", true);
  l.AdicionaLinha(cp("10Identificação do Processo"));
  // A text longer than the report prints.
  LinhaPendencia longa;
  for (int i = 0; i < 16; ++i) longa.descricao += "ABCDEFGHI ";
  longa.descricao = "01" + longa.descricao;
  longa.gravidade = 1;
  longa.objeto = 25;
  l.Linhas().push_back(longa);
}

std::vector<QStringList> Gera(TFrRelPendencias& r, const std::filesystem::path& pasta, const char* nome) {
  r.DefinePapel();
  EXPECT_TRUE(r.Relatorio.prepare());
  return errosteste::TextoPdf(*r.Relatorio.pageStore(), pasta / nome);
}

QString Rodape(int pagina) {
  return QStringLiteral("Versão 1.0 Data: %1 Página %2").arg(QDate::currentDate().toString("dd/MM/yyyy")).arg(pagina);
}

} // namespace

TEST(FoRelPendencias, EachRowKindInItsPlaceWithTheRunsTotals) {
  testsupport::TempDir pasta;
  ListaPendencias lista;
  Monta(lista);
  EXPECT_EQ(lista.QtdErros(), 1);
  EXPECT_EQ(lista.QtdAvisos(), 3);
  TFrRelPendencias relato(lista.Linhas(), lista);
  const auto paginas = Gera(relato, pasta.path(), "pendencias.pdf");
  ASSERT_EQ(paginas.size(), 1u);
  const QStringList esperado = {
      "Verificação de pendências Vesk 2010",
      "11.222.333/0001-81 EMPRESA TESTE Ano-calendário: 2009",
      "Identificação do declarante",
      "Beneficiários",
      "ERRO : " + platform::cp1252ToQString(TErro::FormataMensagem(107, "0561;100.000.001-08")),
      "AVISO: " + platform::cp1252ToQString(TErro::FormataMensagem(102, "0561;100.000.002-80;Jan")),
      "12.345.678/0001-95 FUNDO TESTE Fundos ou Clubes de Investimentos",
      "Beneficiários do Fundo ou Clube de Investimento",
      "20090012345670001 Processo",
      "Identificação do Processo",
      "ERRO : ABCDEFGHI ABCDEFGHI ABCDEFGHI ABCDEFGHI ABCDEFGHI ABCDEFGHI ABCDEFGHI ABCDEFGHI ABCDEFGHI ABCDEFGHI",
      "ABCDEFGHI ABCDEFGHI",
      "Total de erros: 0001",
      "Total de avisos: 0003",
      Rodape(1)};
  EXPECT_EQ(paginas[0], esperado);
  const platform::report::RecordedPage& p = relato.Relatorio.pageStore()->page(1);
  // Court and fund headers start at one indent, sections at another.
  EXPECT_DOUBLE_EQ(relatoteste::X(p, "20090012345670001"), relatoteste::X(p, "12.345.678/0001-95"));
  EXPECT_GT(relatoteste::X(p, "Identificação do Processo"), relatoteste::X(p, "20090012345670001"));
  const QString erro = "ERRO : " + platform::cp1252ToQString(TErro::FormataMensagem(107, "0561;100.000.001-08"));
  EXPECT_GT(relatoteste::X(p, erro), relatoteste::X(p, "Identificação do Processo"));
}

TEST(FoRelPendencias, AnEmptyListStillPrintsItsPageAndADirectPrintGoesToThePrinter) {
  testsupport::TempDir pasta;
  ListaPendencias lista;
  TFrRelPendencias vazio(lista.Linhas(), lista);
  const auto paginas = Gera(vazio, pasta.path(), "vazio.pdf");
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(paginas[0], (QStringList{"Verificação de pendências Vesk 2010", "Total de erros: 0000",
                                     "Total de avisos: 0000", Rodape(1)}));

  // Straight to the printer (a PDF here).
  Monta(lista);
  testsupport::PdfRedirection pdf(QString::fromStdString((pasta.path() / "impresso.pdf").string()));
  ImprimeRelPendencias(false, lista.Linhas(), lista);
  const QStringList impresso = reporttest::pdfPages(QString::fromStdString((pasta.path() / "impresso.pdf").string()));
  ASSERT_EQ(impresso.size(), 1);
  EXPECT_TRUE(impresso[0].simplified().contains("Total de avisos: 0003")) << impresso[0].toStdString();
  EXPECT_TRUE(impresso[0].contains("AVISO: "));
}
