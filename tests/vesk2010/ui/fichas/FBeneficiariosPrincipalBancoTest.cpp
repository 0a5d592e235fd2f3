// The beneficiaries pages in the program's main window: an item typed on
// the page reached by its tab and stored when the declaration closes, and
// the go-to call-back's codes that put the cursor on an item's fields, in
// the own source, a fund and court sources (the process, court and
// municipality of a court item with codes 44 to 46).

#include "vesk2010/ui/support/PrincipalTeste.h"
#include "BeneficiariosTeste.h"

#include "platform/files/Registry.h"
#include "platform/processes/SingleInstance.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/ui/DmGeral.h"
#include "vesk2010/ui/Formatos.h"
#include "vesk2010/ui/ProgramaVesk.h"
#include "vesk2010/ui/TVesk2010.h"
#include "vesk2010/ui/edicao/PaginasMultiLinha.h"
#include "vesk2010/ui/fichas/FComprovante.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

namespace {

class BeneficiariosPrincipal : public testsupport::PrincipalTeste {
protected:
  // The main window with a company of the year (fund administrator and
  // depositary) holding two own items of 0561, a fund with one item and a
  // court source with one item of 5936 (a process after 2005, a lawyer
  // before).
  TVesk2010& Abre(const char* ano) {
    principal = std::make_unique<TVesk2010>();
    principal->FormCreate();
    principal->resize(760, 640);
    MostraAtiva(principal.get());
    TVesk& v = principal->ObtemDeclaracao();
    v.ObtemContribuinte().AtribuiNi(kCnpj);
    v.ObtemContribuinte().Nome.CarregaNome("EMPRESA TESTE");
    v.AtribuiAnoCalendario(ano);
    v.CalculaRegras2007();
    v.AtribuiNatureza(v.EntradaNatureza(0));
    v.DefineAdministradorFundos(1);
    v.DefineDepositarioJudicial(1);
    principal->ObtemColecaoVesk().IncluiDeclaracao(v);
    for (int i = 1; i <= 2; ++i) GravaItemDe(v, nullptr, "0561", Cpf(i), {{"I", 1, 10000}});
    TAnexoFC fundo(v, 0);
    GravaFonteAnexo(v, fundo, "44556677000186", "FUNDO DE ACOES");
    GravaItemDe(v, &fundo, "6800", Cpf(10), {{"I", 1, 10000}});
    fundoDk = fundo.ObtemFonteDk();
    const bool processo = std::string(ano) > "2005";
    judicialDk = Fonte(v, 1, processo ? "20090012345670001" : "98765432100", processo ? "" : "ADVOGADO", 1);
    TAnexoFC judicial(v, 1);
    judicial.DefineFonteDk(judicialDk);
    ObtemAnexos(v).Carrega(judicial);
    GravaItemDe(v, &judicial, "5936", Cpf(20), {{"I", 1, 10000}});
    LiberaAnexos(v);
    principal->ObtemColecaoVesk().Grava(v);
    EXPECT_TRUE(principal->AbrirDeclaracao());
    Processa();
    return *principal;
  }

  TFrBeneficiarios& Frame(TFrDeclaracao::Pagina p) {
    return *static_cast<TFrBeneficiarios*>(principal->FrDeclaracao()->Frame(p));
  }

  static std::string Chave(const char* codigo, const std::string& ni) {
    return Ficha::Declaracao("SELECT VESK_ITEM_DK FROM VESK_ITENS WHERE TRIB_TRIBU = '" + std::string(codigo) +
                             "' AND E_NR_PF_PJ = '" + Base(ni) + "'")["VESK_ITEM_DK"];
  }

  std::string fundoDk, judicialDk;
};

} // namespace

