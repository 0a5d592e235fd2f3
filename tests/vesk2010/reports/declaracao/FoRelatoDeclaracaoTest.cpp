// The complete declaration in its four variants, printed from the report
// fixture's database and from the text its generation wrote: the month
// grids read back from the PDF, the columns each layout shows and where
// they stand on the recorded pages, the annex headers and footers, the
// question before a text with declarant errors, bad texts, and the slices
// of a preview past 500 pages.
#include "DeclaracaoRelatorios.h"

#include "ReportTestSupport.h"
#include "platform/text/Cp1252.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/report/PreviewWindow.h"
#include "support/TestSupport.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/reports/declaracao/FoImprimeDeclaracaoAnalisa.h"
#include "vesk2010/reports/declaracao/FoRelatoDeclaracao.h"

#include <QFile>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace vesk;
using relatoteste::DeclaracaoRelatorios;
using relatoteste::Linhas;
using relatoteste::Paginas;
using relatoteste::PaginasPdf;
using relatoteste::TemLinha;
using relatoteste::X;
namespace fs = std::filesystem;

namespace {

const QString kTitulo = QStringLiteral("Declaração completa");
const QString kPergunta = QStringLiteral("A declaração apresentou erros, deseja imprimí-la mesmo assim?");

// The lines of an item's block: from its code, NI and name on to the next
// item or the page's end (its suspended block included).
QStringList Bloco(const QStringList& paginas, const QString& item) {
  for (const QString& p : paginas) {
    const QStringList linhas = p.split('\n');
    // The item must match a whole line. The first page that has it wins, and an item found nowhere
    // gives an empty list, which value() and contains() take without failing.
    const int i = linhas.indexOf(item);
    if (i < 0) continue;
    QStringList bloco;
    for (int k = i + 1; k < linhas.size(); ++k) {
      if (linhas[k].startsWith("Código ") || linhas[k].startsWith("Versão 1.0")) break;
      // Blank lines are dropped so that value(0) is the block's first heading whatever the
      // spacing.
      if (!linhas[k].isEmpty()) bloco << linhas[k];
    }
    return bloco;
  }
  return {};
}

// The index of the first page that holds the line (-1 when none).
int Pagina(const QStringList& paginas, const QString& linha) {
  for (int i = 0; i < paginas.size(); ++i)
    if (TemLinha(paginas[i], linha)) return i;
  return -1;
}

bool TemDecimoTerceiro(const QStringList& bloco) {
  return std::any_of(bloco.begin(), bloco.end(), [](const QString& l) { return l.startsWith("13º "); });
}

// "595 x 842" (portrait A4) or "842 x 595" (landscape).
bool Paisagem(const QString& pdf) {
  // pdfinfo reports the size in points as width x height; output that does not match counts as
  // portrait.
  const auto m = QRegularExpression("Page size: +([\\d.]+) x ([\\d.]+)").match(reporttest::run("pdfinfo", {pdf}));
  return m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
}

// Prints through an entry routine and takes the PDF's pages away.
QStringList Imprime(DeclaracaoRelatorios& f, const std::function<void()>& imprime, bool* paisagem = nullptr) {
  // The path depends on the title alone, so an earlier PDF is removed first; left there, it would
  // pass for the result of a call that printed nothing.
  const QString pdf = f.Pdf(kTitulo);
  QFile::remove(pdf);
  imprime();
  // No file means that the routine printed nothing: the list is empty and paisagem keeps its old
  // value.
  if (!QFile::exists(pdf)) return {};
  if (paisagem) *paisagem = Paisagem(pdf);
  QStringList paginas = PaginasPdf(pdf);
  QFile::remove(pdf);
  return paginas;
}

// A copy of the text with columns replaced (1-based) in the lines of a
// record type that hold `antes` there (every line of the type when empty).
fs::path Altera(const fs::path& texto, char tipo, int coluna, const std::string& antes, const std::string& novo,
                const char* nome) {
  std::string conteudo = testsupport::readFile(texto);
  // The 1-based column becomes an offset: column 24 gives 23.
  const std::size_t c = static_cast<std::size_t>(coluna) - 1;
  for (std::size_t inicio = 0; inicio < conteudo.size();) {
    // For a last line without a line break find gives npos, and min turns it into the end of the
    // text.
    const std::size_t fim = std::min(conteudo.find('\n', inicio), conteudo.size());
    const std::string_view linha(conteudo.data() + inicio, fim - inicio);
    // The size test comes first, so a line too short for the column is skipped before substr reads
    // it. The header line starting with VESK is left out because its ninth character is no record
    // type. The replacement overwrites as many characters as it brings, so fim and the later
    // columns keep their places.
    if (linha.size() > c + novo.size() && linha[8] == tipo && !linha.starts_with("VESK") &&
        (antes.empty() || linha.substr(c, antes.size()) == antes))
      conteudo.replace(inicio + c, novo.size(), novo);
    inicio = fim + 1;
  }
  const fs::path alterado = texto.parent_path() / nome;
  testsupport::writeFile(alterado, conteudo);
  return alterado;
}

} // namespace

