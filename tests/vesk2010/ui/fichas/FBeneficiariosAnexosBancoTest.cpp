// The annex sources on the fund and court pages over fixture declarations,
// with FONTES, VESK_ITENS and RESUMOS read back after each action: a fund
// typed, checked and stored, the identity refusals (369, 254, 253), the
// three deletion questions, add and undo (each page its own; undo takes back
// a new source stored meanwhile), the process number padded and stored only
// with its court, its type with the re-coding of its items (Yes, No, a
// re-coding that cannot be completed, the page staying on its item), and
// the lawyer of a process.

#include "BeneficiariosTeste.h"

#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/model/declaracao/Resumo.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }
QString q(const std::string& t) { return QString::fromStdString(t); }

using Estilo = TVeskLookupCombo::TEstilo;

const std::string kFundo = "44556677000186";
const std::string kOutroFundo = "55667788000186";

std::map<std::string, std::string> FonteDe(const std::string& nr) {
  return Ficha::Declaracao("SELECT FONTE_DK, IN_TIPO, IN_PF_PJ, NM_NM_EMPR, NR_ADVOGADO, NM_ADVOGADO, "
                           "TIPO_PROCESSO FROM FONTES WHERE NR_PF_PJ = '" + nr + "'");
}

// The codes of a source's items: "beneficiary number without check digits:
// code", in that order.
std::vector<std::string> CodigosDosItens(const std::string& fonte) {
  std::vector<std::string> r;
  platform::fb::Transaction t(TColecao::ObtemBancoDeclaracao());
  platform::fb::Query c(&t);
  c.setSql("SELECT E_NR_PF_PJ, TRIB_TRIBU FROM VESK_ITENS WHERE E_FONTE_DK = " + fonte +
           " ORDER BY E_NR_PF_PJ, TRIB_TRIBU");
  c.open();
  for (c.first(); !c.isEmpty() && !c.eof(); c.next())
    r.push_back(c.field("E_NR_PF_PJ").asString() + ":" + c.field("TRIB_TRIBU").asString());
  c.close();
  t.commit();
  return r;
}

// Typing into the source's selector, then Tab.
void Seletor(TFrBeneficiarios& f, const std::string& texto) {
  FichaBeneficiarios::Texto(f.DblcFundos()->Edit(), q(texto));
  Tab();
}

} // namespace

// A fund typed on an empty page: the selector takes typing without a
// button; a CPF is refused as such, also one whose digits are wrong; a good
// CNPJ is stored when its name is left.
TEST(FBeneficiariosAnexosBanco, AFundIsCheckedByItsNumberAndStoredWithItsName) {
  FichaBeneficiarios f(kCnpj, "2009", Declarante(true, false));
  f.Abre();
  TFrBeneficiarios& a = f.Entra(f.anexo, true);
  EXPECT_TRUE(a.NovoAnexoPendente());
  EXPECT_TRUE(a.DblcFundos()->ListaVazia());
  EXPECT_EQ(a.DblcFundos()->Estilo(), Estilo::DropDown);
  EXPECT_FALSE(a.DblcFundos()->BotaoVisivel());
  EXPECT_EQ(Focado(), a.DblcFundos()->Edit());

  for (const std::string& ni : {std::string("12345678900"), Cpf(5)}) {
    Seletor(a, ni);
    EXPECT_EQ(Textos(f.Mensagens()), Textos({Msg(369, Mascara(ni))})) << ni;
    EXPECT_EQ(Focado(), a.DblcFundos()->Edit());
    EXPECT_EQ(a.DblcFundos()->Texto(), q(ni));
    EXPECT_TRUE(a.AnexoEditado()->ObtemContribuinte().ObtemNi().empty());
  }
  // A CNPJ with wrong digits: its own message; letters are not typed.
  const std::string errado = "44556677000100";
  Seletor(a, errado);
  EXPECT_EQ(Textos(f.Mensagens()), Textos({Msg(TNi::ValidaCnpj(errado, true, false), Mascara(errado))}));
  FichaBeneficiarios::Texto(a.DblcFundos()->Edit(), u("4455A6677000186"));
  EXPECT_EQ(a.DblcFundos()->Texto(), q(kFundo));
  Tab();
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
  EXPECT_EQ(Focado(), a.DeNomeFundo());
  EXPECT_EQ(a.DblcFundos()->Texto(), q(Mascara(kFundo)));
  EXPECT_EQ(Ficha::Fontes(0), 0);  // no name yet

  Digita(a.DeNomeFundo(), u("FUNDO NOVO"));
  Tab();
  const auto fonte = FonteDe("445566770001");
  EXPECT_EQ(fonte.at("NM_NM_EMPR"), "FUNDO NOVO");
  EXPECT_EQ(fonte.at("IN_TIPO"), "0");
  EXPECT_EQ(a.AnexoEditado()->ObtemFonteDk(), fonte.at("FONTE_DK"));
  EXPECT_EQ(FichaBeneficiarios::Resumo(fonte.at("FONTE_DK")).at("OK"), "1");
  EXPECT_EQ(a.DblcFundos()->Modelo().Quantidade(), 1);
  EXPECT_TRUE(a.BbDeleteFundo()->isEnabled());
  EXPECT_EQ(a.DblcFundos()->Estilo(), Estilo::DropDownList);

  // The items of the new fund go to it.
  FichaBeneficiarios::NovoItem(a, "6800", Cpf(1), "COTISTA");
  EXPECT_EQ(FichaBeneficiarios::Item("6800", Base(Cpf(1))).at("E_FONTE_DK"), fonte.at("FONTE_DK"));
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
}

