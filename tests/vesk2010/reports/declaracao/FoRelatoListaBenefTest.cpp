// The list of beneficiaries in its four variants, printed from the report
// fixture's database and from the text its generation wrote: the plain
// layout read back from the PDF, the split layout's blocks from the pages
// the engine recorded, the rules of the walk on small declarations, and the
// slices of a preview past 1,200 pages.
#include "DeclaracaoRelatorios.h"

#include "platform/text/Cp1252.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/report/PreviewWindow.h"
#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/reports/declaracao/FoRelatoListaBenef.h"
#include "vesk2010/reports/declaracao/FoRelatoListaBenefAnalisa.h"

#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace vesk;
using relatoteste::DeclaracaoRelatorios;
using relatoteste::PaginasPdf;
using relatoteste::TemLinha;
using relatoteste::Linhas;
using relatoteste::Paginas;
using relatoteste::X;
namespace fs = std::filesystem;

namespace {

const QString kNota = QStringLiteral("** Os valores incluem o décimo terceiro salário");
const QString kTotal = QStringLiteral("Total de beneficiários / código da declaração: 6");
// The note as the recorded page holds it (its text begins with a blank).
const QString kNotaRodape = QStringLiteral("**  Os valores incluem o décimo terceiro salário");

} // namespace

TEST(ListaBeneficiarios, PlainListFromTheDatabaseAndFromItsText) {
  DeclaracaoRelatorios f;
  f.Completa();
  ImprimeRelatoListaBenef(f.d.vesk, f.catalogo, false);
  const QStringList banco = PaginasPdf(f.Pdf("Lista de beneficiários"));
  ASSERT_EQ(banco.size(), 3);
  EXPECT_TRUE(TemLinha(banco[0], "MARIA PEREIRA 529.982.247-25 0561 ** 13.000,00 1.430,00 1.300,00"));
  EXPECT_TRUE(TemLinha(banco[0], "EMPRESA BETA SA 99.988.877/0001-08 1708 2.000,00 0,00 30,00"));
  EXPECT_TRUE(TemLinha(banco[0], "JOSE DA SILVA 111.444.777-35 0561 ** 500,00 0,00 0,00"));
  // The compensation puts the court-decision block under JOSE's line, the
  // suspended income and deposit under BETA's 1708 line.
  EXPECT_TRUE(TemLinha(banco[0], "50,00 0,00 0,00 0,00 0,00 0,00"));
  EXPECT_TRUE(TemLinha(banco[0], "0,00 0,00 400,00 0,00 0,00 40,00"));
  EXPECT_TRUE(banco[0].contains(kNota));
  EXPECT_TRUE(banco[0].contains("Versão 1.0 Declarante: 11.222.333/0001-81"));
  // The fund from a page of its own: no thirteenth salary there.
  EXPECT_TRUE(TemLinha(banco[1], "MARIA PEREIRA 529.982.247-25 6800 20,00 0,00 3,00"));
  EXPECT_TRUE(banco[1].contains("Fundo ou clube de investimento: 12.345.678/0001-95"));
  EXPECT_TRUE(banco[1].contains("Fundo ou clube: 12.345.678/0001-95"));
  EXPECT_FALSE(banco[1].contains(kNota));
  // The court source: the process and its lawyer.
  EXPECT_TRUE(TemLinha(banco[2], "Processo : 12345678901234567"));
  EXPECT_TRUE(TemLinha(banco[2], "Advogado/Esc. de advocacia: 529.982.247-25 / ADVOGADO TESTE"));
  EXPECT_TRUE(TemLinha(banco[2], "JOSE DA SILVA 111.444.777-35 5936 ** 30,00 0,00 3,00"));
  EXPECT_TRUE(banco[2].contains("Processo : 12345678901234567 Página 3"));
  EXPECT_TRUE(TemLinha(banco[2], kTotal));

  // The same declaration from its text: the same lines, its own title, no
  // asterisk for 5936, no version label, and the lines counted.
  ImprimeRelatoListaBenefAnalisa(f.Texto(), false);
  const QStringList texto = PaginasPdf(f.Pdf("Lista de códigos_beneficiários"));
  ASSERT_EQ(texto.size(), 3);
  for (const QString& p : texto) EXPECT_TRUE(p.startsWith("Lista de códigos/beneficiários"));
  EXPECT_TRUE(TemLinha(texto[0], "MARIA PEREIRA 529.982.247-25 0561 ** 13.000,00 1.430,00 1.300,00"));
  EXPECT_TRUE(TemLinha(texto[0], "EMPRESA BETA SA 99.988.877/0001-08 1708 2.000,00 0,00 30,00"));
  EXPECT_TRUE(TemLinha(texto[0], "0,00 0,00 400,00 0,00 0,00 40,00"));
  EXPECT_TRUE(texto[0].contains(kNota));
  EXPECT_FALSE(texto[0].contains("Versão 1.0"));
  EXPECT_TRUE(TemLinha(texto[1], "MARIA PEREIRA 529.982.247-25 6800 20,00 0,00 3,00"));
  EXPECT_TRUE(texto[1].contains("Fundo ou clube de investimento: 12.345.678/0001-95 Página 2"));
  EXPECT_TRUE(TemLinha(texto[2], "Processo: 12345678901234567"));
  EXPECT_TRUE(TemLinha(texto[2], "JOSE DA SILVA 111.444.777-35 5936 30,00 0,00 3,00"));
  EXPECT_FALSE(texto[2].contains(kNota));
  EXPECT_TRUE(TemLinha(texto[2], kTotal));
}

