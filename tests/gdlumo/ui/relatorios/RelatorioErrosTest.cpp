// The consistency log printed: a real consistency run fills Te8ErrWa, and
// "rptErros" prints the rows of the chosen severity with the texts of their
// message and field-label numbers, grouped by establishment and link, page
// after page.
#include "Consistencia.h"
#include "RelatoriosTeste.h"

using namespace gdlumo_test;

namespace {

class RelatorioErros : public RelatoriosTeste {
protected:
  std::vector<QStringList> erros(gdlumo::SeveridadeErros severidade) {
    modulo.SelecionaErros(severidade);
    return emPdf("rvprjErro", "rptErros", {{"AnoBase1", "2009"}, {"Versao", "2009.01.00"}});
  }
};

TEST_F(RelatorioErros, ErrorsOfARunWithTheirMessagesPageByPage) {
  preencheDeclaracao();
  ASSERT_EQ(ExecutaConsistencia(programa.dados()), 3);  // errors and warnings
  const auto paginas = erros(gdlumo::SeveridadeErros::Erros);
  ASSERT_GE(paginas.size(), 3u);
  const QStringList linhas = todas(paginas);

  // Header, parameters and page numbers on every page.
  for (size_t i = 0; i < paginas.size(); ++i) {
    EXPECT_EQ(paginas[i].at(0), "GDLUMO - Gerador de Declaração LUMO Ano-base: 2009") << i;
    EXPECT_EQ(paginas[i].at(1), "RELATÓRIO DE ERROS") << i;
    EXPECT_EQ(paginas[i].last(), QString("Versão 2009.01.00 Página %1").arg(i + 1)) << i;
  }
  EXPECT_EQ(paginas[0].at(2), "Seq. Msg. Descrição");
  EXPECT_EQ(paginas[0].at(3), "Responsável pela declaração");

  // The CEI's heading, its registration formatted by its own row's type,
  // and a row with its message and field label from tb8MSG.
  const int obra = linhas.indexOf("Estabelecimento: 11122.23334-44 (01) OBRA DA AVENIDA");
  ASSERT_GE(obra, 0);
  EXPECT_TRUE(linhas.at(obra + 1).endsWith(" 0053 Número de inscrição inválido: não é um CNPJ nem um CEI"))
      << linhas.at(obra + 1).toStdString();
  EXPECT_EQ(linhas.at(obra + 2), "válido.");
  EXPECT_EQ(linhas.at(obra + 3), "Campo: Inscrição do estabelecimento");
  EXPECT_EQ(linhas.at(obra + 4), "Conteúdo: 00111222333444");

  // A link's heading (the company's text on a line of its own when the
  // first has no room), then its invalid PIS.
  const int maria = linhas.indexOf("Empregado: PIS 123.45678.90.1 Admissão 01/02/2005 MARIA SOUZA");
  ASSERT_GE(maria, 0);
  EXPECT_EQ(linhas.at(maria + 1), "Uso da empresa: matr 78");
  EXPECT_TRUE(linhas.at(maria + 2).endsWith(" 0150 PIS/PASEP inválido."));
  EXPECT_EQ(linhas.at(maria + 3), "Campo: PIS/PASEP Conteúdo: 12345678901");

  // A page that goes on within an establishment and a link says whose rows
  // they are (the name whole, the word on a line of its own).
  EXPECT_EQ(paginas[2].at(2), "Estabelecimento: 12.345.678/0001-95 (00) Padaria São João ltda");
  EXPECT_EQ(paginas[2].at(3), "(continuação)");
  EXPECT_TRUE(paginas[2].at(4).startsWith("Empregado: PIS ")) << paginas[2].at(4).toStdString();
  // The warnings are not among the errors; the rows are counted at the end.
  EXPECT_FALSE(linhas.join('\n').contains("3728 Remuneração do mês abaixo de 70%"));
  EXPECT_TRUE(linhas.contains(QRegularExpression("^Total de ocorrências: \\d+$")));
}

// Names are printed whole: an establishment's or an employee's name that
// does not fit after the registration goes on a line of its own, and so
// does a content too long for the field's line.
TEST_F(RelatorioErros, NamesArePrintedWhole) {
  using namespace gdlumo::teste;
  Linha emp = estabelecimentoPadrao();
  emp["NoRazaoEstabelecimento"] = "COMERCIO DE PRODUTOS ALIMENTICIOS JOAO CONCEICAO LTD";
  insere("Bd8emp", {emp});
  const std::string debora = "JOAO CONCEICAO DEBORA DOS SANTOS PEREIRA DE OLIVEIR";
  const std::string silva = "EMPREGADO NUMERO BAAAA SILVA DOS SANTOS ALBUQUERQUE";
  insere("Bd8vinc", {vinculoPadrao("12345678901", debora), vinculoPadrao("12056412545", silva)});
  insere("bd8resp", {responsavelPadrao()});
  ASSERT_NE(ExecutaConsistencia(programa.dados()), 0);
  const QStringList linhas = todas(erros(gdlumo::SeveridadeErros::Erros));
  const QString texto = linhas.join('\n');
  EXPECT_TRUE(linhas.contains("COMERCIO DE PRODUTOS ALIMENTICIOS JOAO CONCEICAO LTD")) << texto.toStdString();
  EXPECT_TRUE(linhas.contains(QString::fromStdString(debora))) << texto.toStdString();
  EXPECT_TRUE(linhas.contains(QString::fromStdString(silva))) << texto.toStdString();
  for (const QString& l : linhas) EXPECT_LE(l.size(), 73) << l.toStdString();
}

TEST_F(RelatorioErros, WarningsAloneAndTheirCount) {
  preencheDeclaracao();
  ASSERT_EQ(ExecutaConsistencia(programa.dados()), 3);
  // Count the warnings the run logged.
  platform::table::Table log(banco(), "Te8ErrWa");
  log.open();
  int avisos = 0;
  for (log.first(); !log.eof(); log.next()) avisos += log.value("errwar") == "war";
  log.close();
  ASSERT_GT(avisos, 0);

  const QStringList linhas = todas(erros(gdlumo::SeveridadeErros::Avisos));
  EXPECT_EQ(linhas.at(1), "RELATÓRIO DE AVISOS");
  EXPECT_TRUE(linhas.contains("Campo: Remuneração de janeiro Conteúdo: 000090000"));
  EXPECT_FALSE(linhas.join('\n').contains("0150 PIS/PASEP inválido."));
  EXPECT_TRUE(linhas.contains(QString("Total de ocorrências: %1").arg(avisos)));
}

// No log at all (no run has made one) prints a page that says so.
TEST_F(RelatorioErros, WithoutALogThereIsNothingToReport) {
  ASSERT_FALSE(banco().tableExists("Te8ErrWa"));
  const auto paginas = erros(gdlumo::SeveridadeErros::Erros);
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(paginas[0], (QStringList{"GDLUMO - Gerador de Declaração LUMO Ano-base: 2009", "RELATÓRIO DE ERROS",
                                     "Seq. Msg. Descrição", "Não há ocorrências a relatar.",
                                     "Versão 2009.01.00 Página 1"}));
}

} // namespace