TEST(DeclaracaoCompleta, PlainLayoutFromTheDatabaseAndFromItsText) {
  DeclaracaoRelatorios f;
  f.Completa();
  // Set to the opposite of what is expected, so the check below proves that Imprime read a page
  // size.
  bool paisagem = true;
  const QStringList banco = Imprime(f, [&] { ImprimeRelatoDeclaracao(f.d.vesk, f.catalogo, false); }, &paisagem);
  // The pages are indexed below, so a wrong count has to stop the test here.
  ASSERT_EQ(banco.size(), 4);
  EXPECT_FALSE(paisagem);

  // The title band once: the declarant and the person responsible, names
  // written word by word.
  EXPECT_TRUE(TemLinha(banco[0], "Declarante Responsável pelo preenchimento"));
  EXPECT_TRUE(TemLinha(banco[0], "Empresa Alfa Ltda Jose da Silva"));
  EXPECT_TRUE(TemLinha(banco[0], "987.654.321-00 E-mail"));
  for (int i = 1; i < banco.size(); ++i) EXPECT_FALSE(banco[i].contains("Responsável pelo preenchimento")) << i;

  const QStringList maria = Bloco(banco, "0561 529.982.247-25 MARIA PEREIRA");
  EXPECT_EQ(maria.value(0), "Mês Rendimentos Deduções Imposto retido");
  EXPECT_TRUE(maria.contains("Jan 1.000,00 110,00 100,00"));
  // Twelve months of 1.000,00, 110,00 and 100,00 make the total row; the 13th salary stands after
  // it and is not part of it.
  EXPECT_TRUE(maria.contains("Total 12.000,00 1.320,00 1.200,00"));
  EXPECT_EQ(maria.value(maria.indexOf("Total 12.000,00 1.320,00 1.200,00") + 1), "13º 1.000,00 110,00 100,00");
  const QStringList jose = Bloco(banco, "0561 111.444.777-35 JOSE DA SILVA");
  // A compensation amount gives this block two more columns than MARIA's, so its March row carries
  // five amounts.
  EXPECT_EQ(jose.value(0), "Mês Rendimentos Deduções Imposto retido Comp. ano calendário Comp. anos anteriores");
  EXPECT_TRUE(jose.contains("Mar 0,00 0,00 0,00 50,00 0,00"));
  // A legal entity: no deductions, no 13th salary; its suspended block
  // with the deposit.
  const QStringList beta = Bloco(banco, "1708 99.988.877/0001-08 EMPRESA BETA SA");
  EXPECT_FALSE(TemDecimoTerceiro(beta));
  EXPECT_TRUE(beta.contains("Tributação com exigibilidade suspensa"));
  EXPECT_TRUE(beta.contains("Mês Rendimentos Imposto retido Depósito judicial"));
  EXPECT_TRUE(beta.contains("Jun 400,00 0,00 40,00"));
  // The same beneficiary under another code has its own block, without the suspended part.
  EXPECT_FALSE(Bloco(banco, "5952 99.988.877/0001-08 EMPRESA BETA SA").contains("Tributação com exigibilidade suspensa"));

  // The fund from a new page, its box in the header, its footer.
  const int fundo = Pagina(banco, "Fundo ou clube de investimentos");
  // Index 2 is the third page: the declarant's own items take the first two, the fund the third
  // and the process the fourth.
  ASSERT_EQ(fundo, 2);
  EXPECT_FALSE(TemLinha(banco[1], "6800 529.982.247-25 MARIA PEREIRA"));
  EXPECT_TRUE(TemLinha(banco[fundo], "12.345.678/0001-95 FUNDO TESTE"));
  EXPECT_TRUE(TemLinha(banco[fundo], "6800 529.982.247-25 MARIA PEREIRA"));
  EXPECT_TRUE(TemLinha(banco[fundo], "Fundo ou clube: 12.345.678/0001-95"));
  EXPECT_FALSE(banco[1].contains("Fundo ou clube:"));
  // The process with its lawyer; 5936 shows the 13th salary.
  EXPECT_TRUE(TemLinha(banco[3], "Processo:"));
  EXPECT_TRUE(TemLinha(banco[3], "Número CPF Advogado/Escritório de advocacia"));
  EXPECT_TRUE(TemLinha(banco[3], "12345678901234567 529.982.247-25 ADVOGADO TESTE"));
  EXPECT_TRUE(TemLinha(banco[3], "Processo: 12345678901234567"));
  const QStringList processo = Bloco(banco, "5936 111.444.777-35 JOSE DA SILVA");
  EXPECT_TRUE(processo.contains("Fev 30,00 0,00 3,00"));
  EXPECT_TRUE(processo.contains("13º 0,00 0,00 0,00"));
  // Tested with contains because the line goes on after "Data: " with text this test does not fix.
  EXPECT_TRUE(banco[3].contains("Versão 1.0 Declarante: 11.222.333/0001-81 Data: "));

  // The same declaration from its text: the same month figures, with the
  // text form's differences.
  const QStringList texto = Imprime(f, [&] { ImprimeDeclaracaoAnalisa(f.Texto(), false); }, &paisagem);
  ASSERT_EQ(texto.size(), 4);
  EXPECT_FALSE(paisagem);
  EXPECT_TRUE(TemLinha(texto[0], "987.654.321-00 E-Mail"));
  // These four blocks must agree line for line in both sources. The items under 1708 and 5936 are
  // checked apart, since their rows differ.
  for (const char* item : {"0561 529.982.247-25 MARIA PEREIRA", "0561 111.444.777-35 JOSE DA SILVA",
                           "5952 99.988.877/0001-08 EMPRESA BETA SA", "6800 529.982.247-25 MARIA PEREIRA"})
    EXPECT_EQ(Bloco(texto, item), Bloco(banco, item)) << item;
  // The suspended block shows its deductions column.
  const QStringList betaTexto = Bloco(texto, "1708 99.988.877/0001-08 EMPRESA BETA SA");
  EXPECT_TRUE(betaTexto.contains("Mês Rendimentos Deduções Imposto retido Depósito judicial"));
  // One amount more than the database's "Jun 400,00 0,00 40,00": the deductions column comes
  // between income and tax.
  EXPECT_TRUE(betaTexto.contains("Jun 400,00 0,00 0,00 40,00"));
  EXPECT_FALSE(TemDecimoTerceiro(betaTexto));
  // No 13th salary for 5936 here.
  const QStringList processoTexto = Bloco(texto, "5936 111.444.777-35 JOSE DA SILVA");
  EXPECT_TRUE(processoTexto.contains("Fev 30,00 0,00 3,00"));
  EXPECT_FALSE(TemDecimoTerceiro(processoTexto));
  EXPECT_TRUE(TemLinha(texto[2], "Fundo ou Clube de Investimento:"));
  EXPECT_TRUE(TemLinha(texto[2], "CNPJ Nome Empresarial"));
  EXPECT_TRUE(TemLinha(texto[2], "Fundo clube: 12.345.678/0001-95"));
  EXPECT_TRUE(TemLinha(texto[3], "12345678901234567 529.982.247-25 ADVOGADO TESTE"));
  EXPECT_TRUE(TemLinha(texto[3], "Processo: 12345678901234567"));
}

