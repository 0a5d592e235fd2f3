// The two pages in the program's main window: a stale total recomputed once
// when a declaration opens or its summary is entered, nothing recomputed
// when it is up to date, a cancelled recomputation taking the user back, the
// summary command, and the reopening that the special situation of 2007
// asks for, with its total recomputed on opening.

#include "vesk2010/ui/support/PrincipalTeste.h"
#include "FichaTeste.h"

#include "platform/files/Registry.h"
#include "platform/processes/SingleInstance.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoResumo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Resumo.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/edicao/VeskEdit.h"
#include "vesk2010/ui/fichas/FCalculaResumo.h"
#include "vesk2010/ui/support/ModalTeste.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

namespace {

class FichasPrincipal : public testsupport::PrincipalTeste {
protected:
  // The main window with a company declaration of the year: three items of
  // 100,00 and a stored own total that is spoilt (10,00) yet marked up to
  // date, so that only a recomputation puts 300,00 there.
  TVesk2010& Abre(const char* ano) {
    principal = std::make_unique<TVesk2010>();
    principal->FormCreate();
    MostraAtiva(principal.get());
    TVesk& v = principal->ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiNi(kCnpj);
    v.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
    v.AtribuiAnoCalendario(ano);
    v.AtribuiNatureza(v.EntradaNatureza(0));
    principal->ObtemColecaoVesk().IncluiDeclaracao(v);
    v.ObtemResumo().Zera();
    for (int i = 0; i < 3; ++i) GravaItemDe(v, nullptr, "0561", Cpf(i), {{"I", 1, 10000}});
    Estraga(v);
    v.CarregaTotais();
    EXPECT_TRUE(principal->AbrirDeclaracao());
    Processa();
    return *principal;
  }

  static void Estraga(TVesk& v) {
    TResumo& r = v.ObtemResumo();
    r.TOT_REND.AtribuiValor(10 * R);
    r.OK = 1;
    v.ObtemResumos().Grava(r);
  }

  void Clica(TFrDeclaracao::Pagina pagina) {
    TBarraFichas* fichas = principal->FrDeclaracao()->Fichas();
    QTest::mouseClick(fichas, Qt::LeftButton, {}, fichas->tabRect(pagina).center());
    Processa();
  }

  TFrResumo& Resumo() {
    return *static_cast<TFrResumo*>(principal->FrDeclaracao()->Frame(TFrDeclaracao::TsResumo));
  }

};

} // namespace

TEST_F(FichasPrincipal, SummaryRecomputesAStaleTotalOnceAndCancelGoesBack) {
  TVesk2010& w = Abre("2009");
  TVesk& v = w.ObtemDeclaracao();
  TFrDeclaracao& editor = *w.FrDeclaracao();
  // Up to date on opening: nothing recomputed, the spoilt amount shows.
  EXPECT_EQ(v.ObtemResumoTotal().TOT_REND.Valor(), 10 * R);
  Clica(TFrDeclaracao::TsResumo);
  EXPECT_EQ(editor.PaginaAtiva(), TFrDeclaracao::TsResumo);
  EXPECT_EQ(Resumo().Edit("DeTotRend")->text(), "10,00");
  EXPECT_EQ(editor.PgDeclaracao()->property("ContextoAjuda").toInt(), 50200);

  // Stale: cancelled, the user is back where he came from.
  Clica(TFrDeclaracao::TsBeneficiariosVesk);
  v.ObtemResumoTotal().OK = 0;
  QuandoAbrir<TFoCalculaResumo>([](TFoCalculaResumo* d) { d->BbCancelar()->click(); });
  Clica(TFrDeclaracao::TsResumo);
  EXPECT_EQ(editor.PaginaAtiva(), TFrDeclaracao::TsBeneficiariosVesk);
  EXPECT_EQ(v.ObtemResumoTotal().OK, 0);
  EXPECT_EQ(Ocupado, 0);

  // Stale and run through: the page shows the recomputed total; entering
  // again recomputes nothing more.
  Clica(TFrDeclaracao::TsResumo);
  EXPECT_EQ(editor.PaginaAtiva(), TFrDeclaracao::TsResumo);
  EXPECT_EQ(v.ObtemResumoTotal().OK, 1);
  EXPECT_EQ(Resumo().Edit("DeTotRend")->text(), "300,00");
  Estraga(v);
  Clica(TFrDeclaracao::TsInformacoes);
  Clica(TFrDeclaracao::TsResumo);
  EXPECT_EQ(Ficha::Declaracao("SELECT CAST(TOT_REND AS INTEGER) AS R FROM RESUMOS")["R"], "10");

  // The command always recomputes, and shows the summary.
  Clica(TFrDeclaracao::TsInformacoes);
  ASSERT_TRUE(w.ExecutaComando(Comando::MiResumo));
  Processa();
  EXPECT_EQ(editor.PaginaAtiva(), TFrDeclaracao::TsResumo);
  EXPECT_EQ(Ficha::Declaracao("SELECT CAST(TOT_REND AS INTEGER) AS R FROM RESUMOS")["R"], "300");
  EXPECT_EQ(Resumo().Edit("DeTotRend")->text(), "300,00");
}

TEST_F(FichasPrincipal, TheSpecialSituationOf2007ReopensWithTheTotalRecomputed) {
  TVesk2010& w = Abre("2007");
  auto* pagina = static_cast<TFrInformacoesVesk*>(w.FrDeclaracao()->Frame(TFrDeclaracao::TsInformacoes));
  EXPECT_EQ(w.ObtemDeclaracao().ObtemResumoTotal().TOT_REND.Valor(), 10 * R);
  platform::ScriptedDialogs dialogos;
  dialogos.answer(Resposta::Ok);  // "Confirmar"
  QTest::mouseClick(pagina->RbSimEncerramento(), Qt::LeftButton);
  Processa();
  ASSERT_TRUE(w.DeclaracaoAberta());
  TVesk& v = w.ObtemDeclaracao();
  EXPECT_EQ(v.ObtemSituacaoEspecial(), 1);
  EXPECT_EQ(v.ObtemResumoTotal().OK, 1);
  EXPECT_EQ(v.ObtemResumoTotal().TOT_REND.Valor(), 300 * R);
  EXPECT_EQ(Ficha::Declaracao("SELECT IN_ENCERRA FROM VESKS")["IN_ENCERRA"], "1");
  EXPECT_EQ(Ficha::Declaracao("SELECT CAST(TOT_REND AS INTEGER) AS R FROM RESUMOS")["R"], "300");
  // The page was set up afresh from the reloaded declaration.
  EXPECT_TRUE(pagina->Carregado());
  EXPECT_TRUE(pagina->RbSimEncerramento()->isChecked());
  EXPECT_EQ(w.LbAnoRet()->text(), QString::fromUtf8("Ano-calendário: 2007"));
  EXPECT_EQ(dialogos.texts(), QStringList{Msg(347)});
}