TEST(ListaBeneficiarios, SplitLayoutBlocksFromTheDatabaseAndFromItsText) {
  DeclaracaoRelatorios f;
  f.Completa();
  const fs::path arquivo = f.Texto();
  TFoRelatoListaBenefDed banco(f.catalogo);
  ASSERT_TRUE(banco.Prepara(f.d.vesk));
  TFoRelatoListaBenefAnalisaDed texto;
  ASSERT_TRUE(texto.Prepara(arquivo));
  for (TFoListaBeneficiarios* relato : std::initializer_list<TFoListaBeneficiarios*>{&banco, &texto}) {
    const bool deTexto = relato == &texto;
    SCOPED_TRACE(deTexto ? "text" : "database");
    const auto paginas = Paginas(*relato);
    ASSERT_EQ(paginas.size(), 3u);
    const QStringList& p1 = paginas[0];
    EXPECT_TRUE(p1.contains("Beneficiário CNPJ / CPF Código Rendimentos Imposto retido"));
    // MARIA: the deduction block with its four columns.
    const int maria = p1.indexOf("MARIA PEREIRA 529.982.247-25 0561 ** 13.000,00 1.300,00");
    ASSERT_GE(maria, 0) << p1.join('\n').toStdString();
    EXPECT_EQ(p1.value(maria + 1), "Deduções Previdência oficial Prev. privada/FAPI Dependentes Pensão alimentícia");
    EXPECT_EQ(p1.value(maria + 2), "1.430,00 0,00 0,00 0,00");
    // JOSE: the deduction block, then the nine court-decision columns.
    const int jose = p1.indexOf("JOSE DA SILVA 111.444.777-35 0561 ** 500,00 0,00");
    ASSERT_GE(jose, 0);
    EXPECT_EQ(p1.value(jose + 3), deTexto ? "Valores de decisão judicial" : "Valores de Decisão Judicial");
    EXPECT_EQ(p1.value(jose + 4), "Comp. ano-calendário Comp. anos anteriores Rendimentos Previdência oficial "
                                  "Prev. privada/FAPI Dependentes Pensão alimentícia Imposto retido Depósito judicial");
    EXPECT_EQ(p1.value(jose + 5), "50,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00");
    // BETA, a legal entity: no deduction block; the court block without
    // deduction columns, tax and deposit beside the income.
    const int beta = p1.indexOf("EMPRESA BETA SA 99.988.877/0001-08 1708 2.000,00 30,00");
    ASSERT_GE(beta, 0);
    EXPECT_EQ(p1.value(beta + 2), "Comp. ano-calendário Comp. anos anteriores Rendimentos Imposto retido "
                                  "Depósito judicial");
    EXPECT_EQ(p1.value(beta + 3), "0,00 0,00 400,00 0,00 40,00");
    const auto& pagina1 = *relato->Relatorio.pageStore();
    // In drawing order: "Imposto retido" of the column titles, of JOSE's
    // court block, of BETA's; BETA's stands where JOSE's court block has
    // its first deduction column.
    EXPECT_EQ(X(pagina1.page(1), "Imposto retido", 2), X(pagina1.page(1), "Previdência oficial", 0));
    EXPECT_TRUE(p1.contains(kNotaRodape));
    EXPECT_TRUE(paginas[1].contains("MARIA PEREIRA 529.982.247-25 6800 20,00 3,00"));
    // 5936 allows no private pension: dependants and alimony close the gap.
    const QStringList& p3 = paginas[2];
    const int processo = p3.indexOf("JOSE DA SILVA 111.444.777-35 5936 ** 30,00 3,00");
    ASSERT_GE(processo, 0) << p3.join('\n').toStdString();
    EXPECT_EQ(p3.value(processo + 1), "Deduções Previdência oficial Dependentes Pensão alimentícia");
    const auto& pagina3 = pagina1.page(3);
    // JOSE's court block draws first, then his deduction block.
    EXPECT_EQ(X(pagina3, "Dependentes"), X(pagina1.page(1), "Prev. privada/FAPI", 1));
    EXPECT_TRUE(p3.contains(deTexto ? "  Advogado/Esc. de Advocacia: 529.982.247-25  / ADVOGADO TESTE"
                                    : "  Advogado/Esc. de advocacia: 529.982.247-25  / ADVOGADO TESTE"))
        << p3.join('\n').toStdString();
    EXPECT_TRUE(p3.contains(kTotal));
  }
}