TEST(DeclaracaoCompleta, SplitLayoutFromTheDatabaseAndFromItsText) {
  DeclaracaoRelatorios f;
  f.Completa();
  bool paisagem = false;
  const QStringList banco = Imprime(f, [&] { ImprimeRelatoDeclaracaoDed(f.d.vesk, f.catalogo, false); }, &paisagem);
  EXPECT_TRUE(paisagem);
  const QStringList texto = Imprime(f, [&] { ImprimeDeclaracaoAnalisaDed(f.Texto(), false); }, &paisagem);
  EXPECT_TRUE(paisagem);
  // Both prints pass the same checks. The address tells which one is at hand, and deTexto picks
  // the wording where the two forms differ.
  for (const QStringList* paginas : {&banco, &texto}) {
    const bool deTexto = paginas == &texto;
    SCOPED_TRACE(deTexto ? "text" : "database");
    const QString rendimentos = deTexto ? "Rend. tributáveis" : "Rendimentos";
    const QStringList maria = Bloco(*paginas, "0561 529.982.247-25 MARIA PEREIRA");
    EXPECT_EQ(maria.value(0), "Rendimentos tributáveis");
    EXPECT_EQ(maria.value(1), "Mês " + rendimentos +
                                  " Previdência oficial Prev. privada/FAPI Dependentes Pensão alimentícia Imposto retido");
    // The plain layout's single deduction of 110,00 now stands under the first of four deduction
    // columns.
    EXPECT_TRUE(maria.contains("Jan 1.000,00 110,00 0,00 0,00 0,00 100,00"));
    EXPECT_TRUE(maria.contains("Total 12.000,00 1.320,00 0,00 0,00 0,00 1.200,00"));
    EXPECT_TRUE(maria.contains("13º 1.000,00 110,00 0,00 0,00 0,00 100,00"));
    // The compensation columns under their heading.
    const QStringList jose = Bloco(*paginas, "0561 111.444.777-35 JOSE DA SILVA");
    EXPECT_EQ(jose.value(0), "Rendimentos tributáveis Compensação judicial");
    // Eight amounts: income, four deductions, tax, and the two compensation columns with 50,00 in
    // the first.
    EXPECT_TRUE(jose.contains("Mar 0,00 0,00 0,00 0,00 0,00 0,00 50,00 0,00"));
    // A legal entity: no deduction column anywhere, tax and deposit beside
    // the income.
    const QStringList beta = Bloco(*paginas, "1708 99.988.877/0001-08 EMPRESA BETA SA");
    EXPECT_TRUE(beta.contains("Mês " + rendimentos + " Imposto retido"));
    EXPECT_TRUE(beta.contains("Jun 2.000,00 30,00"));
    EXPECT_FALSE(TemDecimoTerceiro(beta));
    EXPECT_TRUE(beta.contains("Mês Rendimentos tributáveis IRRF Depósito judicial"));
    EXPECT_TRUE(beta.contains("Jun 400,00 0,00 40,00"));
    // 5936 admits no private pension: its column is out.
    const QStringList processo = Bloco(*paginas, "5936 111.444.777-35 JOSE DA SILVA");
    EXPECT_TRUE(processo.contains("Mês " + rendimentos + " Previdência oficial Dependentes Pensão alimentícia Imposto retido"));
    EXPECT_TRUE(processo.contains("Fev 30,00 0,00 0,00 0,00 3,00"));
    EXPECT_TRUE(processo.contains("13º 0,00 0,00 0,00 0,00 0,00"));
    const int fundo = Pagina(*paginas, "12.345.678/0001-95 FUNDO TESTE");
    // Pagina gives -1 when the line is missing and 0 for the title page; both must stop the test
    // before at() uses the index.
    ASSERT_GT(fundo, 0);
    EXPECT_TRUE(paginas->at(fundo).contains(deTexto ? "Fundo clube: 12.345.678/0001-95" : "Fundo ou clube: 12.345.678/0001-95"));
    EXPECT_TRUE(paginas->at(fundo).contains(deTexto ? "Fundo ou Clube de Investimento:" : "Fundo ou clube de investimentos"));
    // The lawyer joined by one blank.
    EXPECT_GE(Pagina(*paginas, "12345678901234567 529.982.247-25 ADVOGADO TESTE"), fundo);
  }
}

