// Totals by withholding code (four variants) and monthly totals by code
// (three variants), printed from the report fixture's database and from
// the text its generation wrote, read back from the PDF.
#include "DeclaracaoRelatorios.h"

#include "platform/text/Cp1252.h"
#include "support/TestSupport.h"
#include "tests/vesk2010/layout/TextoTeste.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/valores/Monetario.h"
#include "vesk2010/reports/declaracao/FoRelatoBenefPorCodigo.h"
#include "vesk2010/reports/declaracao/FoRelatoBenefPorCodigoAnalisa.h"
#include "vesk2010/reports/totais/FoRelatoTotalMensalCodigo.h"
#include "vesk2010/reports/totais/FoRelatoTotalMensalCodigoAnalisa.h"

#include <gtest/gtest.h>

using namespace vesk;
using relatoteste::DeclaracaoRelatorios;
using relatoteste::PaginasPdf;
using relatoteste::TemLinha;
namespace fs = std::filesystem;

namespace {

// Compared as a substring, since the database form prints it on the declarant's page and leaves it
// off the fund's.
const QString kNota = QStringLiteral("** Os valores incluem o décimo terceiro salário");

// Pages are joined with a line break so that the last line of one never fuses with the first of
// the next; searches by whole line depend on that.
QString Todas(const QStringList& paginas) { return paginas.join('\n'); }

// The non-empty lines of every page, in order.
QStringList Linhas(const QStringList& paginas) { return Todas(paginas).split('\n', Qt::SkipEmptyParts); }

// Parses "1.234,56" into cents.
std::int64_t Centavos(const QString& texto) {
  // Works on a copy because remove() edits in place. Dropping both separators gives cents only
  // when the amount has two decimals: "13.500,00" becomes 1350000. Text that is no number counts
  // as 0 instead of failing.
  QString t = texto;
  return t.remove('.').remove(',').toLongLong();
}

// The sum of all amounts of each totals record of a text (types 3, 6 and 9:
// the three amount columns of every line of the code's beneficiaries, 13
// months), in the text's order.
std::vector<std::int64_t> SomasDosRegistrosDeTotais(const fs::path& texto) {
  // One sum for each totals record, with no code kept beside it, so a caller can match sums to
  // printed groups by position alone.
  std::vector<std::int64_t> somas;
  for (const std::string& linha : textoteste::Linhas(testsupport::readFile(texto))) {
    // The length test keeps every read below inside the line: the last field of a type 9 record
    // ends at 105 + 15 * 39 = 690. Lines that begin with "VESK" are left out before their ninth
    // character could be taken for a record type.
    if (linha.size() < 730 || linha.rfind("VESK", 0) == 0) continue;
    const char tipo = linha[8];
    if (tipo != '3' && tipo != '6' && tipo != '9') continue;
    // The court totals of the process form stand three columns further on.
    const std::size_t inicio = tipo == '9' ? 105 : 102;
    std::int64_t soma = 0;
    // 39 fields are 3 columns times 13 months, each 15 characters wide with no separator. The
    // amounts are whole cents, the same unit as Centavos, so the two sums compare directly. A
    // field without digits makes stoll throw, which fails the test.
    for (std::size_t k = 0; k < 39; ++k) soma += std::stoll(linha.substr(inicio + 15 * k, 15));
    somas.push_back(soma);
  }
  return somas;
}

// The sum of all amounts a group's total shows: its line and, when there is
// one, the court values under it.
std::vector<std::int64_t> SomasDosTotais(const QStringList& linhas, const QString& rotulo) {
  // For "Total: 2 13.500,00 1.430,00 1.300,00" the count 2 is skipped and the line gives 1350000 +
  // 143000 + 130000 = 1623000; a court row holding only 50,00 raises that to 1628000.
  std::vector<std::int64_t> somas;
  for (int i = 0; i < linhas.size(); ++i) {
    if (!linhas[i].startsWith(rotulo)) continue;
    std::int64_t soma = 0;
    const QStringList campos = linhas[i].mid(rotulo.size()).split(' ', Qt::SkipEmptyParts);
    for (int k = 1; k < campos.size(); ++k) soma += Centavos(campos[k]);  // past the count
    // The prefix stops before "decisão" because the database and the text forms capitalise the
    // caption differently. The caption is followed by the column headings and then the amounts,
    // hence i + 3. value() gives an empty string past the end, so a total on the very last line is
    // fine.
    if (linhas.value(i + 1).startsWith("Valores de"))
      for (const QString& v : linhas.value(i + 3).split(' ', Qt::SkipEmptyParts)) soma += Centavos(v);
    somas.push_back(soma);
  }
  return somas;
}

} // namespace