TEST(ListaBeneficiarios, SourcesWhoseFlagIsOffPrintNoPage) {
  DeclaracaoRelatorios f;
  f.Completa();
  // The fund administrator flag off: the fund prints no page of its own.
  f.d.vesk.DefineAdministradorFundos(0);
  f.catalogo.Grava(f.d.vesk);
  TFoRelatoListaBenef relato(f.catalogo);
  ASSERT_TRUE(relato.Prepara(f.d.vesk));
  const auto paginas = Paginas(relato);
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_FALSE(paginas[1].join('\n').contains("FUNDO TESTE"));
  EXPECT_TRUE(paginas[1].contains("Processo : 12345678901234567"));
  EXPECT_TRUE(paginas[1].contains("JOSE DA SILVA 111.444.777-35 5936 ** 30,00 0,00 3,00"));
}

TEST(ListaBeneficiarios, ThirteenthSalaryAsteriskByCodeLayoutAndBeneficiary) {
  struct Caso {
    bool dividido;
    const char* codigo;
    const char* ni;
    bool asterisco;
  } casos[] = {
      {false, "0588", relatoteste::kMaria, true}, {false, "3208", relatoteste::kMaria, false},
      {true, "0561", relatoteste::kMaria, true},  {true, "0561", relatoteste::kBeta, false},
      {false, "0561", relatoteste::kBeta, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.dividido ? "split " : "plain ") + c.codigo + " " + c.ni);
    DeclaracaoRelatorios f;
    f.Grava(c.codigo, c.ni, "BENEFICIARIO", {{"I", 1, 100000}});
    std::unique_ptr<TFoRelatoListaBenef> relato =
        c.dividido ? std::make_unique<TFoRelatoListaBenefDed>(f.catalogo) : std::make_unique<TFoRelatoListaBenef>(f.catalogo);
    ASSERT_TRUE(relato->Prepara(f.d.vesk));
    const auto paginas = Paginas(*relato);
    ASSERT_EQ(paginas.size(), 1u);
    const QString linha = paginas[0].filter("BENEFICIARIO").value(0);
    EXPECT_EQ(linha.contains(" ** "), c.asterisco) << linha.toStdString();
    EXPECT_EQ(paginas[0].contains(kNotaRodape), c.asterisco);
  }
}

TEST(ListaBeneficiarios, ALegalEntitysLineKeepsThePagesNote) {
  DeclaracaoRelatorios f;
  f.Grava("0561", relatoteste::kMaria, "MARIA PEREIRA", {{"I", 1, 100000}});
  f.Grava("0561", relatoteste::kBeta, "EMPRESA BETA SA", {{"I", 1, 100000}});
  TFoRelatoListaBenefDed relato(f.catalogo);
  ASSERT_TRUE(relato.Prepara(f.d.vesk));
  const auto paginas = Paginas(relato);
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_TRUE(paginas[0].contains("EMPRESA BETA SA 99.988.877/0001-08 0561 1.000,00 0,00"));
  EXPECT_TRUE(paginas[0].contains(kNotaRodape));
}