TEST(DeclaracaoCompleta, SplitColumnsCloseUpWhereColumnsAreHidden) {
  // Grava takes a series, a month and an amount in hundredths: 100000 prints as 1.000,00.
  DeclaracaoRelatorios f;
  // 0561 admits the four deductions, 5936 all but the private pension,
  // 3208 only two of the three the columns need; JOSE has compensation.
  f.Grava("0561", relatoteste::kMaria, "MARIA PEREIRA", {{"I", 1, 100000}, {"O", 1, 11000}});
  f.Grava("5936", relatoteste::kMaria, "MARIA PEREIRA", {{"I", 2, 100000}, {"E", 2, 5000}});
  f.Grava("3208", relatoteste::kMaria, "MARIA PEREIRA", {{"I", 3, 100000}, {"E", 3, 5000}});
  f.Grava("0561", relatoteste::kJose, "JOSE DA SILVA", {{"I", 1, 50000}, {"ca", 3, 5000}});
  TFoRelatoDeclaracaoDed relato(f.catalogo);
  ASSERT_TRUE(relato.Prepara(f.d.vesk));
  // Paginas runs the report; the store taken after it holds the same pages with the position of
  // each text.
  const auto paginas = Paginas(relato);
  const auto& store = *relato.Relatorio.pageStore();
  // Each block's column titles, and the page it stands on.
  std::map<QString, std::pair<int, QString>> titulos;
  for (int n = 1; n <= store.count(); ++n) {
    const QStringList& linhas = paginas[static_cast<std::size_t>(n - 1)];
    // The key is the item line's first 17 characters, as in "0561 529.982.247-", which keeps the
    // two 0561 blocks apart. The column titles are two lines below the item, after the
    // "Rendimentos tributáveis" heading.
    for (int i = 0; i < linhas.size(); ++i)
      if (linhas[i].startsWith("0561 ") || linhas[i].startsWith("5936 ") || linhas[i].startsWith("3208 "))
        titulos[linhas[i].left(17)] = {n, linhas.value(i + 2)};
  }
  ASSERT_EQ(titulos.size(), 4u);
  const auto [p0561, t0561] = titulos["0561 529.982.247-"];
  const auto [p5936, t5936] = titulos["5936 529.982.247-"];
  const auto [p3208, t3208] = titulos["3208 529.982.247-"];
  const auto [pJose, tJose] = titulos["0561 111.444.777-"];
  EXPECT_EQ(t5936, "Mês Rendimentos Previdência oficial Dependentes Pensão alimentícia Imposto retido");
  // The amount recorded in series E does not bring the deduction columns back: the code's own
  // settings decide.
  EXPECT_EQ(t3208, "Mês Rendimentos Imposto retido");
  EXPECT_EQ(tJose, "Mês Rendimentos Previdência oficial Prev. privada/FAPI Dependentes Pensão alimentícia Imposto "
                   "retido Comp. ano-calendário Comp. anos anteriores");
  // Where a column title of a block stands: the first one below the
  // block's code.
  auto x = [&](int pagina, const char* codigo, const char* titulo) {
    // Here y grows down the page. topo is the baseline of the first text equal to the code, and
    // the title with the smallest baseline below it wins; its anchor is the horizontal place. -1
    // means not found.
    const auto& textos = store.page(pagina).texts;
    double topo = -1, achado = -1, y = 1e9;
    for (const auto& t : textos)
      if (t.text == QString::fromLatin1(codigo) && topo < 0) topo = t.baseline.y();
    for (const auto& t : textos)
      if (t.text == QString::fromUtf8(titulo) && t.baseline.y() > topo && t.baseline.y() < y) {
        y = t.baseline.y();
        achado = t.anchor;
      }
    return achado;
  };
  // The first column that stands in a place is the one the others closed
  // up into.
  const double lugar1 = x(p0561, "0561", "Previdência oficial"), lugar2 = x(p0561, "0561", "Prev. privada/FAPI");
  // Fails as well when both titles are missing, since both places are then -1.
  ASSERT_GT(lugar2, lugar1);
  EXPECT_EQ(x(p3208, "3208", "Imposto retido"), lugar1);  // tax right after the income
  EXPECT_EQ(x(p5936, "5936", "Dependentes"), lugar2);     // dependants in the private pension's place
  EXPECT_EQ(x(pJose, "0561", "Dependentes"), x(p0561, "0561", "Dependentes"));
}

TEST(DeclaracaoCompleta, PlainDeductionsColumnByCodeYearAndBeneficiary) {
  struct Caso {
    const char* ano;
    const char* codigo;
    const char* ni;
    std::vector<testsupport::Valor> valores;
    const char* titulos;
    const char* janeiro;
  } casos[] = {
      // From 2007 the code's four flags decide, and the column shows the
      // month's sum of the four series.
      {"2009", "3208", relatoteste::kMaria, {{"I", 1, 100000}, {"E", 1, 5000}, {"A", 1, 2000}},
       "Mês Rendimentos Deduções Imposto retido", "Jan 1.000,00 70,00 0,00"},
      {"2009", "3223", relatoteste::kMaria, {{"I", 1, 100000}}, "Mês Rendimentos Imposto retido", "Jan 1.000,00 0,00"},
      {"2009", "0561", relatoteste::kBeta, {{"I", 1, 100000}}, "Mês Rendimentos Imposto retido", "Jan 1.000,00 0,00"},
      // Before 2007 the code's one flag.
      {"2006", "0561", relatoteste::kMaria, {{"I", 1, 100000}, {"D", 1, 3000}},
       "Mês Rendimentos Deduções Imposto retido", "Jan 1.000,00 30,00 0,00"},
      {"2006", "3223", relatoteste::kMaria, {{"I", 1, 100000}}, "Mês Rendimentos Imposto retido", "Jan 1.000,00 0,00"},
  };
  // In the first case the two amounts of 5000 and 2000 add up to 70,00. Code 3223 gives no column
  // in 2009 or in 2006, and 0561 in 2009 gives none to a legal entity.
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ano) + " " + c.codigo + " " + c.ni);
    // Each case gets its own fixture in its own year, so the report holds one item and one page.
    DeclaracaoRelatorios f(c.ano);
    f.Grava(c.codigo, c.ni, "BENEFICIARIO", c.valores);
    TFoRelatoDeclaracao relato(f.catalogo);
    ASSERT_TRUE(relato.Prepara(f.d.vesk));
    const auto paginas = Paginas(relato);
    ASSERT_EQ(paginas.size(), 1u);
    // contains on the list compares whole lines, so titles without "Deduções" do not match a row
    // that has it.
    EXPECT_TRUE(paginas[0].contains(QString::fromUtf8(c.titulos))) << paginas[0].join('\n').toStdString();
    EXPECT_TRUE(paginas[0].contains(QString::fromUtf8(c.janeiro)));
  }
}

