// The summary page and the recalculation dialog over fixture declarations:
// the groups' places by the court amounts, the recording date, the codes
// with the year's descriptions, the detail grid's text, rows and titles,
// amounts dragged out of it, and the dialog's progress, cancel and refusal
// to start twice.

#include "FichaTeste.h"

#include "vesk2010/model/declaracao/ColecaoResumo.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/Posicao.h"
#include "vesk2010/ui/edicao/CampoData.h"
#include "vesk2010/ui/edicao/ModeloLinhas.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/fichas/FCalculaResumo.h"
#include "vesk2010/ui/support/ModalTeste.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// A company of nature 0 of the year with two own items (one with an amount
// compensated by a court decision when judicial), the flags given, a fund
// and a court source of one item each.
std::function<void(Ficha&)> ComItens(bool judicial, bool fundos, bool depositario) {
  return [=](Ficha& f) {
    TVesk& v = f.d.vesk;
    v.AtribuiNatureza(v.EntradaNatureza(0));
    v.DefineAdministradorFundos(fundos);
    v.DefineDepositarioJudicial(depositario);
    v.ObtemResumo().Zera();
    v.ObtemResumoTotal().Zera();
    GravaItemDe(v, nullptr, "0561", Cpf(1), {{"I", 1, 123456}, {"T", 1, 1000}, {"ca", 2, judicial ? 700 : 0}});
    GravaItemDe(v, nullptr, "0588", Cpf(2), {{"I", 2, 50000}});
    f.Anexo(0, "44556677000186", "FUNDO DE ACOES");
    f.Anexo(1, "20090012345670001", "");
  };
}

// The page entered as the editor enters it.
void Entra(Ficha& f) {
  f.editor->AtivaPagina(TFrDeclaracao::TsResumo);
  f.resumo->FocaInicial();
  Processa();
}

} // namespace

TEST(FResumoBanco, GroupsMoveUpWithoutCourtAmounts) {
  for (bool judicial : {true, false}) {
    SCOPED_TRACE(judicial);
    Ficha f(kCnpj, "2009", ComItens(judicial, false, false));
    f.Abre();
    Entra(f);
    TFrResumo& r = *f.resumo;
    auto e = [&](int v) { return Escalado(v, &r); };
    EXPECT_EQ(r.GbCompensacao()->isVisible(), judicial);
    EXPECT_EQ(r.GbSubJudice()->isVisible(), judicial);
    EXPECT_EQ(r.GbCompensacao()->isEnabled(), judicial);
    if (judicial) {
      EXPECT_EQ(r.GbCompensacao()->y(), e(61));
      EXPECT_EQ(r.GbSubJudice()->y(), e(124));
      EXPECT_EQ(r.GbGravacao()->y(), e(188));
      EXPECT_EQ(r.GbCodigos()->y(), e(250));
    } else {
      EXPECT_EQ(r.GbGravacao()->y(), e(61));
      EXPECT_EQ(r.GbCodigos()->y(), e(123));
    }
    EXPECT_EQ(r.GbCodigos()->geometry().bottom() + 1, r.TsGeral()->height() - e(10));
    // The totals are the declaration's, shown as amounts.
    EXPECT_EQ(r.Edit("DeTotRend")->text(), "1.734,56");
    EXPECT_EQ(r.Edit("DeTotBen")->text(), "2");
    EXPECT_EQ(r.Edit("DeTotAnoAtual")->text(), judicial ? "7,00" : "0,00");
    EXPECT_FALSE(r.PgResumo()->isTabVisible(1));  // no annex page on
  }
}

// One person under two codes: the summary counts a beneficiary per code,
// and says so in its caption (the managerial report counts persons, as
// "Qtde. beneficiários"); the caption is read whole.
TEST(FResumoBanco, TheCountOfBeneficiariesIsNamedPerCode) {
  Ficha f(kCnpj, "2009", [](Ficha& x) {
    TVesk& v = x.d.vesk;
    v.AtribuiNatureza(v.EntradaNatureza(0));
    v.ObtemResumo().Zera();
    v.ObtemResumoTotal().Zera();
    GravaItemDe(v, nullptr, "0561", Cpf(1), {{"I", 1, 123456}});
    GravaItemDe(v, nullptr, "0588", Cpf(1), {{"I", 2, 50000}});
  });
  f.Abre();
  Entra(f);
  TFrResumo& r = *f.resumo;
  EXPECT_EQ(r.Edit("DeTotBen")->text(), "2");
  QLabel* rotulo = nullptr;
  for (QLabel* l : r.GbTotais()->findChildren<QLabel*>())
    if (l->buddy() == r.Edit("DeTotBen")) rotulo = l;
  ASSERT_NE(rotulo, nullptr);
  EXPECT_EQ(rotulo->text(), u("Número de beneficiários por código"));
  EXPECT_GE(rotulo->width(), rotulo->sizeHint().width());
}