TEST(TotaisPorCodigo, AnalyticAndSyntheticFromTheDatabase) {
  DeclaracaoRelatorios f;
  f.Completa();
  ImprimeRelatoBenefPorCodigo(f.d.vesk, f.catalogo, false, true);
  const QStringList a = PaginasPdf(f.Pdf("Totais por código - analítico"));
  // Fatal, since the pages are indexed from here on: one for the declarant, one for the fund and
  // one for the court process.
  ASSERT_EQ(a.size(), 3);
  EXPECT_TRUE(TemLinha(a[0], "Beneficiário CNPJ / CPF Rendimentos Deduções Imposto retido"));
  EXPECT_TRUE(TemLinha(a[0], "Código: 0561 ** Rendimento do trabalho assalariado"));
  EXPECT_TRUE(TemLinha(a[0], "JOSE DA SILVA 111.444.777-35 500,00 0,00 0,00"));
  EXPECT_TRUE(TemLinha(a[0], "MARIA PEREIRA 529.982.247-25 13.000,00 1.430,00 1.300,00"));
  const QStringList linhas = a[0].split('\n', Qt::SkipEmptyParts);
  // The total adds up the two beneficiaries above: 500,00 + 13.000,00 = 13.500,00, with deductions
  // and tax from MARIA PEREIRA alone. The line is searched whole, so a wrong count or amount shows
  // up as not found.
  const int total0561 = linhas.indexOf("Total: 2 13.500,00 1.430,00 1.300,00");
  ASSERT_GE(total0561, 0) << a[0].toStdString();
  EXPECT_EQ(linhas.value(total0561 + 1), "Valores de decisão judicial");
  // The row two below the caption has six columns: compensation of the current year and of earlier
  // years, income, deductions, tax withheld and court deposit. The 50,00 is therefore current-year
  // compensation, which the total line itself does not include.
  EXPECT_EQ(linhas.value(total0561 + 3), "50,00 0,00 0,00 0,00 0,00 0,00");
  const int total1708 = linhas.indexOf("Total: 1 2.000,00 0,00 30,00");
  ASSERT_GE(total1708, 0);
  // 400,00 of income and 40,00 of deposit under court decision stay apart from the 2.000,00 and
  // 30,00 of the line above; neither is added to the other.
  EXPECT_EQ(linhas.value(total1708 + 3), "0,00 0,00 400,00 0,00 0,00 40,00");
  // A group without court values ends on one line.
  const int total5952 = linhas.indexOf("Total: 1 1.000,00 0,00 46,50");
  ASSERT_GE(total5952, 0);
  EXPECT_FALSE(linhas.value(total5952 + 1).startsWith("Valores"));
  EXPECT_TRUE(a[0].contains(kNota));
  // Each source from a page of its own, the fund's without the note.
  EXPECT_TRUE(TemLinha(a[1], "Fundo ou clube de investimentos: 12.345.678/0001-95"));
  EXPECT_TRUE(TemLinha(a[1], "Total: 1 20,00 0,00 3,00"));
  EXPECT_TRUE(a[1].contains("Fundo ou clube: 12.345.678/0001-95"));
  EXPECT_FALSE(a[1].contains(kNota));
  EXPECT_TRUE(TemLinha(a[2], "Processo : 12345678901234567"));
  EXPECT_TRUE(TemLinha(a[2], "Advogado/Esc. de advocacia: 529.982.247-25 / ADVOGADO TESTE"));
  EXPECT_TRUE(TemLinha(a[2], "Código: 5936 ** Rendimentos decorrentes de decisão da Justiça do Trabalho"));
  EXPECT_TRUE(a[2].contains("Processo : 12345678901234567 Página 3"));

  // Synthetic: headers and totals only, the count under "Beneficiários".
  ImprimeRelatoBenefPorCodigo(f.d.vesk, f.catalogo, false, false);
  const QStringList s = PaginasPdf(f.Pdf("Totais por código - sintético"));
  ASSERT_EQ(s.size(), 3);
  EXPECT_TRUE(TemLinha(s[0], "Beneficiários Rendimentos Deduções Imposto retido"));
  EXPECT_FALSE(Todas(s).contains("JOSE DA SILVA"));
  EXPECT_FALSE(Todas(s).contains("MARIA PEREIRA"));
  // The pattern is anchored and takes the blank after the colon, so only group total lines are
  // left and the two forms can be compared although their other lines differ.
  QStringList totaisA = Linhas(a).filter(QRegularExpression("^Total: ")),
              totaisS = Linhas(s).filter(QRegularExpression("^Total: "));
  EXPECT_EQ(totaisS, totaisA);
  // Three codes on the declarant's page, one on the fund's and one on the process's. The number
  // also keeps the comparison above from passing on two empty lists.
  EXPECT_EQ(totaisA.size(), 5);
}