TEST(DeclaracaoCompleta, ThirteenthSalaryRowByCodeYearBeneficiaryAndForm) {
  struct Caso {
    const char* ano;
    const char* codigo;
    const char* ni;
    bool dividido;
    bool decimo;
  } casos[] = {
      {"2009", "0588", relatoteste::kMaria, false, true},  {"2009", "3208", relatoteste::kMaria, false, false},
      {"2009", "0561", relatoteste::kBeta, false, false},  {"2009", "0561", relatoteste::kBeta, true, false},
      {"2009", "3208", relatoteste::kMaria, true, false},  {"2009", "5936", relatoteste::kMaria, true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ano) + " " + c.codigo + " " + c.ni + (c.dividido ? " split" : " plain"));
    DeclaracaoRelatorios f(c.ano);
    // Each case records an amount for month 13, so a row left out comes from the layout's rules
    // and not from an absent amount.
    f.Grava(c.codigo, c.ni, "BENEFICIARIO", {{"I", 1, 100000}, {"I", 13, 100000}});
    // The split report derives from the plain one, so both run through the same pointer and the
    // same steps.
    std::unique_ptr<TFoRelatoDeclaracao> relato = c.dividido ? std::make_unique<TFoRelatoDeclaracaoDed>(f.catalogo)
                                                             : std::make_unique<TFoRelatoDeclaracao>(f.catalogo);
    ASSERT_TRUE(relato->Prepara(f.d.vesk));
    const auto paginas = Paginas(*relato);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(TemDecimoTerceiro(paginas[0]), c.decimo) << paginas[0].join('\n').toStdString();
  }

  // The plain text-fed form shows it for a legal entity too.
  DeclaracaoRelatorios f;
  f.Completa();
  // Columns 24 to 27 of a type-2 record hold the code. Changing 1708 to 0588 gives the legal
  // entity a code whose row the plain form shows for a person.
  const fs::path texto = Altera(f.Texto(), '2', 24, "1708", "0588", "Declar0588.txt");
  const QStringList paginas = Imprime(f, [&] { ImprimeDeclaracaoAnalisa(texto, false); });
  const QStringList beta = Bloco(paginas, "0588 99.988.877/0001-08 EMPRESA BETA SA");
  ASSERT_FALSE(beta.isEmpty()) << paginas.join('\f').toStdString();
  EXPECT_TRUE(TemDecimoTerceiro(beta));
}

TEST(DeclaracaoCompleta, SuspendedBlockOnlyForSuspendedSeriesNotForADepositAlone) {
  DeclaracaoRelatorios f;
  f.Grava("0561", relatoteste::kMaria, "MARIA PEREIRA", {{"I", 1, 100000}});
  f.Grava("0561", relatoteste::kJose, "JOSE DA SILVA", {{"I", 1, 100000}, {"si", 2, 30000}, {"j", 2, 4000}});
  // The deposit goes in by SQL so that MARIA has it without any suspended series. The item is
  // found by the NI's first nine digits, which is how E_NR_PF_PJ stores a person: 529982247.
  f.ExecutaSql("insert into JUDICIAIS (E_VESK_ITEM_DK, DEPOSITO_05) select VESK_ITEM_DK, 25 from VESK_ITENS "
               "where E_NR_PF_PJ = '" + std::string(relatoteste::kMaria).substr(0, 9) + "'");
  for (bool dividido : {false, true}) {
    SCOPED_TRACE(dividido ? "split" : "plain");
    const QStringList paginas = Imprime(f, [&] {
      if (dividido)
        ImprimeRelatoDeclaracaoDed(f.d.vesk, f.catalogo, false);
      else
        ImprimeRelatoDeclaracao(f.d.vesk, f.catalogo, false);
    });
    EXPECT_FALSE(Bloco(paginas, "0561 529.982.247-25 MARIA PEREIRA").contains("Tributação com exigibilidade suspensa"));
    const QStringList jose = Bloco(paginas, "0561 111.444.777-35 JOSE DA SILVA");
    const int sj = jose.indexOf("Tributação com exigibilidade suspensa");
    // The position must be above 0, because the block opens with the ordinary month table and the
    // suspended part follows it.
    ASSERT_GT(sj, 0) << paginas.join('\f').toStdString();
    // mid(sj) limits the checks to the suspended part; the ordinary part has rows of its own that
    // could match. The plain form puts the deductions in one amount, the split form in four, so
    // the same month has four or seven amounts.
    EXPECT_TRUE(jose.mid(sj).contains(dividido ? "Fev 300,00 0,00 0,00 0,00 0,00 0,00 40,00" : "Fev 300,00 0,00 0,00 40,00"));
    // 0561: the block's own 13th-month row.
    EXPECT_TRUE(TemDecimoTerceiro(jose.mid(sj)));
  }
}