// On a new source's page Tab and Shift+Tab leave each blank field that the
// page's checks guard (the fund's number, its name after a good number, the
// process's number, its type after a number), without a message: the fields
// that wait for it are no Tab stops while it is blank.
TEST(FBeneficiariosAnexosBanco, TabAndShiftTabLeaveABlankFieldOfANewSource) {
  struct Caso {
    const char* nome;
    bool processo;
    const char* numero;  // typed into the selector, then Tab
    bool tipo;           // the field left is the process type
  };
  const Caso casos[] = {
      {"fund number", false, "", false},
      {"fund name", false, "44556677000186", false},
      {"process number", true, "", false},
      {"process type", true, "123", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    for (bool paraTras : {false, true}) {
      FichaBeneficiarios f(kCnpj, "2009", Declarante(!c.processo, c.processo));
      f.Abre();
      TFrBeneficiarios& a = f.Entra(c.processo ? f.adv : f.anexo, true);
      ASSERT_EQ(Focado(), a.DblcFundos()->Edit());
      if (*c.numero) Seletor(a, c.numero);
      QWidget* branco = c.tipo                        ? static_cast<QWidget*>(a.CmbTipoProcesso())
                        : *c.numero && !c.processo ? static_cast<QWidget*>(a.DeNomeFundo())
                                                   : a.DblcFundos()->Edit();
      Foca(branco);
      ASSERT_EQ(Focado(), branco);
      Tab(paraTras);
      EXPECT_NE(Focado(), branco) << (paraTras ? "Shift+Tab" : "Tab");
      EXPECT_TRUE(f.Mensagens().isEmpty()) << f.Mensagens().join(" / ").toStdString();
      if (c.tipo) {
        EXPECT_EQ(a.CmbTipoProcesso()->currentIndex(), -1);
      }
    }
  }
}

// A fund whose root a lawyer already has: up to 2005 the court source of
// that root answers 254 with the masked root; later a lawyer's number in any
// source answers 254 with the whole number. A court source of 2005 whose
// root a fund has answers 253.
TEST(FBeneficiariosAnexosBanco, RootsSharedBetweenFundsAndLawyersAreRefused) {
  const std::string advogado = Cnpj("667788990002");
  const std::string fundoDoAdvogado = Cnpj("667788990001");
  {
    FichaBeneficiarios f(kCnpj, "2005", Declarante(true, true, [&](Ficha& fi) {
      Fonte(fi.d.vesk, 1, advogado.c_str(), "ADVOCACIA LTDA");
      Fonte(fi.d.vesk, 0, kOutroFundo.c_str(), "FUNDO UM");
    }));
    f.Abre();
    TFrBeneficiarios& a = f.Entra(f.anexo, true);
    Seletor(a, fundoDoAdvogado);
    EXPECT_EQ(Textos(f.Mensagens()), Textos({Msg(254, Mascara(fundoDoAdvogado).substr(0, 10))}));
    EXPECT_EQ(Focado(), a.DblcFundos()->Edit());
    EXPECT_EQ(a.DblcFundos()->Texto(), q(fundoDoAdvogado));
    Clica(a.BbDesfazerFundo());

    TFrBeneficiarios& p = f.Entra(f.adv, true);
    const std::string advogadoDoFundo = Cnpj("556677880009");
    Seletor(p, advogadoDoFundo);
    EXPECT_EQ(Textos(f.Mensagens()), Textos({Msg(253, Mascara(advogadoDoFundo))}));
    EXPECT_EQ(Focado(), p.DblcFundos()->Edit());
  }
  {
    FichaBeneficiarios f(kCnpj, "2009", Declarante(true, true, [&](Ficha& fi) {
      TAnexoFC processo(fi.d.vesk, 1);
      processo.ObtemContribuinte().DefineTipoFonte(1);
      processo.ObtemContribuinte().DefineTipoNi(TiposNi::Processo);
      processo.ObtemContribuinte().AtribuiNi("00000000000000777");
      processo.Advogado().AtribuiNi(advogado);
      processo.Advogado().Nome.CarregaNome("ADVOCACIA LTDA");
      processo.TipoJustica = 0;
      ObtemAnexos(fi.d.vesk).Grava(processo);
    }));
    f.Abre();
    TFrBeneficiarios& a = f.Entra(f.anexo, true);
    Seletor(a, fundoDoAdvogado);
    EXPECT_EQ(Textos(f.Mensagens()), Textos({Msg(254, Mascara(fundoDoAdvogado))}));
    Seletor(a, kFundo);
    EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
    EXPECT_EQ(Focado(), a.DeNomeFundo());
  }
}

// The three deletion questions: a fund (41), a process (322), a lawyer of
// 2005 (238). No keeps the source; Yes deletes it with its items and totals,
// shows the next one and reads the declaration's totals again. Deleting the
// last source leaves the selector taking typing without a button.
TEST(FBeneficiariosAnexosBanco, DeletingASourceAsksByItsKind) {
  std::string fundo;
  FichaBeneficiarios f(kCnpj, "2009", Declarante(true, true, [&](Ficha& fi) {
    GravaItemDe(fi.d.vesk, nullptr, "0561", Cpf(1), {{"I", 1, 100000}});
    TAnexoFC a(fi.d.vesk, 0);
    GravaFonteAnexo(fi.d.vesk, a, kFundo.c_str(), "FUNDO DE ACOES");
    GravaItemDe(fi.d.vesk, &a, "6800", Cpf(2), {{"I", 1, 50000}});
    fundo = a.ObtemFonteDk();
    Fonte(fi.d.vesk, 1, "00000000000000123", "", 0);
  }));
  f.Abre();
  TFrBeneficiarios& a = f.Entra(f.anexo);
  ASSERT_EQ(a.AnexoEditado()->ObtemFonteDk(), fundo);
  EXPECT_EQ(f.d.vesk.ObtemResumoTotal().TOT_REND.Valor(), 1500 * R);
  const QString pergunta = Msg(41, "FUNDO DE ACOES ( CNPJ " + Mascara(kFundo) + " )");
  f.Dialogos().answer(Resposta::Nao);
  Clica(a.BbDeleteFundo());
  ASSERT_FALSE(f.Dialogos().shown().empty());
  EXPECT_EQ(f.Dialogos().shown().back().defaultButton, Botao::Nao);  // Enter keeps the fund
  EXPECT_EQ(Textos(f.Mensagens()), Textos({pergunta}));
  EXPECT_EQ(Ficha::Fontes(0), 1);
  EXPECT_EQ(Focado(), a.DblcFundos()->Edit());

  f.Dialogos().answer(Resposta::Sim);
  Clica(a.BbDeleteFundo());
  EXPECT_EQ(Textos(f.Mensagens()), Textos({pergunta}));
  EXPECT_EQ(Ficha::Fontes(0), 0);
  EXPECT_EQ(FichaBeneficiarios::Itens(fundo), 0);
  EXPECT_TRUE(FichaBeneficiarios::Resumo(fundo).empty());
  EXPECT_EQ(f.d.vesk.ObtemResumoTotal().TOT_REND.Valor(), 1000 * R);
  EXPECT_TRUE(a.DblcFundos()->ListaVazia());
  EXPECT_TRUE(a.DblcFundos()->Texto().isEmpty());
  EXPECT_EQ(a.DblcFundos()->Estilo(), Estilo::DropDown);
  EXPECT_FALSE(a.DblcFundos()->BotaoVisivel());
  EXPECT_FALSE(a.BbDeleteFundo()->isEnabled());

  TFrBeneficiarios& p = f.Entra(f.adv);
  ASSERT_EQ(p.DblcFundos()->Texto(), u("00000000000000123"));
  f.Dialogos().answer(Resposta::Sim);
  Clica(p.BbDeleteFundo());
  EXPECT_EQ(Textos(f.Mensagens()), Textos({Msg(322, " ( 00000000000000123 )")}));
  EXPECT_EQ(Ficha::Fontes(1), 0);
  {
    FichaBeneficiarios g(kCnpj, "2005", Declarante(false, true, [](Ficha& fi) {
      Fonte(fi.d.vesk, 1, "98765432100", "ADVOGADO DA SILVA");
    }));
    g.Abre();
    TFrBeneficiarios& l = g.Entra(g.adv);
    g.Dialogos().answer(Resposta::Nao);
    Clica(l.BbDeleteFundo());
    EXPECT_EQ(Textos(g.Mensagens()), Textos({Msg(238, "ADVOGADO DA SILVA ( CNPJ/CPF 987.654.321-00 )")}));
    EXPECT_EQ(Ficha::Fontes(1), 1);
  }
}

// Undo right after Add brings back the source shown before; undo without a
// new source reads the source again from the database, dropping a name
// typed. Each page undoes its own new source.
TEST(FBeneficiariosAnexosBanco, UndoGoesBackToTheSourceShownBeforeAddOnEachPage) {
  std::string segundo, processo;
  FichaBeneficiarios f(kCnpj, "2009", Declarante(true, true, [&](Ficha& fi) {
    TAnexoFC um(fi.d.vesk, 0), dois(fi.d.vesk, 0);
    GravaFonteAnexo(fi.d.vesk, um, kFundo.c_str(), "FUNDO UM");
    GravaFonteAnexo(fi.d.vesk, dois, kOutroFundo.c_str(), "FUNDO DOIS");
    GravaItemDe(fi.d.vesk, &dois, "6800", Cpf(3), {{"I", 2, 30000}});
    segundo = dois.ObtemFonteDk();
    processo = Fonte(fi.d.vesk, 1, "00000000000000555", "", 1);
  }));
  f.Abre();
  TFrBeneficiarios& a = f.Entra(f.anexo);
  // The second fund, picked from the list.
  Foca(a.DblcFundos()->Edit());
  Tecla(a.DblcFundos()->Edit(), Qt::Key_F4);
  ASSERT_TRUE(a.DblcFundos()->ListaAberta());
  Tecla(a.DblcFundos()->Edit(), Qt::Key_Down);
  Tecla(a.DblcFundos()->Edit(), Qt::Key_Return);
  ASSERT_EQ(a.AnexoEditado()->ObtemFonteDk(), segundo);
  Foca(a.DblcCodRet()->Edit());
  ASSERT_EQ(a.FonteExibida()->ObtemFonteDk(), segundo);

  Clica(a.BbAddFundo());
  EXPECT_TRUE(a.NovoAnexoPendente());
  EXPECT_TRUE(a.DblcFundos()->Texto().isEmpty());
  EXPECT_FALSE(a.BbDeleteFundo()->isEnabled());
  EXPECT_TRUE(a.FonteExibida()->ObtemFonteDk().empty());
  EXPECT_FALSE(a.BbAdd()->isEnabled());
  FichaBeneficiarios::Texto(a.DblcFundos()->Edit(), q(Cnpj("998877660001")));

  // The court page's own new source.
  TFrBeneficiarios& p = f.Entra(f.adv, true);
  EXPECT_TRUE(p.NovoAnexoPendente());
  EXPECT_TRUE(p.DblcFundos()->Texto().isEmpty());

  f.Entra(f.anexo, true);
  Clica(a.BbDesfazerFundo());
  EXPECT_FALSE(a.NovoAnexoPendente());
  EXPECT_EQ(a.DblcFundos()->Texto(), q(Mascara(kOutroFundo)));
  EXPECT_EQ(a.AnexoEditado()->ObtemFonteDk(), segundo);
  EXPECT_EQ(a.FonteExibida()->ObtemFonteDk(), segundo);
  EXPECT_EQ(a.DeNomeFundo()->text(), u("FUNDO DOIS"));
  EXPECT_TRUE(a.BbAdd()->isEnabled());
  EXPECT_EQ(Ficha::Fontes(0), 2);

  f.Entra(f.adv, true);
  EXPECT_TRUE(p.NovoAnexoPendente());
  Clica(p.BbDesfazerFundo());
  EXPECT_EQ(p.DblcFundos()->Texto(), u("00000000000000555"));
  EXPECT_EQ(p.FonteExibida()->ObtemFonteDk(), processo);
  EXPECT_EQ(p.CmbTipoProcesso()->currentIndex(), 1);

  // A name typed and undone: read again, nothing stored.
  f.Entra(f.anexo, true);
  FichaBeneficiarios::Texto(a.DeNomeFundo(), u("OUTRO NOME"));
  Clica(a.BbDesfazerFundo());
  EXPECT_EQ(a.DeNomeFundo()->text(), u("FUNDO DOIS"));
  EXPECT_EQ(FonteDe("556677880001").at("NM_NM_EMPR"), "FUNDO DOIS");
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
}

// Undo of a new source takes back what "Inclui" added: a fund stored with
// its name and renamed since, a process stored with its court and lawyer,
// each goes again and the page shows the source it showed before; leaving
// the page then stores nothing. A new source into which an item was typed
// keeps it, and stays.
TEST(FBeneficiariosAnexosBanco, UndoTakesBackANewSourceJustStored) {
  std::string fundo, processo;
  FichaBeneficiarios f(kCnpj, "2009", Declarante(true, true, [&](Ficha& fi) {
    TAnexoFC um(fi.d.vesk, 0);
    GravaFonteAnexo(fi.d.vesk, um, kOutroFundo.c_str(), "FUNDO ANTERIOR");
    fundo = um.ObtemFonteDk();
    processo = Fonte(fi.d.vesk, 1, "00000000000000555", "", 1);
  }));
  f.Abre();
  TFrBeneficiarios& a = f.Entra(f.anexo);
  ASSERT_EQ(a.AnexoEditado()->ObtemFonteDk(), fundo);
  Clica(a.BbAddFundo());
  Seletor(a, kFundo);
  Digita(a.DeNomeFundo(), u("FUNDO NOVO"));
  Tab();
  FichaBeneficiarios::Texto(a.DeNomeFundo(), u("FUNDO RENOMEADO"));
  Tab();
  ASSERT_EQ(FonteDe("445566770001").at("NM_NM_EMPR"), "FUNDO RENOMEADO");
  ASSERT_TRUE(a.NovoAnexoPendente());
  Clica(a.BbDesfazerFundo());
  EXPECT_TRUE(FonteDe("445566770001").empty());
  EXPECT_EQ(a.AnexoEditado()->ObtemFonteDk(), fundo);
  EXPECT_EQ(a.FonteExibida()->ObtemFonteDk(), fundo);
  EXPECT_EQ(a.DblcFundos()->Texto(), q(Mascara(kOutroFundo)));
  EXPECT_EQ(a.DeNomeFundo()->text(), u("FUNDO ANTERIOR"));
  EXPECT_TRUE(a.PodeSair());
  EXPECT_EQ(Ficha::Fontes(0), 1);

  TFrBeneficiarios& p = f.Entra(f.adv);
  ASSERT_EQ(p.AnexoEditado()->ObtemFonteDk(), processo);
  Clica(p.BbAddFundo());
  Seletor(p, "123");
  Tecla(p.CmbTipoProcesso(), Qt::Key_Down);
  Tecla(p.CmbTipoProcesso(), Qt::Key_Return);
  ASSERT_EQ(Focado(), p.DeCpfCnpjAdvogado());
  FichaBeneficiarios::Texto(p.DeCpfCnpjAdvogado(), q(Cpf(7)));
  Tab();
  Digita(p.DeNomeAdvogado(), u("ADVOGADO NOVO"));
  Tab();
  ASSERT_EQ(FonteDe("00000000000000123").at("NM_ADVOGADO"), "ADVOGADO NOVO");
  ASSERT_TRUE(p.NovoAnexoPendente());
  Clica(p.BbDesfazerAdv());
  EXPECT_TRUE(FonteDe("00000000000000123").empty());
  EXPECT_EQ(p.AnexoEditado()->ObtemFonteDk(), processo);
  EXPECT_EQ(p.DblcFundos()->Texto(), u("00000000000000555"));
  EXPECT_EQ(p.CmbTipoProcesso()->currentIndex(), 1);
  EXPECT_TRUE(p.PodeSair());
  EXPECT_EQ(Ficha::Fontes(1), 1);

  // With an item typed into it, the new fund and its item stay.
  f.Entra(f.anexo);
  Clica(a.BbAddFundo());
  Seletor(a, kFundo);
  Digita(a.DeNomeFundo(), u("FUNDO COM ITEM"));
  Tab();
  FichaBeneficiarios::NovoItem(a, "6800", Cpf(4), "COTISTA");
  FichaBeneficiarios::Celula(a.DgrRendimentosDeducoes(), 1, 1, "100,00");
  const std::string novo = FonteDe("445566770001").at("FONTE_DK");
  ASSERT_EQ(FichaBeneficiarios::Itens(novo), 1);
  Clica(a.BbDesfazerFundo());
  EXPECT_EQ(FonteDe("445566770001").at("NM_NM_EMPR"), "FUNDO COM ITEM");
  EXPECT_EQ(a.AnexoEditado()->ObtemFonteDk(), novo);
  EXPECT_EQ(FichaBeneficiarios::Itens(novo), 1);
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
}

// A process number typed is padded to 17 characters; the process is stored
// only once it has its court ("Justiça"), which decides the one code of its
// items: leaving the number stores nothing, and undo then leaves nothing.
TEST(FBeneficiariosAnexosBanco, AProcessIsPaddedAndStoredWithItsCourt) {
  FichaBeneficiarios f(kCnpj, "2009", Declarante(false, true));
  f.Abre();
  TFrBeneficiarios& p = f.Entra(f.adv, true);
  EXPECT_EQ(p.LblCNPJCPF()->text(), u("Processo"));
  Seletor(p, "123");
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
  EXPECT_EQ(p.DblcFundos()->Texto(), u("00000000000000123"));
  EXPECT_EQ(Focado(), p.CmbTipoProcesso());
  EXPECT_TRUE(FonteDe("00000000000000123").empty());
  EXPECT_TRUE(p.PodeSair());
  EXPECT_TRUE(FonteDe("00000000000000123").empty());
  EXPECT_TRUE(p.DeCpfCnpjAdvogado()->isEnabled());

  Tecla(p.CmbTipoProcesso(), Qt::Key_Down);
  EXPECT_EQ(p.CmbTipoProcesso()->currentIndex(), 0);
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));  // a first type asks nothing
  Tecla(p.CmbTipoProcesso(), Qt::Key_Return);
  EXPECT_EQ(Focado(), p.DeCpfCnpjAdvogado());
  const auto fonte = FonteDe("00000000000000123");
  EXPECT_EQ(fonte.at("IN_TIPO"), "1");
  EXPECT_EQ(fonte.at("TIPO_PROCESSO"), "1");
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));

  FichaBeneficiarios::NovoItem(p, "5928", Cpf(1), "RECLAMANTE");
  EXPECT_EQ(FichaBeneficiarios::Item("5928", Base(Cpf(1))).at("E_FONTE_DK"), fonte.at("FONTE_DK"));
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));

  // Another number left without its court, then undone: nothing stored.
  Clica(p.BbAddFundo());
  Seletor(p, "456");
  EXPECT_TRUE(FonteDe("00000000000000456").empty());
  Clica(p.BbDesfazerFundo());
  EXPECT_TRUE(FonteDe("00000000000000456").empty());
  EXPECT_EQ(p.AnexoEditado()->ObtemFonteDk(), fonte.at("FONTE_DK"));
  EXPECT_EQ(Ficha::Fontes(1), 1);
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
}