TEST(ListaBeneficiarios, EventLineOfEachFormInTheSpecialSituation) {
  DeclaracaoRelatorios f;
  f.Grava("0561", relatoteste::kMaria, "MARIA PEREIRA", {{"I", 1, 100000}});
  TVesk& v = f.d.vesk;
  v.CarregaSituacaoEspecial(1);
  v.DefineDataEvento("15/03/2009");
  f.catalogo.Grava(v);
  const fs::path arquivo = f.Texto();
  struct Caso {
    std::function<std::unique_ptr<TFoListaBeneficiarios>()> cria;
    const char* linha;
  } casos[] = {
      {[&] {
         auto r = std::make_unique<TFoRelatoListaBenef>(f.catalogo);
         EXPECT_TRUE(r->Prepara(v));
         return r;
       },
       "Data do evento: 15/03/2009   -   Extinção"},
      {[&] {
         auto r = std::make_unique<TFoRelatoListaBenefDed>(f.catalogo);
         EXPECT_TRUE(r->Prepara(v));
         return r;
       },
       "Data do evento: 15/03/2009  -   Extinção"},
      {[&] {
         auto r = std::make_unique<TFoRelatoListaBenefAnalisa>();
         EXPECT_TRUE(r->Prepara(arquivo));
         return r;
       },
       "Data do evento: 15/03/2009   -   Extinção"},
      {[&] {
         auto r = std::make_unique<TFoRelatoListaBenefAnalisaDed>();
         EXPECT_TRUE(r->Prepara(arquivo));
         return r;
       },
       "Data do evento: 15/03/2009     -    Extinção"},
  };
  for (const Caso& c : casos) {
    auto relato = c.cria();
    const auto paginas = Paginas(*relato);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_TRUE(paginas[0].contains(QString::fromUtf8(c.linha))) << paginas[0].join('\n').toStdString();
  }
}

TEST(ListaBeneficiarios, AFailedSumEndsTheReportWithItsMessage) {
  DeclaracaoRelatorios f;
  f.Completa();
  // Thirteen months at the column's largest amount pass what a sum holds.
  std::string sql = "update VESK_ITENS set ";
  for (int m = 1; m <= 13; ++m) sql += (m > 1 ? ", " : "") + QString("REND_%1 = 99999999999999").arg(m, 2, 10, QChar('0')).toStdString();
  f.ExecutaSql(sql + " where TRIB_TRIBU = '1708'");
  TFoRelatoListaBenef relato(f.catalogo);
  ASSERT_TRUE(relato.Prepara(f.d.vesk));
  const auto paginas = Paginas(relato);
  EXPECT_EQ(f.d.bancos.dialogos.texts(), QStringList{"Erro na totalização dos valores."});
  // The lines before it printed; the report closed with its summary.
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_TRUE(paginas[0].contains("MARIA PEREIRA 529.982.247-25 0561 ** 13.000,00 1.430,00 1.300,00"));
  EXPECT_FALSE(paginas[0].join('\n').contains("1708"));
  EXPECT_TRUE(paginas[0].contains(kTotal));
  EXPECT_EQ(relato.Relatorio.progress(), 100);
}

TEST(ListaBeneficiarios, ATextWithoutDeclarantOrUnreadablePrintsNothing) {
  DeclaracaoRelatorios f;
  const fs::path sem = f.Dados() / "Declar.txt";
  testsupport::writeFile(sem, std::string("00000001") + "2" + std::string(721, ' ') + "\r\n");
  TFoRelatoListaBenefAnalisa relato;
  ASSERT_TRUE(relato.Prepara(sem));
  EXPECT_TRUE(Paginas(relato).empty());
  // A text that cannot be opened: the open routine's question, then no
  // report.
  f.d.bancos.dialogos.answer(platform::Result::No);
  TFoRelatoListaBenefAnalisa ausente;
  EXPECT_FALSE(ausente.Prepara(f.Dados() / "NaoHa.txt"));
}

namespace {

// A declaration of many items, written straight into its tables in one
// transaction, and its text.
struct Volumosa {
  explicit Volumosa(int itens) {
    platform::fb::Transaction t(TColecao::ObtemBancoDeclaracao());
    platform::fb::Query beneficiario(&t), item(&t);
    beneficiario.setSql("insert into BENEFICIARIOS (IN_PF_PJ, NR_PF_PJ, NM_NM_EMPR, NM_NM_EMPR_CV) "
                        "values ('1', :NR, :NOME, :NOME)");
    item.setSql("insert into VESK_ITENS (VESK_ITEM_DK, E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, REND_01, "
                "IRRF_01) values (:DK, 1, '3208', '1', :NR, 100, 1)");
    beneficiario.prepare();
    item.prepare();
    for (int i = 0; i < itens; ++i) {
      const std::string nr = std::to_string(100000000 + i);
      std::string nome = "BENEFICIARIO ";
      for (int k = i, c = 0; c < 4; ++c, k /= 26) nome += static_cast<char>('A' + k % 26);
      beneficiario.setParam("NR", platform::fb::Value::text(nr));
      beneficiario.setParam("NOME", platform::fb::Value::text(nome));
      beneficiario.execute();
      item.setParam("DK", platform::fb::Value::integer(1000 + i));
      item.setParam("NR", platform::fb::Value::text(nr));
      item.execute();
    }
    platform::fb::Query resumo(&t);
    resumo.setSql("update RESUMOS set TOT_BENEF = " + std::to_string(itens) + " where E_FONTE_DK = 1");
    resumo.execute();
    t.commit();
  }
  DeclaracaoRelatorios f;
};

// Runs a sliced report in the preview to its last slice: per slice its
// page count, first page footer and last page's rows; every beneficiary
// line met.
struct Fatias {
  std::vector<int> paginas;
  QStringList primeirasPaginas;
  std::vector<QStringList> ultimas;
  std::vector<QString> linhas;
  std::vector<std::size_t> linhasAteAqui;  // at each slice's end