TEST(DeclaracaoCompleta, CourtAnnexHeadersByYearAndTheProcessLineOf2005) {
  {
    // A process whose lawyer has neither NI nor name.
    DeclaracaoRelatorios f;
    auto processo = f.Fonte(1, relatoteste::kProcesso, "");
    // With the lawyer's kind set to null the heading cannot choose between CPF and CNPJ and names
    // both.
    f.ExecutaSql("update FONTES set NR_ADVOGADO = '', NM_ADVOGADO = '', IN_PF_PJ_ADVOGADO = null where IN_TIPO = 1");
    f.Grava("5936", relatoteste::kJose, "JOSE DA SILVA", {{"I", 2, 3000}}, processo.get());
    for (bool dividido : {false, true}) {
      const QStringList paginas = Imprime(f, [&] {
        if (dividido)
          ImprimeRelatoDeclaracaoDed(f.d.vesk, f.catalogo, false);
        else
          ImprimeRelatoDeclaracao(f.d.vesk, f.catalogo, false);
      });
      // The declarant has no items of its own, so the first page holds the title and the annex
      // starts on the second.
      ASSERT_EQ(paginas.size(), 2) << dividido;
      EXPECT_TRUE(TemLinha(paginas[1], "Número CPF/CNPJ Advogado/Escritório de advocacia"));
      EXPECT_TRUE(TemLinha(paginas[1], "12345678901234567 Não informado"));
    }
  }
  for (const char* ano : {"2004", "2005"}) {
    // Up to 2005 the lawyer is the source; from 2005 its items carry the
    // process line, which stays on for the rest of the report.
    SCOPED_TRACE(ano);
    DeclaracaoRelatorios f(ano);
    auto escritorio = f.Fonte(1, relatoteste::kJose, "ESCRITORIO SILVA");
    f.Grava("5936", relatoteste::kMaria, "MARIA PEREIRA", {{"I", 2, 3000}}, escritorio.get());
    // The process data go straight into the item's row for both years; the year alone then decides
    // whether the line is printed.
    f.ExecutaSql("update VESK_ITENS set E_PROCESSO = '200512345', E_VARA = '3A VARA', E_MUNICIPIO = 'BRASILIA' "
                 "where TRIB_TRIBU = '5936'");
    const QStringList paginas = Imprime(f, [&] { ImprimeRelatoDeclaracao(f.d.vesk, f.catalogo, false); });
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(TemLinha(paginas[1], "Advogado/Escritório de advocacia"));
    EXPECT_TRUE(TemLinha(paginas[1], "CPF Nome"));
    EXPECT_TRUE(TemLinha(paginas[1], "111.444.777-35 ESCRITORIO SILVA"));
    EXPECT_TRUE(TemLinha(paginas[1], "Adv/Esc de advocacia: 111.444.777-35"));
    // Compares two truth values: the line must be there in 2005 and must not be there in 2004.
    EXPECT_EQ(TemLinha(paginas[1], "Número do Processo: 200512345 Vara: 3A VARA Cidade/Comarca: BRASILIA"),
              std::string(ano) == "2005")
        << paginas[1].toStdString();
  }
}

TEST(DeclaracaoCompleta, EventLineOfEachFormInTheSpecialSituation) {
  DeclaracaoRelatorios f;
  f.Grava("0561", relatoteste::kMaria, "MARIA PEREIRA", {{"I", 1, 100000}});
  TVesk& v = f.d.vesk;
  // The event must be set and stored through the catalogue before the text is generated; otherwise
  // the text-fed forms would have no event to show.
  v.CarregaSituacaoEspecial(1);
  v.DefineDataEvento("15/03/2009");
  f.catalogo.Grava(v);
  const fs::path texto = f.Texto();
  struct Caso {
    std::function<void()> imprime;
    const char* linha;
  } casos[] = {
      {[&] { ImprimeRelatoDeclaracao(v, f.catalogo, false); }, "Data do evento: 15/03/2009   -   Extinção"},
      {[&] { ImprimeRelatoDeclaracaoDed(v, f.catalogo, false); }, "Data do evento: 15/03/2009  -   Extinção"},
      {[&] { ImprimeDeclaracaoAnalisa(texto, false); }, "Data do evento: 15/03/2009  -   Extinção"},
      {[&] { ImprimeDeclaracaoAnalisaDed(texto, false); }, "Data do evento: 15/03/2009 -    Extinção"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha);
    const QStringList paginas = Imprime(f, c.imprime);
    ASSERT_EQ(paginas.size(), 1);
    // The PDF collapses the blanks; the separator's own blanks are the
    // label's.
    EXPECT_TRUE(TemLinha(paginas[0], QString::fromUtf8(c.linha).replace(QRegularExpression(" +"), " ")));
  }
  // The labels themselves.
  TFoRelatoDeclaracao banco(f.catalogo);
  ASSERT_TRUE(banco.Prepara(v));
  // The page store keeps each label's text as it was set, so the exact number of blanks around the
  // dash can be compared here, which the PDF cannot show.
  EXPECT_TRUE(Paginas(banco)[0].contains(QStringLiteral("Data do evento: 15/03/2009   -   Extinção")));
  TFoImprimeDeclaracaoAnalisaDed dividido;
  ASSERT_TRUE(dividido.Prepara(texto));
  EXPECT_TRUE(Paginas(dividido)[0].contains(QStringLiteral("Data do evento: 15/03/2009 -    Extinção")));
}

TEST(DeclaracaoCompleta, ATextWithDeclarantErrorsAsksBeforePrinting) {
  DeclaracaoRelatorios f;
  f.Completa();
  const fs::path correto = f.Texto();
  // Columns 477-478 must hold "00".
  const fs::path texto = Altera(correto, '1', 477, "", "99", "DeclarErro.txt");
  auto& dialogos = f.d.bancos.dialogos;
  for (bool dividido : {false, true}) {
    SCOPED_TRACE(dividido ? "split" : "plain");
    auto imprime = [&] {
      if (dividido)
        ImprimeDeclaracaoAnalisaDed(texto, false);
      else
        ImprimeDeclaracaoAnalisa(texto, false);
    };
    // The answer is queued before the call, because the question comes up inside it.
    dialogos.answer(platform::Result::No);
    EXPECT_TRUE(Imprime(f, imprime).isEmpty());
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_EQ(dialogos.texts().last(), kPergunta);
    EXPECT_EQ(dialogos.shown().back().type, platform::DialogType::Error);
    EXPECT_EQ(dialogos.shown().back().buttons, platform::Button::Yes | platform::Button::No);
    // Also while the pending-issues window is open, where the numbered
    // messages stay silent.
    QWidget pendencias;
    JanelasPrincipais::FoPendencias = &pendencias;
    dialogos.answer(platform::Result::Yes);
    const QStringList paginas = Imprime(f, imprime);
    // Set back before pendencias goes out of scope, since the pointer does not own the widget and
    // would dangle.
    JanelasPrincipais::FoPendencias = nullptr;
    // The count goes on from the first question, so 2 means that it was asked again.
    EXPECT_EQ(dialogos.texts().size(), 2);
    ASSERT_FALSE(paginas.isEmpty());
    EXPECT_TRUE(Bloco(paginas, "0561 529.982.247-25 MARIA PEREIRA").contains(
        dividido ? "Jan 1.000,00 110,00 0,00 0,00 0,00 100,00" : "Jan 1.000,00 110,00 100,00"));
    // Emptied so that the counts start from 0 again for the other layout.
    dialogos.clear();
  }
  // A text without errors asks nothing; the list never asks.
  EXPECT_FALSE(Imprime(f, [&] { ImprimeDeclaracaoAnalisa(correto, false); }).isEmpty());
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join('|').toStdString();
}