// A new process (the add button pressed from the process, as Alt+Insert
// does) starts with no court, whatever the process shown before had; and a
// lawyer's name the program fills in from a beneficiary of that CPF is
// selected, so that the name the clerk types replaces it, never joins it,
// and stays when the keyboard passes through the name again.
TEST(FBeneficiariosAnexosBanco, ANewProcessHasNoCourtAndAFilledInLawyersNameIsTypedOver) {
  FichaBeneficiarios f(kCnpj, "2009", Declarante(false, true, [](Ficha& fi) {
    GravaItemDe(fi.d.vesk, nullptr, "0561", Cpf(1), {{"I", 1, 10000}});  // JOSE DA SILVA
  }));
  f.Abre();
  TFrBeneficiarios& p = f.Entra(f.adv, true);
  Seletor(p, "777");
  Tecla(p.CmbTipoProcesso(), Qt::Key_Down);
  Tecla(p.CmbTipoProcesso(), Qt::Key_Return);
  ASSERT_EQ(FonteDe("00000000000000777").at("TIPO_PROCESSO"), "1");
  Foca(p.DblcFundos()->Edit());
  p.BbAddFundo()->click();
  Processa();
  EXPECT_EQ(p.CmbTipoProcesso()->currentIndex(), -1);
  Seletor(p, "888");
  EXPECT_EQ(p.CmbTipoProcesso()->currentIndex(), -1);
  Tab();
  EXPECT_TRUE(FonteDe("00000000000000888").empty());  // no court chosen: nothing stored

  Foca(p.CmbTipoProcesso());
  Tecla(p.CmbTipoProcesso(), Qt::Key_Down);
  Tecla(p.CmbTipoProcesso(), Qt::Key_Return);
  ASSERT_EQ(Focado(), p.DeCpfCnpjAdvogado());
  Digita(p.DeCpfCnpjAdvogado(), q(Cpf(1)));
  Tab();
  ASSERT_EQ(Focado(), p.DeNomeAdvogado());
  EXPECT_EQ(p.DeNomeAdvogado()->text(), u("JOSE DA SILVA"));
  Digita(p.DeNomeAdvogado(), u("ESCRITORIO SILVA"));
  Tab();
  EXPECT_EQ(FonteDe("00000000000000888").at("NM_ADVOGADO"), "ESCRITORIO SILVA");
  // Passing through the name again, the number untouched, keeps the name
  // typed: the beneficiary's is not put back over it.
  Tab(true);
  ASSERT_EQ(Focado(), p.DeNomeAdvogado());
  EXPECT_EQ(p.DeNomeAdvogado()->text(), u("ESCRITORIO SILVA"));
  Tab();
  EXPECT_EQ(FonteDe("00000000000000888").at("NM_ADVOGADO"), "ESCRITORIO SILVA");
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
}