TEST(FResumoBanco, RecordingDateButtonOnlyWithADate) {
  Ficha f(kCnpj, "2009", [](Ficha& x) { x.d.vesk.AtribuiDataGeracao(QDateTime(QDate(2010, 3, 1), QTime(9, 30))); });
  f.Abre();
  Entra(f);
  EXPECT_TRUE(f.resumo->DtpDataGera()->BotaoVisivel());
  EXPECT_EQ(f.resumo->DtpDataGera()->TextoExibido(), "01/03/2010");
  f.d.vesk.AtribuiDataGeracao({});
  f.d.vesk.DefineNumeroDisquetes(2);  // a change of the volume count repeats the rule
  Processa();
  EXPECT_FALSE(f.resumo->DtpDataGera()->BotaoVisivel());
  EXPECT_TRUE(f.resumo->DtpDataGera()->Vazio());
  EXPECT_EQ(f.resumo->Edit("DeQtdVolumes")->text(), "2");
}

TEST(FResumoBanco, CodesOfEverySourceWithTheYearsDescriptions) {
  Ficha f(kCnpj, "2009", ComItens(false, true, true));
  f.Abre();
  Entra(f);
  const TModeloLinhas& m = *f.resumo->ModeloCodigos();
  ASSERT_EQ(m.Quantidade(), 4);
  EXPECT_EQ(m.Valor(0, "COD_RETENCAO"), "0561");
  EXPECT_EQ(m.Valor(0, "RESUMO"), u("Rendimento do trabalho assalariado"));
  EXPECT_EQ(m.Valor(1, "COD_RETENCAO"), "0588");
  EXPECT_EQ(m.Valor(2, "COD_RETENCAO"), "5936");
  EXPECT_EQ(m.Valor(2, "RESUMO"), u("Rendimentos decorrentes de decisão da Justiça do Trabalho"));
  EXPECT_EQ(m.Valor(3, "RESUMO"), u("Aplicações financeiras em fundos de investimento de renda fixa"));
}

// The codes' list is read, not typed into: the arrows walk its rows, and
// Tab and Shift+Tab leave it at once, as in the program's other lists.
TEST(FResumoBanco, TabLeavesTheCodesList) {
  Ficha f(kCnpj, "2009", ComItens(false, true, true));
  f.Abre();
  Entra(f);
  QTableView* g = f.resumo->DbgCodigos();
  ASSERT_EQ(f.resumo->ModeloCodigos()->Quantidade(), 4);
  for (bool paraTras : {false, true}) {
    Foca(g);
    g->setCurrentIndex(g->model()->index(0, 0));
    Tecla(g, Qt::Key_Down);
    EXPECT_EQ(g->currentIndex().row(), 1);
    Tab(paraTras);
    EXPECT_NE(Focado(), g) << (paraTras ? "Shift+Tab" : "Tab");
    EXPECT_EQ(g->currentIndex().row(), 1);
  }
}

TEST(FResumoBanco, DetailGridFollowsTheAnnexPagesAndTheYear) {
  struct Caso {
    const char* ano;
    bool fundos, depositario;
    const char* sql;
    QStringList tipos;
    const char* titulo;
  } casos[] = {
      {"2009", true, true, "select * from BUSCA_RESUMOS\nwhere IN_TIPO = 0\nor IN_TIPO = 1",
       {"Adm", "FC", "Just trab/fed"}, "Fonte pagadora/\nNº do processo"},
      {"2005", false, true, "select * from BUSCA_RESUMOS\nwhere ((IN_TIPO = 0) and (FONTE_DK = 1))\nor IN_TIPO = 1",
       {"Decl", "Just trab/fed"}, "Fonte pagadora/\nadvogado/esc. advocacia"},
      {"2009", true, false, "select * from BUSCA_RESUMOS\nwhere IN_TIPO = 0", {"Adm", "FC"},
       "Fonte pagadora/\nNº do processo"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    Ficha f(kCnpj, c.ano, ComItens(false, c.fundos, c.depositario));
    f.Abre();
    EXPECT_EQ(f.resumo->MostraFundos(), c.fundos);
    EXPECT_EQ(f.resumo->MostraJudicial(), c.depositario);
    Entra(f);
    TFrResumo& r = *f.resumo;
    EXPECT_TRUE(r.PgResumo()->isTabVisible(1));
    EXPECT_EQ(r.TextoDiscriminado(), c.sql);
    const TModeloLinhas& m = *r.ModeloDiscriminado();
    QStringList tipos;
    for (int i = 0; i < m.Quantidade(); ++i) tipos << m.Valor(i, "TIPO_FONTE");
    EXPECT_EQ(tipos, c.tipos);
    EXPECT_EQ(m.Valor(0, "CPF_CNPJ"), "11.222.333/0001-81");
    EXPECT_EQ(m.Valor(0, "TOT_BENEF"), "2");
    EXPECT_EQ(m.Valor(0, "TOT_REND"), "1.734,56");
    EXPECT_EQ(m.Valor(0, "NM_NM_EMPR"), "DECLARANTE TESTE");
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), u(c.titulo));
    EXPECT_EQ(r.DbgDiscriminado()->currentIndex().column(), 1);
    // No court amounts: the six court columns are hidden.
    for (int col = 6; col <= 11; ++col) EXPECT_TRUE(r.DbgDiscriminado()->isColumnHidden(col)) << col;
    if (c.fundos) {
      EXPECT_EQ(m.Valor(1, "CPF_CNPJ"), "44.556.677/0001-86");
      EXPECT_EQ(m.Valor(1, "NM_NM_EMPR"), "FUNDO DE ACOES");
    }
  }
}