TEST(TotaisPorCodigo, TheTextGivesTheTotalsOfItsTotalsRecords) {
  DeclaracaoRelatorios f;
  f.Completa();
  ImprimeRelatoBenefPorCodigo(f.d.vesk, f.catalogo, false, true);
  const fs::path texto = f.Texto();
  ImprimeRelatoBenefPorCodigoAnalisa(texto, false, true);
  // The database's PDF was the first of that title, the text's the second.
  const QStringList banco = PaginasPdf(f.Pdf("Totais por código - analítico"));
  const QStringList doTexto = PaginasPdf(f.Pdf("Totais por código - analítico (2)"));
  // The same totals as from the database, and each group's amounts add up
  // to what its totals record holds (every column of every line of the
  // code's beneficiaries).
  EXPECT_EQ(Linhas(doTexto).filter(QRegularExpression("^Total: ")), Linhas(banco).filter(QRegularExpression("^Total: ")));
  // Compares by position, so the report must print its groups in the order of the text's records,
  // besides getting each amount right.
  EXPECT_EQ(SomasDosTotais(Linhas(doTexto), "Total: "), SomasDosRegistrosDeTotais(texto));
  // Without a fixed count, two empty lists would satisfy the comparison above.
  EXPECT_EQ(SomasDosRegistrosDeTotais(texto).size(), 5u);
  ASSERT_EQ(doTexto.size(), 3);
  EXPECT_TRUE(TemLinha(doTexto[0], "MARIA PEREIRA 529.982.247-25 13.000,00 1.430,00 1.300,00"));
  // The text's own captions and labels.
  EXPECT_TRUE(TemLinha(doTexto[0], "Valores de Decisão Judicial"));
  EXPECT_TRUE(TemLinha(doTexto[0], "Comp. Ano Atual Comp. Anos Anteriores Rendimentos Deduções Imposto Retido "
                                   "Depósito Judicial"));
  // The version mark belongs to the split forms, which the next test looks for; the plain form
  // must not show it.
  EXPECT_FALSE(doTexto[0].contains("Versão 1.0"));
  EXPECT_TRUE(TemLinha(doTexto[1], "Fundo ou Clube de Investimento: 12.345.678/0001-95"));
  EXPECT_TRUE(doTexto[1].contains("Fundo ou clube de investimento: 12.345.678/0001-95 Página 2"));
  EXPECT_TRUE(TemLinha(doTexto[2], "Processo: 12345678901234567"));
  // The plain text form leaves 5936 unmarked.
  EXPECT_TRUE(TemLinha(doTexto[2], "Código: 5936 Rendimentos decorrentes de decisão da Justiça do Trabalho"));
  EXPECT_TRUE(doTexto[2].contains("Processo: 12345678901234567 Página 3"));
}