namespace {

// A declaration of 2009 with a Federal process holding items of 5928 for
// three beneficiaries (and, with misto, an item of 5936 for the second, as
// an import may leave).
std::function<void(Ficha&)> ProcessoFederal(std::string& chave, bool misto) {
  return Declarante(false, true, [&chave, misto](Ficha& fi) {
    TVesk& v = fi.d.vesk;
    chave = Fonte(v, 1, "00000000000000123", "", 0);
    TAnexoFC processo(v, 1);
    processo.DefineFonteDk(chave);
    ObtemAnexos(v).Carrega(processo);
    for (int i = 1; i <= 3; ++i) GravaItemDe(v, &processo, "5928", Cpf(i), {{"I", 1, 10000 * i}, {"I", 13, 1000}});
    if (misto) GravaItemDe(v, &processo, "5936", Cpf(2), {{"I", 2, 5000}});
    LiberaAnexos(v);
  });
}

std::vector<std::string> Codigos(const char* um, const char* dois, const char* tres) {
  return {Base(Cpf(1)) + ":" + um, Base(Cpf(2)) + ":" + dois, Base(Cpf(3)) + ":" + tres};
}

QString Pergunta(bool paraTrabalho) {
  return u(paraTrabalho
               ? "O tipo do processo 00000000000000123 está sendo alterado de justiça federal para do trabalho, "
                 "todos os beneficiários que já se encontram no processo terão seus códigos alterados de 5928 "
                 "para 5936. Confirma a alteração?"
               : "O tipo do processo 00000000000000123 está sendo alterado de justiça do trabalho para federal, "
                 "todos os beneficiários que já se encontram no processo terão seus códigos alterados de 5936 "
                 "para 5928. Confirma a alteração?");
}

} // namespace