TEST(DeclaracaoCompleta, ATextWithoutDeclarantPrintsTheDefaultsAndAnUnreadableOneNothing) {
  DeclaracaoRelatorios f;
  f.Completa();
  // Without its type-1 record: the search reads to the end, and the first
  // page shows the scratch declaration's defaults, without a question.
  std::string sem;
  std::istringstream linhas(testsupport::readFile(f.Texto()));
  // A line is kept when it is too short to have a type, has another type, or is the VESK header.
  // getline takes off the line feed but leaves a carriage return in place, so adding the line feed
  // restores the line's ending.
  for (std::string linha; std::getline(linhas, linha);)
    if (linha.size() < 9 || linha[8] != '1' || linha.rfind("VESK", 0) == 0) sem += linha + "\n";
  const fs::path semDeclarante = f.Dados() / "SemDeclarante.txt";
  testsupport::writeFile(semDeclarante, sem);
  const QStringList paginas = Imprime(f, [&] { ImprimeDeclaracaoAnalisa(semDeclarante, false); });
  // The items are still in the text, but the search for the declarant has read past them, so no
  // further page follows.
  ASSERT_EQ(paginas.size(), 1);
  EXPECT_TRUE(TemLinha(paginas[0], "Ano-calendário: 2009 Tipo: Original"));
  EXPECT_TRUE(TemLinha(paginas[0], "Declarante Responsável pelo preenchimento"));
  EXPECT_FALSE(paginas[0].contains("MARIA"));
  EXPECT_TRUE(f.d.bancos.dialogos.texts().isEmpty());

  // A text whose reading fails: the message, then no report.
  const QStringList ilegivel = Imprime(f, [&] { ImprimeDeclaracaoAnalisa("/proc/self/mem", false); });
  EXPECT_TRUE(ilegivel.isEmpty());
  EXPECT_EQ(f.d.bancos.dialogos.texts(), QStringList{"Erro de acesso ao arquivo."});
}

TEST(DeclaracaoCompleta, ADeclarantWithoutItemsHasItsTitleAloneOnTheFirstPage) {
  DeclaracaoRelatorios f;
  auto fundo = f.Fonte(0, relatoteste::kFundo, "FUNDO TESTE");
  // The one item belongs to the fund; with none of its own, the declarant's title is followed by a
  // page break instead of an item.
  f.Grava("6800", relatoteste::kMaria, "MARIA PEREIRA", {{"I", 1, 2000}, {"T", 1, 300}}, fundo.get());
  const fs::path texto = f.Texto();
  // Forms 0 and 1 read the database, 2 and 3 the text, and all four must break the pages alike.
  for (int forma = 0; forma < 4; ++forma) {
    SCOPED_TRACE(forma);
    const QStringList paginas = Imprime(f, [&] {
      switch (forma) {
      case 0: ImprimeRelatoDeclaracao(f.d.vesk, f.catalogo, false); break;
      case 1: ImprimeRelatoDeclaracaoDed(f.d.vesk, f.catalogo, false); break;
      case 2: ImprimeDeclaracaoAnalisa(texto, false); break;
      default: ImprimeDeclaracaoAnalisaDed(texto, false);
      }
    });
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(TemLinha(paginas[0], "Declarante Responsável pelo preenchimento"));
    EXPECT_FALSE(paginas[0].contains("FUNDO TESTE"));
    EXPECT_FALSE(paginas[0].contains("Código"));
    EXPECT_TRUE(TemLinha(paginas[1], "12.345.678/0001-95 FUNDO TESTE"));
    EXPECT_TRUE(TemLinha(paginas[1], "6800 529.982.247-25 MARIA PEREIRA"));
  }
}

namespace {

// A declaration of a few items of its own and many in a fund, written
// straight into its tables in one transaction, and its text.
struct Volumosa {
  // The fund comes from the fixture, the mass of rows from two prepared statements run in one
  // transaction, which spares a call to Grava for each of the items.
  Volumosa(int proprios, int doFundo) {
    auto fundo = f.Fonte(0, relatoteste::kFundo, "FUNDO TESTE");
    platform::fb::Transaction t(TColecao::ObtemBancoDeclaracao());
    platform::fb::Query beneficiario(&t), item(&t);
    beneficiario.setSql("insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, NM_NM_EMPR_CV) "
                        "values ('1', :NR, :NOME, :NOME)");
    item.setSql("insert into VESK_ITENS (VESK_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, REND_01, "
                "IRRF_01) values (:DK, :FONTE, :CODIGO, '1', :NR, 100, 1)");
    beneficiario.prepare();
    item.prepare();
    const std::string chaveFundo = fundo->ObtemFonteDk();
    for (int i = 0; i < proprios + doFundo; ++i) {
      // The numbers run from 100000000 on, so each has nine digits and none repeats.
      const std::string nr = std::to_string(100000000 + i);
      beneficiario.setParam("NR", platform::fb::Value::text(nr));
      beneficiario.setParam("NOME", platform::fb::Value::text("BENEFICIARIO " + std::to_string(i)));
      beneficiario.execute();
      const bool proprio = i < proprios;
      item.setParam("DK", platform::fb::Value::integer(1000 + i));
      // The first proprios rows belong to source 1, the declarant itself, the rest to the fund:
      // with 30 and 1600, row 29 is the last own one.
      item.setParam("FONTE", platform::fb::Value::integer(proprio ? 1 : std::stoi(chaveFundo)));
      item.setParam("CODIGO", platform::fb::Value::text(proprio ? "3208" : "6800"));
      item.setParam("NR", platform::fb::Value::text(nr));
      item.execute();
    }
    // Makes the rows visible to the other transactions that print and write the text.
    t.commit();
  }
  // As a member it is built before the constructor's body runs, so its database is ready for the
  // inserts.
  DeclaracaoRelatorios f;
};

} // namespace