TEST(TotaisPorCodigo, SplitLayoutFromTheDatabaseAndFromTheText) {
  DeclaracaoRelatorios f;
  f.Completa();
  const fs::path texto = f.Texto();
  // The split forms print under the same title as the plain ones, so the order of these two calls
  // decides which PDF gets the "(2)". Swapping them would swap banco and doTexto below.
  ImprimeRelatoBenefPorCodigoDed(f.d.vesk, f.catalogo, false, true);
  ImprimeRelatoBenefPorCodigoAnalisaDed(texto, false, true);
  const QStringList banco = PaginasPdf(f.Pdf("Totais por código - analítico"));
  const QStringList doTexto = PaginasPdf(f.Pdf("Totais por código - analítico (2)"));
  for (const QStringList* p : {&banco, &doTexto}) {
    // The loop goes over pointers so that the address tells which report is being checked; the
    // expected captions differ between the two only in capitals.
    const bool deTexto = p == &doTexto;
    SCOPED_TRACE(deTexto ? "text" : "database");
    ASSERT_EQ(p->size(), 3);
    const QString& p1 = (*p)[0];
    EXPECT_TRUE(TemLinha(p1, "Beneficiário CNPJ / CPF Rendimentos Previdência oficial Prev. privada/FAPI Dependentes "
                             "Pensão alimentícia Imposto retido"));
    // The single deductions column is broken into four here. The whole 1.430,00 falls under
    // official social security and the other three stay at zero.
    EXPECT_TRUE(TemLinha(p1, "MARIA PEREIRA 529.982.247-25 13.000,00 1.430,00 0,00 0,00 0,00 1.300,00"));
    EXPECT_TRUE(TemLinha(p1, QString(deTexto ? "Total Código:" : "Total código:") +
                                 " 2 13.500,00 1.430,00 0,00 0,00 0,00 1.300,00"));
    EXPECT_TRUE(TemLinha(p1, "Comp. ano-calendário Comp. anos anteriores Rendimentos Previdência oficial "
                             "Prev. privada/FAPI Dependentes Pensão alimentícia Imposto retido Depósito judicial"));
    // The court row of 1708 in nine columns: the four deduction columns push the 40,00 of deposit
    // from sixth to ninth place.
    EXPECT_TRUE(TemLinha(p1, "0,00 0,00 400,00 0,00 0,00 0,00 0,00 0,00 40,00"));
    EXPECT_TRUE(TemLinha(p1, "Valores de decisão judicial"));
    EXPECT_TRUE(p1.contains("Versão 1.0"));
    EXPECT_TRUE((*p)[1].contains("Fundo ou clube: 12.345.678/0001-95"));
    // 5936 marked in the split forms.
    EXPECT_TRUE(TemLinha((*p)[2], "Código: 5936 ** Rendimentos decorrentes de decisão da Justiça do Trabalho"));
  }
}