TEST(FResumoBanco, AmountsAreDraggedAsMoney) {
  Ficha f(kCnpj, "2009", ComItens(true, true, false));
  f.Abre();
  Entra(f);
  TFrResumo& r = *f.resumo;
  r.PgResumo()->setCurrentIndex(1);
  Processa();
  TGradeResumo* grade = r.DbgDiscriminado();
  EXPECT_FALSE(grade->isColumnHidden(6));  // court amounts now shown
  platform::forms::ScriptedDrags& arrastos = f.janela->arrastos;
  auto arrasta = [&](int coluna) {
    const QPoint p = grade->visualRect(grade->model()->index(0, coluna)).center();
    QTest::mousePress(grade->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseMove(grade->viewport(), p + QPoint(25, 0));
    QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, p + QPoint(25, 0));
    Processa();
  };
  arrasta(3);  // Total de Rendimentos
  ASSERT_EQ(arrastos.started().size(), 1u);
  QString valor;
  ASSERT_TRUE(LeDragMonetario(arrastos.started()[0].data, valor));
  EXPECT_EQ(valor, "1734,56");
  arrasta(2);  // the beneficiaries are a count, not an amount
  EXPECT_EQ(arrastos.started().size(), 1u);
  // Dropped on a money field, it is that field's amount.
  TVeskEdit destino;
  TMonetario m;
  destino.DefineTipoDeDado(TTipoDeDado::Numerico);
  destino.AssociaDado(&m);
  EXPECT_TRUE(platform::forms::deliverDrop(&destino, arrastos.started()[0].data, {2, 2}));
  EXPECT_EQ(m.Valor(), 173456 * TMonetario::kEscala / 100);
}

TEST(FResumoBanco, RecalculationDialogProgressCancelAndSecondCall) {
  Ficha f(kCnpj, "2009", [](Ficha& x) {
    TVesk& v = x.d.vesk;
    v.ObtemResumo().Zera();
    for (int i = 0; i < 50; ++i) GravaItemDe(v, nullptr, "0561", Cpf(i), {{"I", 1, 10000}});
    // The stored total spoilt and stale.
    v.ObtemResumo().TOT_REND.AtribuiValor(1);
    v.ObtemResumo().OK = 0;
    v.ObtemResumos().Grava(v.ObtemResumo());
  });
  f.Abre();
  TVesk& v = f.d.vesk;
  ASSERT_EQ(v.ObtemResumoTotal().OK, 0);

  // Cancelled before its first item: nothing changes, the total stays stale.
  int segunda = -1;
  QuandoAbrir<TFoCalculaResumo>([&](TFoCalculaResumo* d) {
    EXPECT_EQ(d->windowTitle(), u("Resumo da declaração"));
    segunda = ExecutaCalculaResumo(v, nullptr);  // already open: refused
    d->BbCancelar()->click();
  });
  EXPECT_EQ(ExecutaCalculaResumo(v, f.janela.get()), 2);
  EXPECT_EQ(segunda, 0);
  EXPECT_EQ(v.ObtemResumoTotal().OK, 0);
  EXPECT_EQ(Ficha::Declaracao("SELECT OK FROM RESUMOS WHERE E_FONTE_DK = 1")["OK"], "0");

  // Run through: the bar's maximum is the items x 1.02, reached at the end.
  TFoCalculaResumo d(v, f.janela.get());
  d.Calcula();
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(d.Gauge()->MaxValue(), 51);
  EXPECT_EQ(d.Gauge()->Progress(), 51);
  EXPECT_EQ(v.ObtemResumoTotal().OK, 1);
  EXPECT_EQ(v.ObtemResumoTotal().TOT_REND.Valor(), 5000 * TMonetario::kEscala);
  auto linha = Ficha::Declaracao("SELECT OK, CAST(TOT_REND AS INTEGER) AS R FROM RESUMOS WHERE E_FONTE_DK = 1");
  EXPECT_EQ(linha["OK"], "1");
  EXPECT_EQ(linha["R"], "5000");
  // The page shows the new total at once: its fields follow the total.
  Entra(f);
  EXPECT_EQ(f.resumo->Edit("DeTotRend")->text(), "5.000,00");
}