// Changing a stored process's type asks; No puts the box back and changes
// nothing; Yes re-codes every item and stores the type; and back again.
TEST(FBeneficiariosAnexosBanco, ChangingTheProcessTypeReCodesEveryItemOnYes) {
  std::string chave;
  FichaBeneficiarios f(kCnpj, "2009", ProcessoFederal(chave, false));
  f.Abre();
  TFrBeneficiarios& p = f.Entra(f.adv);
  ASSERT_EQ(p.FonteExibida()->ObtemFonteDk(), chave);
  ASSERT_EQ(p.CmbTipoProcesso()->currentIndex(), 0);
  Foca(p.CmbTipoProcesso());

  f.Dialogos().answer(Resposta::Nao);
  Tecla(p.CmbTipoProcesso(), Qt::Key_Down);
  ASSERT_EQ(f.Dialogos().shown().size(), 1u);
  EXPECT_EQ(f.Dialogos().shown().back().type, platform::DialogType::Warning);
  EXPECT_EQ(Textos(f.Mensagens()), Textos({Pergunta(true)}));
  EXPECT_EQ(p.CmbTipoProcesso()->currentIndex(), 0);
  EXPECT_EQ(CodigosDosItens(chave), Codigos("5928", "5928", "5928"));
  EXPECT_EQ(FonteDe("00000000000000123").at("TIPO_PROCESSO"), "1");

  f.Dialogos().answer(Resposta::Sim);
  Tecla(p.CmbTipoProcesso(), Qt::Key_Down);
  EXPECT_EQ(Textos(f.Mensagens()), Textos({Pergunta(true)}));
  EXPECT_EQ(p.CmbTipoProcesso()->currentIndex(), 1);
  EXPECT_EQ(CodigosDosItens(chave), Codigos("5936", "5936", "5936"));
  EXPECT_EQ(FonteDe("00000000000000123").at("TIPO_PROCESSO"), "2");
  EXPECT_EQ(p.FonteExibida()->TipoJustica, 1);
  EXPECT_EQ(FichaBeneficiarios::Itens(chave), 3);

  // Back to Federal: 5928 has no thirteenth month, which the items lose.
  f.Dialogos().answer(Resposta::Sim);
  Tecla(p.CmbTipoProcesso(), Qt::Key_Up);
  EXPECT_EQ(Textos(f.Mensagens()), Textos({Pergunta(false)}));
  EXPECT_EQ(CodigosDosItens(chave), Codigos("5928", "5928", "5928"));
  EXPECT_EQ(FonteDe("00000000000000123").at("TIPO_PROCESSO"), "1");
  EXPECT_EQ(FichaBeneficiarios::Resumo(chave).at("REND"), "60000");
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
}