TEST(TotaisPorCodigo, EventLineMarksAndASourceWithoutItems) {
  // The cases show what decides the line. For the CPF it follows tipoEvento: 2 prints it even with
  // situacao 0, and 0 prints none even with situacao 1. For kDeclarante tipoEvento stays 1 and
  // situacao alone turns the line on or off.
  struct Caso {
    const char* ni;
    int tipoEvento;
    std::uint8_t situacao;
    const char* linha;  // empty: no event line
  } casos[] = {
      {"52998224725", 2, 0, "Data do evento: 15/03/2009 - Saída definitiva do país"},
      {"52998224725", 1, 1, "Data do evento: 15/03/2009 - Encerramento de espólio"},
      {"52998224725", 0, 1, ""},
      {relatoteste::kDeclarante, 1, 1, "Data do evento: 15/03/2009 - Extinção"},
      {relatoteste::kDeclarante, 1, 0, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ni) + " " + std::to_string(c.tipoEvento));
    testsupport::DeclaracaoItens d("2009", c.ni);
    TColecaoVesk catalogo;
    TVesk& v = d.vesk;
    testsupport::Identifica(v, "DECLARANTE");
    v.DefineDataEvento("15/03/2009");
    v.DefineAdministradorFundos(0);
    v.TipoEvento = static_cast<std::int16_t>(c.tipoEvento);
    v.CarregaSituacaoEspecial(c.situacao);
    v.DefineVeskDk({});
    catalogo.IncluiDeclaracao(v);
    {
      // The collection and its item live in a block of their own, so both are gone before the
      // report reads the declaration.
      TColecaoVeskItem col(v, v);
      col.DefineModoLista(0);
      auto item = d.Item("3208", relatoteste::kMaria);
      item->DefineVeskItemDk({});
      testsupport::Poe(*item, {{"I", 1, 100000}});
      ASSERT_TRUE(TColecaoVeskItem::Gravado(col.GravaItem(*item)));
    }
    // The report object is driven directly, without a PDF, in the order Prepara,
    // PrimeiraImpressao, prepare(); the texts are then read from its page store, whose pages count
    // from 1.
    TFoRelatoBenefPorCodigo relato(catalogo, true);
    ASSERT_TRUE(relato.Prepara(v));
    relato.PrimeiraImpressao = true;
    ASSERT_TRUE(relato.Relatorio.prepare());
    ASSERT_EQ(relato.Relatorio.pageStore()->count(), 1);
    QStringList textos;
    for (const auto& t : relato.Relatorio.pageStore()->page(1).texts) textos << t.text;
    const QStringList eventos = textos.filter("Data do evento");
    // Tests the first character, so an empty string stands for "no event line". Where one is
    // expected, value(0) gives an empty string if it is missing, and the case fails without an
    // invalid access. simplified() evens out the spacing of the raw text.
    if (*c.linha)
      EXPECT_EQ(eventos.value(0).simplified(), QString::fromUtf8(c.linha));
    else
      EXPECT_TRUE(eventos.isEmpty()) << eventos.join('|').toStdString();
  }

  // A fund without items: its page with the source line, no group.
  DeclaracaoRelatorios f;
  f.Grava("0561", relatoteste::kMaria, "MARIA PEREIRA", {{"I", 1, 100000}});
  auto vazio = f.Fonte(0, relatoteste::kFundo, "FUNDO VAZIO");
  f.Fonte(1, relatoteste::kProcesso, "");
  ImprimeRelatoBenefPorCodigo(f.d.vesk, f.catalogo, false, true);
  const QStringList p = PaginasPdf(f.Pdf("Totais por código - analítico"));
  // Neither source has items, yet each still gets its page, which makes three with the
  // declarant's.
  ASSERT_EQ(p.size(), 3);
  EXPECT_TRUE(p[1].contains("FUNDO VAZIO"));
  EXPECT_FALSE(p[1].contains("Código:"));
  EXPECT_FALSE(p[1].contains("Total:"));
  EXPECT_TRUE(p[2].contains("Processo : 12345678901234567"));
}