TEST_F(BeneficiariosPrincipal, AnItemTypedOnItsPageIsStoredWhenTheDeclarationCloses) {
  TVesk2010& w = Abre("2009");
  TFrDeclaracao& editor = *w.FrDeclaracao();
  ASSERT_EQ(Frame(TFrDeclaracao::TsBeneficiariosVesk).objectName(), "FrBeneficiariosVesk");
  ASSERT_EQ(Frame(TFrDeclaracao::TsFundos).objectName(), "FrBeneficiariosAnexo");
  ASSERT_EQ(Frame(TFrDeclaracao::TsAdvogado).objectName(), "FrBeneficiariosAdv");
  EXPECT_TRUE(editor.PaginaLigada(TFrDeclaracao::TsFundos));
  EXPECT_TRUE(editor.PaginaLigada(TFrDeclaracao::TsAdvogado));
  TBarraFichas* fichas = editor.Fichas();
  QTest::mouseClick(fichas, Qt::LeftButton, {}, fichas->tabRect(TFrDeclaracao::TsBeneficiariosVesk).center());
  Processa();
  TFrBeneficiarios& b = Frame(TFrDeclaracao::TsBeneficiariosVesk);
  EXPECT_EQ(Focado(), b.DblcCodRet()->Edit());
  Digita(b.DblcCodRet()->Edit(), "0588");
  Tab();
  Digita(b.DeCpfCnpjBenef(), QString::fromStdString(Cpf(7)));
  Tab();
  Digita(b.DeNomeBenef(), "PENSIONISTA");
  // Still on the name when the declaration closes: it is stored then.
  EXPECT_TRUE(Chave("0588", Cpf(7)).empty());
  ASSERT_TRUE(w.FecharDeclaracao());
  EXPECT_FALSE(w.DeclaracaoAberta());
  const std::string base = Base(Cpf(7));
  TVesk& v = w.ObtemDeclaracao();
  v.ObtemContribuinte().AtribuiNi(kCnpj);
  v.AtribuiAnoCalendario("2009");
  ASSERT_TRUE(w.ObtemColecaoVesk().AbreDeclaracao(v));
  EXPECT_EQ(Ficha::Declaracao("SELECT NM_NM_EMPR FROM BENEFICIARIOS WHERE NR_PF_PJ = '" + base + "'")["NM_NM_EMPR"],
            "PENSIONISTA");
  EXPECT_FALSE(Chave("0588", Cpf(7)).empty());
}

TEST_F(BeneficiariosPrincipal, GoToCodesPutTheCursorOnTheItemsFields) {
  TVesk2010& w = Abre("2009");
  TFrDeclaracao& editor = *w.FrDeclaracao();
  TFrBeneficiarios& b = Frame(TFrDeclaracao::TsBeneficiariosVesk);
  const std::string item = Chave("0561", Cpf(2));
  w.PosicionaCampo("1", item, 20);
  EXPECT_EQ(editor.PaginaAtiva(), TFrDeclaracao::TsBeneficiariosVesk);
  EXPECT_EQ(b.Item()->Beneficiario().ObtemNi(), Cpf(2));
  EXPECT_EQ(Focado(), b.DeCpfCnpjBenef());
  w.PosicionaCampo("1", item, 23);
  EXPECT_EQ(b.PCVeskItem()->currentIndex(), 1);
  EXPECT_EQ(Focado(), b.DgcCompensacao());
  w.PosicionaCampo("1", item, 21);
  EXPECT_EQ(Focado(), b.DeNomeBenef());

  TFrBeneficiarios& a = Frame(TFrDeclaracao::TsFundos);
  w.PosicionaCampo(fundoDk, Chave("6800", Cpf(10)), 27);
  EXPECT_EQ(editor.PaginaAtiva(), TFrDeclaracao::TsFundos);
  EXPECT_EQ(a.Item()->Beneficiario().ObtemNi(), Cpf(10));
  EXPECT_EQ(Focado(), a.DblcCodRet()->Edit());

  TFrBeneficiarios& p = Frame(TFrDeclaracao::TsAdvogado);
  w.PosicionaCampo(judicialDk, Chave("5936", Cpf(20)), 36);
  EXPECT_EQ(editor.PaginaAtiva(), TFrDeclaracao::TsAdvogado);
  EXPECT_EQ(p.Item()->Beneficiario().ObtemNi(), Cpf(20));
  EXPECT_EQ(Focado(), p.DeCpfCnpjBenef());
  w.PosicionaCampo(judicialDk, judicialDk, 33);
  EXPECT_EQ(Focado(), p.DblcFundos()->Edit());
  // The source the call-back put on screen stays there: entering its
  // selector the first time starts no new one over it.
  EXPECT_FALSE(p.NovoAnexoPendente());
  EXPECT_EQ(p.AnexoEditado()->ObtemFonteDk(), judicialDk);
  EXPECT_EQ(p.FonteExibida()->ObtemFonteDk(), judicialDk);

  // Codes past 46 do nothing.
  QWidget* antes = Focado();
  w.PosicionaCampo("1", item, 47);
  EXPECT_EQ(editor.PaginaAtiva(), TFrDeclaracao::TsAdvogado);
  EXPECT_EQ(Focado(), antes);
}