// Undo of a new process (Alt+Insert, then Alt+Backspace from the process's
// panel) shows the process as it was, with its item and that item's
// beneficiary.
TEST(FBeneficiariosAnexosBanco, UndoOfANewProcessShowsTheProcessWithItsBeneficiary) {
  std::string chave;
  FichaBeneficiarios f(kCnpj, "2009", ProcessoFederal(chave, false));
  f.Abre();
  TFrBeneficiarios& p = f.Entra(f.adv);
  ASSERT_EQ(p.FonteExibida()->ObtemFonteDk(), chave);
  p.BbFirstClick();
  Processa();
  const QString ni = p.DeCpfCnpjBenef()->text(), nome = p.DeNomeBenef()->text();
  ASSERT_FALSE(nome.isEmpty());
  Foca(p.DblcFundos()->Edit());
  p.BbAddFundo()->click();
  Processa();
  EXPECT_TRUE(p.DeNomeBenef()->text().isEmpty());
  p.BbDesfazerFundo()->click();
  Processa();
  EXPECT_EQ(p.FonteExibida()->ObtemFonteDk(), chave);
  EXPECT_EQ(p.DeCpfCnpjBenef()->text(), ni);
  EXPECT_EQ(p.DeNomeBenef()->text(), nome);
  ASSERT_TRUE(p.Item());
  EXPECT_FALSE(p.Item()->VeskItemDk().empty());
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
}