TEST(TotalMensal, PlainFromTheDatabaseAndFromTheText) {
  DeclaracaoRelatorios f;
  f.Completa();
  const fs::path texto = f.Texto();
  ImprimeRelatoTotalMensalCodigo(f.d.vesk, f.catalogo, false);
  ImprimeRelatoTotalMensalCodigoAnalisa(texto, false);
  // The pages are flattened into one list, so the positions below do not depend on where a page
  // breaks. The two forms have different titles, so neither PDF carries a "(2)".
  const QStringList banco = Linhas(PaginasPdf(f.Pdf("Total mensal por código")));
  const QStringList doTexto = Linhas(PaginasPdf(f.Pdf("Relatório Total Mensal por Código")));
  for (const QStringList* l : {&banco, &doTexto}) {
    const bool deTexto = l == &doTexto;
    SCOPED_TRACE(deTexto ? "text" : "database");
    const QString total = deTexto ? "Total Código" : "Total código";
    const int c0561 = l->indexOf("Código: 0561 Rendimento do trabalho assalariado");
    ASSERT_GE(c0561, 0) << l->join('\n').toStdString();
    // 500,00 more than March, which is all that JOSE DA SILVA has for the year; the deductions and
    // the tax are those of any other month.
    EXPECT_EQ(l->value(c0561 + 1), "Janeiro 1.500,00 110,00 100,00");
    // March carries JOSE's compensation in its court row.
    const int marco = l->indexOf("Março 1.000,00 110,00 100,00", c0561);
    ASSERT_GT(marco, c0561);
    // Here the caption shares its line with the column headings, so the amounts come two lines
    // below the month and not three below, as in the totals by code.
    EXPECT_TRUE(l->value(marco + 1).startsWith(deTexto ? "Valores de Decisão Judicial" : "Valores de decisão judicial"));
    EXPECT_EQ(l->value(marco + 2), "50,00 0,00 0,00 0,00 0,00 0,00");
    // The 13th row must stand directly above the total. If both were missing this would compare 0
    // with -1, so it cannot pass by accident.
    EXPECT_EQ(l->indexOf("13º 1.000,00 110,00 100,00", c0561) + 1, l->indexOf(total + " 13.500,00 1.430,00 1.300,00"));
    // The 1708 group: twelve months, its court values in June and the total.
    const int c1708 = l->indexOf(QRegularExpression("^Código: 1708 .*"));
    const int t1708 = l->indexOf(total + " 2.000,00 0,00 30,00");
    ASSERT_GT(t1708, c1708);
    // From the code's heading up to its total, the total left out, so that rows of other groups
    // are not counted. The pattern below also accepts "13º", so a thirteenth row would make the
    // count 13 and fail.
    const QStringList grupo = l->mid(c1708, t1708 - c1708);
    EXPECT_EQ(grupo.filter(QRegularExpression("^(Janeiro|Fevereiro|Março|Abril|Maio|Junho|Julho|Agosto|Setembro|"
                                              "Outubro|Novembro|Dezembro|13º) "))
                  .size(),
              12);
    EXPECT_EQ(l->value(t1708 + 2), "0,00 0,00 400,00 0,00 0,00 40,00");
    // The court source prints too; 5936's 13th row only from the database.
    const int c5936 = l->indexOf(QRegularExpression("^Código: 5936 .*"));
    ASSERT_GT(c5936, 0);
    // The search runs from the heading to the end of the report and does not stop at the group's
    // total, so fixture data printed after 5936 with a 13th row would change the result.
    EXPECT_EQ(l->indexOf(QRegularExpression("^13º .*"), c5936) > 0, !deTexto);
  }
  EXPECT_TRUE(banco.contains("Fundo ou clube de investimentos: 12.345.678/0001-95"));
  EXPECT_TRUE(doTexto.contains("Fundo ou Clube de Investimento: 12.345.678/0001-95"));
  EXPECT_TRUE(doTexto.filter("Fundo ou Clube: 12.345.678/0001-95").size() == 1);
  EXPECT_TRUE(doTexto.contains("Ano-Calendário: 2009 Tipo: Original"));
  EXPECT_TRUE(doTexto.contains("CNPJ Nome Empresarial"));
}