TEST(DeclaracaoCompleta, PreviewPast500PagesStartsItsSecondSliceWithoutTheTitleAndInsideTheFund) {
  // The 30 own items end long before page 500, so the break between the slices falls among the
  // 1600 of the fund.
  Volumosa v(30, 1600);
  const fs::path texto = v.f.Texto();
  for (bool deTexto : {false, true}) {
    SCOPED_TRACE(deTexto ? "text" : "database");
    // Filled by the timer, one entry for each slice shown; declared inside the loop so that each
    // source starts with empty lists.
    std::vector<int> paginas;
    std::vector<QStringList> primeiras;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      auto* janela = platform::report::PreviewWindow::current();
      if (!janela || !janela->generationEnded()) return;
      const auto& store = *janela->view().pageStore();
      paginas.push_back(store.count());
      // page(1) is the first page of the slice on view: the store counts from 1 again in the
      // second slice, while its footer says 501.
      primeiras.push_back(Linhas(store.page(1)));
      auto* proximas = janela->findChild<QToolButton*>("ProximasPaginas");
      if (proximas->isEnabled())
        proximas->click();
      else
        janela->closeButton();
    });
    vigia.start(20);
    if (deTexto)
      ImprimeDeclaracaoAnalisa(texto, true);
    else
      ImprimeRelatoDeclaracao(v.f.d.vesk, v.f.catalogo, true);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(paginas[0], 500);
    EXPECT_GT(paginas[1], 20);
    EXPECT_TRUE(primeiras[0].contains("Declarante Responsável pelo preenchimento"));
    // Page 501: no title band, the fund's box again, its footer.
    const QStringList& p501 = primeiras[1];
    EXPECT_FALSE(p501.join('\n').contains("Responsável pelo preenchimento")) << p501.join('\n').toStdString();
    EXPECT_TRUE(p501.contains(deTexto ? "Fundo ou Clube de Investimento:" : "Fundo ou clube de investimentos"));
    EXPECT_TRUE(p501.contains("12.345.678/0001-95 FUNDO TESTE"));
    // filter keeps the lines that contain the text, so the page number must be printed exactly
    // once.
    EXPECT_TRUE(p501.filter("Página 501").size() == 1);
    EXPECT_TRUE(p501.contains(deTexto ? "Fundo clube: 12.345.678/0001-95" : "Fundo ou clube: 12.345.678/0001-95"))
        << p501.join('\n').toStdString();
  }
}

TEST(DeclaracaoCompleta, AFailedSumEndsTheReportWithItsMessage) {
  DeclaracaoRelatorios f;
  f.Completa();
  // Twelve months at the column's largest amount pass what a sum holds.
  std::string sql = "update VESK_ITENS set ";
  // Builds REND_01 to REND_12, with the month padded to two digits. 12 times 99999999999999 is
  // 1199999999999988.
  for (int m = 1; m <= 12; ++m)
    sql += (m > 1 ? ", " : "") + QString("REND_%1 = 99999999999999").arg(m, 2, 10, QChar('0')).toStdString();
  f.ExecutaSql(sql + " where TRIB_TRIBU = '1708'");
  TFoRelatoDeclaracao relato(f.catalogo);
  ASSERT_TRUE(relato.Prepara(f.d.vesk));
  const auto paginas = Paginas(relato);
  EXPECT_EQ(f.d.bancos.dialogos.texts(), QStringList{"Erro na totalização dos valores."});
  // The items before it printed; nothing after it.
  ASSERT_FALSE(paginas.empty());
  EXPECT_TRUE(paginas[0].contains("0561 529.982.247-25 MARIA PEREIRA"));
  // Even the item's name line must be absent, so the sum has to fail before anything of its block
  // is placed.
  for (const QStringList& p : paginas) EXPECT_FALSE(p.join('\n').contains("EMPRESA BETA SA"));
  // The early end must still bring the progress to 100.
  EXPECT_EQ(relato.Relatorio.progress(), 100);
}

TEST(DeclaracaoCompleta, ASecondCallWhileTheReportIsShownReturnsAtOnce) {
  DeclaracaoRelatorios f;
  f.Completa();
  const fs::path texto = f.Texto();
  for (bool deTexto : {false, true}) {
    SCOPED_TRACE(deTexto ? "text" : "database");
    auto imprime = [&] {
      if (deTexto)
        ImprimeDeclaracaoAnalisa(texto, true);
      else
        ImprimeRelatoDeclaracao(f.d.vesk, f.catalogo, true);
    };
    int janelas = 0;
    bool mesmaJanela = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      auto* janela = platform::report::PreviewWindow::current();
      if (!janela || !janela->generationEnded()) return;
      ++janelas;
      // The second call comes from inside the first. Were it to open a preview of its own,
      // current() would name another window and this handler would not get on to closeButton.
      imprime();
      mesmaJanela = platform::report::PreviewWindow::current() == janela;
      // The pages on view must be untouched by the second call: still the four of the full
      // declaration.
      EXPECT_EQ(janela->view().pageStore()->count(), 4);
      janela->closeButton();
    });
    vigia.start(20);
    imprime();
    EXPECT_EQ(janelas, 1);
    EXPECT_TRUE(mesmaJanela);
  }
}