// After a type change the page stays on the item it showed, now under the
// new code, and goes on from there.
TEST(FBeneficiariosAnexosBanco, AfterATypeChangeThePageStaysOnItsItem) {
  std::string chave;
  FichaBeneficiarios f(kCnpj, "2009", ProcessoFederal(chave, false));
  f.Abre();
  TFrBeneficiarios& p = f.Entra(f.adv);
  p.BbFirstClick();
  p.BbNextClick();
  const std::string item = p.Item()->VeskItemDk();
  ASSERT_EQ(p.Item()->Beneficiario().ObtemNi(), Cpf(2));
  Foca(p.CmbTipoProcesso());
  f.Dialogos().answer(Resposta::Sim);
  Tecla(p.CmbTipoProcesso(), Qt::Key_Down);
  ASSERT_EQ(CodigosDosItens(chave), Codigos("5936", "5936", "5936"));
  EXPECT_EQ(p.Item()->VeskItemDk(), item);
  EXPECT_EQ(p.Item()->CodigoRetencao().Codigo(), "5936");
  EXPECT_EQ(p.DblcCodRet()->Texto(), u("5936"));
  EXPECT_EQ(p.DeCpfCnpjBenef()->text(), q(Mascara(Cpf(2))));
  EXPECT_EQ(p.DgrRendimentosDeducoes()->ObtemTextoCelula(1, 1), u("200,00"));
  EXPECT_TRUE(p.BbNext()->isEnabled());
  EXPECT_TRUE(p.BbLast()->isEnabled());
  p.BbNextClick();
  EXPECT_EQ(p.Item()->Beneficiario().ObtemNi(), Cpf(3));
  EXPECT_EQ(p.Item()->CodigoRetencao().Codigo(), "5936");
  EXPECT_EQ(Textos(f.Mensagens()), Textos({Pergunta(true)}));
}