TEST(TotalMensal, SplitLayout) {
  DeclaracaoRelatorios f;
  f.Completa();
  ImprimeRelatoTotalMensalCodigoDed(f.d.vesk, f.catalogo, false);
  const QStringList l = Linhas(PaginasPdf(f.Pdf("Mensal por código - total")));
  EXPECT_TRUE(l.contains("Rendimentos Previdência oficial Prev. privada/FAPI Dependentes Pensão alimentícia "
                         "Imposto retido"));
  EXPECT_TRUE(l.contains("Janeiro 1.500,00 110,00 0,00 0,00 0,00 100,00"));
  EXPECT_TRUE(l.contains("Total código 13.500,00 1.430,00 0,00 0,00 0,00 1.300,00"));
  const int marco = l.indexOf("Março 1.000,00 110,00 0,00 0,00 0,00 100,00");
  ASSERT_GE(marco, 0);
  // Compared whole, which shows that caption and headings form one line; the amounts follow at
  // marco + 2.
  EXPECT_EQ(l.value(marco + 1), "Valores de decisão judicial Comp. ano-calendário Comp. anos anteriores Rendimentos "
                                "Previdência oficial Prev. privada/FAPI Dependentes Pensão alimentícia Imposto retido "
                                "Depósito judicial");
  EXPECT_EQ(l.value(marco + 2), "50,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00");
}

TEST(TotalMensal, TheTextsYearLineTellsTheSpecialSituation) {
  for (const std::uint8_t situacao : {std::uint8_t{0}, std::uint8_t{1}}) {
    DeclaracaoRelatorios f("2008");
    f.Grava("3208", relatoteste::kMaria, "MARIA PEREIRA", {{"I", 1, 100000}});
    // Situation and date are set and the declaration stored before f.Texto() writes the text the
    // report reads. The date is the same in both rounds, so the suffix can only come from the
    // situation.
    f.d.vesk.CarregaSituacaoEspecial(situacao);
    f.d.vesk.DefineDataEvento("15/03/2008");
    f.catalogo.Grava(f.d.vesk);
    TFoRelatoTotalMensalCodigoAnalisa relato;
    ASSERT_TRUE(relato.Prepara(f.Texto()));
    relato.PrimeiraImpressao = true;
    ASSERT_TRUE(relato.Relatorio.prepare());
    QStringList textos;
    for (const auto& t : relato.Relatorio.pageStore()->page(1).texts) textos << t.text;
    // The raw text is compared without simplified(), so the two blanks before the dash and the
    // three after it are part of what is checked.
    EXPECT_EQ(textos.filter("Ano-Calendário").value(0),
              situacao ? QStringLiteral("Ano-Calendário: 2008  -   EXTINÇÃO") : QStringLiteral("Ano-Calendário: 2008"));
  }
}

TEST(TotaisPorCodigo, AFailedSumEndsEachReportWithItsMessage) {
  DeclaracaoRelatorios f;
  f.Completa();
  std::string sql = "update VESK_ITENS set ";
  // Builds "REND_01 = ..., REND_02 = ..." up to REND_13, the number padded to two digits. Only
  // rows of code 1708 are changed, so the other codes still hold sums that work.
  for (int m = 1; m <= 13; ++m) sql += (m > 1 ? ", " : "") + QString("REND_%1 = 99999999999999").arg(m, 2, 10, QChar('0')).toStdString();
  f.ExecutaSql(sql + " where TRIB_TRIBU = '1708'");
  TFoRelatoBenefPorCodigo totais(f.catalogo, true);
  ASSERT_TRUE(totais.Prepara(f.d.vesk));
  totais.PrimeiraImpressao = true;
  // The result is not checked, unlike in the other tests: what counts here is the message and the
  // progress afterwards.
  totais.Relatorio.prepare();
  TFoRelatoTotalMensalCodigo mensal(f.catalogo);
  ASSERT_TRUE(mensal.Prepara(f.d.vesk));
  mensal.PrimeiraImpressao = true;
  mensal.Relatorio.prepare();
  // Exactly one message from each report: one that went on to the next group and complained again
  // would lengthen the list. The parentheses keep the macro from splitting the braces at the
  // comma.
  EXPECT_EQ(f.d.bancos.dialogos.texts(), (QStringList{"Erro na totalização dos valores.", "Erro na totalização dos valores."}));
  // A report that ends early must still bring its progress to the end.
  EXPECT_EQ(totais.Relatorio.progress(), 100);
  EXPECT_EQ(mensal.Relatorio.progress(), 100);
}