  void Executa(const std::function<void()>& imprime) {
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      auto* janela = platform::report::PreviewWindow::current();
      if (!janela || !janela->generationEnded()) return;
      const auto& store = *janela->view().pageStore();
      paginas.push_back(store.count());
      for (int n = 1; n <= store.count(); ++n)
        for (const QString& l : Linhas(store.page(n)))
          if (l.startsWith("BENEFICIARIO ")) linhas.push_back(l);
      primeirasPaginas << Linhas(store.page(1)).filter("Página").value(0);
      ultimas.push_back(Linhas(store.page(store.count())));
      linhasAteAqui.push_back(linhas.size());
      auto* proximas = janela->findChild<QToolButton*>("ProximasPaginas");
      if (proximas->isEnabled())
        proximas->click();
      else
        janela->closeButton();
    });
    vigia.start(20);
    imprime();
  }
};

} // namespace

TEST(ListaBeneficiarios, PreviewPast1200PagesGivesSlicesNumberedOnEachWithItsSummary) {
  constexpr int kItens = 27000;  // over 1,200 pages on A4 and on Letter
  Volumosa v(kItens);
  const fs::path arquivo = v.f.Texto();
  for (bool deTexto : {false, true}) {
    SCOPED_TRACE(deTexto ? "text" : "database");
    Fatias fatias;
    fatias.Executa([&] {
      if (deTexto)
        ImprimeRelatoListaBenefAnalisa(arquivo, true);
      else
        ImprimeRelatoListaBenef(v.f.d.vesk, v.f.catalogo, true);
    });
    ASSERT_EQ(fatias.paginas.size(), 3u);
    EXPECT_EQ(fatias.paginas[0], 500);
    EXPECT_EQ(fatias.paginas[1], 500);
    EXPECT_GT(fatias.paginas[2], 200);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(fatias.primeirasPaginas[i].endsWith(QString("Página %1").arg(1 + 500 * i)))
          << fatias.primeirasPaginas[i].toStdString();
      // Each slice ends with the summary: the stored count, or the lines
      // read so far from the text.
      const QString total = fatias.ultimas[static_cast<std::size_t>(i)].filter("Total de beneficiários").value(0);
      if (deTexto)
        EXPECT_EQ(total, QString("Total de beneficiários / código da declaração: %1").arg(fatias.linhasAteAqui[static_cast<std::size_t>(i)]));
      else
        EXPECT_EQ(total, QStringLiteral("Total de beneficiários / código da declaração: 27.000"));
    }
    // Every line once, none lost between slices.
    EXPECT_EQ(fatias.linhas.size(), static_cast<std::size_t>(kItens));
    EXPECT_EQ(std::set<QString>(fatias.linhas.begin(), fatias.linhas.end()).size(), static_cast<std::size_t>(kItens));
  }
}

TEST(ListaBeneficiarios, ASecondCallWhileTheReportIsShownReturnsAtOnce) {
  DeclaracaoRelatorios f;
  f.Completa();
  int janelas = 0;
  bool segundaVolta = false;
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    auto* janela = platform::report::PreviewWindow::current();
    if (!janela || !janela->generationEnded()) return;
    ++janelas;
    // The same entry again, while its preview is open: nothing happens.
    ImprimeRelatoListaBenef(f.d.vesk, f.catalogo, true);
    segundaVolta = platform::report::PreviewWindow::current() == janela;
    janela->closeButton();
  });
  vigia.start(20);
  ImprimeRelatoListaBenef(f.d.vesk, f.catalogo, true);
  EXPECT_EQ(janelas, 1);
  EXPECT_TRUE(segundaVolta);
}