// A re-coding that cannot be completed (the second beneficiary already has
// an item of 5936 in the process): its message, every item keeps its code,
// the process its type and the box goes back.
TEST(FBeneficiariosAnexosBanco, AReCodingThatCannotBeCompletedChangesNothing) {
  std::string chave;
  FichaBeneficiarios f(kCnpj, "2009", ProcessoFederal(chave, true));
  f.Abre();
  TFrBeneficiarios& p = f.Entra(f.adv);
  const auto resumo = FichaBeneficiarios::Resumo(chave);
  const auto antes = CodigosDosItens(chave);
  ASSERT_EQ(antes.size(), 4u);
  Foca(p.CmbTipoProcesso());
  f.Dialogos().answer(Resposta::Sim);
  Tecla(p.CmbTipoProcesso(), Qt::Key_Down);
  const std::string ni = Mascara(Cpf(2));
  EXPECT_EQ(Textos(f.Mensagens()), Textos({Pergunta(true), Msg(93, ni + ";5928;" + ni + ";5936")}));
  EXPECT_EQ(CodigosDosItens(chave), antes);
  EXPECT_EQ(FichaBeneficiarios::Resumo(chave), resumo);
  EXPECT_EQ(FonteDe("00000000000000123").at("TIPO_PROCESSO"), "1");
  EXPECT_EQ(p.CmbTipoProcesso()->currentIndex(), 0);
  EXPECT_EQ(p.FonteExibida()->TipoJustica, 0);
  // The page goes on over the items as stored.
  p.BbFirstClick();
  EXPECT_EQ(p.Item()->CodigoRetencao().Codigo(), "5928");
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
}

// The lawyer of a process: the declarant's own root (257) and a fund's
// root (332) are refused and cleared; from 2007 the name comes from the
// beneficiary of that number; both are stored with the process.
TEST(FBeneficiariosAnexosBanco, TheLawyerOfAProcess) {
  std::string chave;
  FichaBeneficiarios f(kCnpj, "2009", Declarante(true, true, [&](Ficha& fi) {
    ProcessoFederal(chave, false)(fi);
    Fonte(fi.d.vesk, 0, kFundo.c_str(), "FUNDO DE ACOES");
    fi.d.vesk.DefineAdministradorFundos(true);
  }));
  f.Abre();
  TFrBeneficiarios& p = f.Entra(f.adv);
  ASSERT_EQ(p.FonteExibida()->ObtemFonteDk(), chave);
  const std::string filial = Cnpj("112223330002");
  FichaBeneficiarios::Texto(p.DeCpfCnpjAdvogado(), q(filial));
  Tab();
  EXPECT_EQ(Textos(f.Mensagens()), Textos({Msg(257, Mascara(filial))}));
  EXPECT_EQ(Focado(), p.DeCpfCnpjAdvogado());
  EXPECT_TRUE(p.AnexoEditado()->Advogado().ObtemNi().empty());

  const std::string doFundo = Cnpj("445566770002");
  FichaBeneficiarios::Texto(p.DeCpfCnpjAdvogado(), q(doFundo));
  Tab();
  EXPECT_EQ(Textos(f.Mensagens()), Textos({Msg(332, Mascara(doFundo))}));
  EXPECT_EQ(Focado(), p.DeCpfCnpjAdvogado());

  FichaBeneficiarios::Texto(p.DeCpfCnpjAdvogado(), q(Cpf(1)));
  Tab();
  EXPECT_EQ(Focado(), p.DeNomeAdvogado());
  EXPECT_EQ(p.DeNomeAdvogado()->text(), u("JOSE DA SILVA"));
  EXPECT_TRUE(p.BbDeleteAdv()->isEnabled());
  Tab();
  const auto fonte = FonteDe("00000000000000123");
  EXPECT_EQ(fonte.at("NR_ADVOGADO"), Base(Cpf(1)));
  EXPECT_EQ(fonte.at("NM_ADVOGADO"), "JOSE DA SILVA");
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));

  // Deleted (238), the process is stored without it when the panel is left.
  f.Dialogos().answer(Resposta::Sim);
  Clica(p.BbDeleteAdv());
  ASSERT_FALSE(f.Dialogos().shown().empty());
  EXPECT_EQ(f.Dialogos().shown().back().defaultButton, Botao::Nao);
  EXPECT_EQ(Textos(f.Mensagens()), Textos({Msg(238, "JOSE DA SILVA ( CNPJ/CPF " + Mascara(Cpf(1)) + " )")}));
  EXPECT_TRUE(p.DeCpfCnpjAdvogado()->text().isEmpty());
  EXPECT_FALSE(p.BbDeleteAdv()->isEnabled());
  EXPECT_EQ(Focado(), p.DeCpfCnpjAdvogado());
  Tab();
  EXPECT_EQ(Focado(), p.DblcCodRet()->Edit());
  EXPECT_EQ(FonteDe("00000000000000123").at("NR_ADVOGADO"), "");
  EXPECT_EQ(Textos(f.Mensagens()), Textos({}));
}