// 44 to 46: the process, court and municipality of a court item, on the court
// page (the process panel of 2005).
TEST_F(BeneficiariosPrincipal, GoToCodes44To46ReachTheProcessFieldsOfACourtItem) {
  TVesk2010& w = Abre("2005");
  TFrBeneficiarios& p = Frame(TFrDeclaracao::TsAdvogado);
  const std::string item = Chave("5936", Cpf(20));
  for (const auto& [campo, controle] : {std::pair<int, QWidget*>{44, p.DeProcesso()}, {45, p.DeVara()},
                                        {46, p.DeMunicipio()}}) {
    SCOPED_TRACE(campo);
    w.PosicionaCampo(judicialDk, item, campo);
    EXPECT_EQ(w.FrDeclaracao()->PaginaAtiva(), TFrDeclaracao::TsAdvogado);
    EXPECT_EQ(p.Item()->VeskItemDk(), item);
    EXPECT_EQ(Focado(), controle);
  }
}

// The income-proof page in the main window: 41 opens it on a beneficiary, 0
// and 3 show another while it is active; a code of another page positions
// that page's record and leaves the proof page, storing what was typed; with
// "Sincronizar" on, the beneficiaries page moves the proof along.
TEST_F(BeneficiariosPrincipal, TheProofPageFollowsTheGoToCodes) {
  using P = TFrDeclaracao;
  TVesk2010& w = Abre("2009");
  TFrDeclaracao& editor = *w.FrDeclaracao();
  ASSERT_TRUE(editor.PaginaLigada(P::TsComprovante));
  auto& c = static_cast<TFrComprovante&>(*editor.Frame(P::TsComprovante));
  auto ativa = [&] { return c.PageControl1()->widget(c.PageControl1()->currentIndex())->objectName(); };
  w.PosicionaCampo("1", Mascara(Cpf(2)), 41);
  Processa();
  EXPECT_EQ(editor.PaginaAtiva(), P::TsComprovante);
  EXPECT_EQ(c.Beneficiario()->ObtemNi(), Cpf(2));
  EXPECT_EQ(c.Edit("edtTotRend")->text(), "100,00");
  // The fund's beneficiary: a proof of its own, the declarant administers it.
  w.PosicionaCampo("1", Mascara(Cpf(10)), 3);
  EXPECT_EQ(c.Beneficiario()->ObtemNi(), Cpf(10));
  EXPECT_EQ(ativa(), "RendTributaveis");
  EXPECT_EQ(c.Edit("edtExclusivaOutros")->text(), "100,00");

  // Code 2 from the proof page positions the item and stays; the proof
  // follows the item ("Sincronizar" is on by default).
  TFrBeneficiarios& b = Frame(P::TsBeneficiariosVesk);
  ASSERT_TRUE(editor.Sincronizacao());
  w.PosicionaCampo("1", Chave("0561", Cpf(1)), 2);
  EXPECT_EQ(editor.PaginaAtiva(), P::TsComprovante);
  EXPECT_EQ(b.Item()->Beneficiario().ObtemNi(), Cpf(1));
  EXPECT_EQ(c.Beneficiario()->ObtemNi(), Cpf(1));

  // Typed, then taken to an item's field: stored on the way.
  Clica(c.PageControl1()->Aba(TFrComprovante::RendIsentos));
  FichaBeneficiarios::Texto(c.Edit("edtDiarias"), "25");
  Tab();
  w.PosicionaCampo("1", Chave("0561", Cpf(1)), 20);
  EXPECT_EQ(editor.PaginaAtiva(), P::TsBeneficiariosVesk);
  EXPECT_EQ(Focado(), b.DeCpfCnpjBenef());
  EXPECT_EQ(Ficha::Declaracao("SELECT CAST(Q4L2 * 100 AS BIGINT) AS V FROM COMPROV_PF WHERE NR_PF = '" +
                              Base(Cpf(1)) + "'")["V"],
            "2500");

  // The item shown is the proof shown when its page opens.
  b.BbLastClick();
  const std::string ultimo = b.Item()->Beneficiario().ObtemNi();
  TBarraFichas* fichas = editor.Fichas();
  QTest::mouseClick(fichas, Qt::LeftButton, {}, fichas->tabRect(P::TsComprovante).center());
  Processa();
  EXPECT_EQ(editor.PaginaAtiva(), P::TsComprovante);
  EXPECT_EQ(c.Beneficiario()->ObtemNi(), ultimo);
  EXPECT_EQ(c.EdtNiBenef()->text(), QString::fromStdString(Mascara(ultimo)));
  EXPECT_TRUE(bancos.dialogos.shown().empty()) << bancos.dialogos.texts().join("|").toStdString();
}
