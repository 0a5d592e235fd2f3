// The beneficiaries pages over fixture declarations: the three
// configurations by instance and year, typing items and reading the tables
// back after each moment of saving, the key decisions (an existing item
// taken up, 93, the silent partnership, 5936), navigation, new, delete and
// undo, the screen by the code, the go-to call-back, and the frames' read
// transactions beside the saves.

#include "BeneficiariosTeste.h"

#include "vesk2010/model/anexos/AnexoFC.h"
#include "vesk2010/model/anexos/ColecaoAnexo.h"
#include "vesk2010/ui/Janelas.h"
#include "platform/firebird/FbDatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <initializer_list>
#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;
namespace fb = platform::fb;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// The codes the code box lists.
QStringList Codigos(TFrBeneficiarios& f) {
  QStringList c;
  const TModeloLinhas& m = f.DblcCodRet()->Modelo();
  for (int i = 0; i < m.Quantidade(); ++i) c << m.Valor(i, QStringLiteral("COD_RETENCAO"));
  return c;
}

} // namespace

TEST(FBeneficiariosBanco, PicturesOfTheThreeConfigurations) {
  for (const char* ano : {"2009", "2005"}) {
    FichaBeneficiarios f(kCnpj, ano, Declarante(true, true, [&](Ficha& fi) {
      TVesk& v = fi.d.vesk;
      GravaItemDe(v, nullptr, "0561", Cpf(1), {{"I", 1, 500000}, {"O", 1, 55000}, {"T", 1, 30000}, {"si", 2, 1000}});
      GravaItemDe(v, nullptr, "0588", Cpf(2), {{"I", 2, 100000}});
      TAnexoFC fundo(v, 0);
      GravaFonteAnexo(v, fundo, "44556677000186", "FUNDO DE ACOES");
      GravaItemDe(v, &fundo, "6800", Cpf(3), {{"I", 1, 10000}});
      const bool processo = std::string(ano) == "2009";
      TAnexoFC judicial(v, 1);
      judicial.ObtemContribuinte().DefineTipoFonte(1);
      judicial.ObtemContribuinte().AtribuiNi(processo ? "20090012345670001" : "98765432100");
      judicial.ObtemContribuinte().Nome.CarregaNome(processo ? "" : "ADVOGADO DA SILVA");
      judicial.TipoJustica = processo ? 1 : 255;
      ObtemAnexos(v).Grava(judicial);
      auto item = TVeskItem::Create(v, judicial);
      item->ItemJudicial = 1;
      item->Beneficiario().AtribuiNi(Cpf(4));
      item->Beneficiario().Nome.AtribuiTexto("RECLAMANTE");
      item->CodigoRetencao().DefineCodigo("5936");
      item->CodigoRetencao().Ano = ano;
      item->CodigoRetencao().DefineAnexo("2");
      judicial.ObtemCodigosRetencao().CarregaCodigo(item->CodigoRetencao());
      item->Processo().AtribuiTexto("00012345620054");
      item->Vara().AtribuiTexto("12");
      item->Municipio().AtribuiTexto("BRASILIA");
      item->Rendimentos().Rendimento(3).AtribuiValor(2500 * R);
      ObtemItens(v, judicial).GravaItem(*item);
    }));
    f.Abre();
    for (TFrBeneficiarios* fr : {f.vesk, f.anexo, f.adv}) {
      TFrBeneficiarios& b = f.Entra(fr);
      b.BbFirstClick();
      Processa();
      EXPECT_FALSE(f.janela->grab().isNull());
    }
    TFrBeneficiarios& b = f.Entra(f.vesk);
    for (int pagina : {1, 2}) {
      b.PCVeskItem()->setCurrentIndex(pagina);
      Processa();
      EXPECT_FALSE(f.janela->grab().isNull());
    }
  }
}

namespace {

// Amounts of a row in cents.
std::int64_t Centavos(const std::string& coluna, const std::string& tabela, const std::string& onde) {
  const std::string v =
      Ficha::Declaracao("SELECT CAST(" + coluna + " * 100 AS BIGINT) AS V FROM " + tabela + " WHERE " + onde)["V"];
  return v.empty() || v == "<null>" ? -1 : std::stoll(v);
}

std::string OndeItem(const char* codigo, const std::string& ni) {
  return "TRIB_TRIBU = '" + std::string(codigo) + "' AND E_NR_PF_PJ = '" + Base(ni) + "'";
}

std::string Chave(const char* codigo, const std::string& ni) {
  return Ficha::Declaracao("SELECT VESK_ITEM_DK FROM VESK_ITENS WHERE " + OndeItem(codigo, ni))["VESK_ITEM_DK"];
}

// A company of 2009 (fund administrator and depositary) with three own
// items of 0561 (100,00 each in January), a fund with one item and a
// labour process with one.
std::function<void(Ficha&)> TresItens(const char* ano = "2009") {
  return Declarante(true, true, [ano](Ficha& f) {
    TVesk& v = f.d.vesk;
    for (int i = 1; i <= 3; ++i) GravaItemDe(v, nullptr, "0561", Cpf(i), {{"I", 1, 10000}, {"I", 13, 5000}});
    TAnexoFC fundo(v, 0);
    GravaFonteAnexo(v, fundo, "44556677000186", "FUNDO DE ACOES");
    GravaItemDe(v, &fundo, "6800", Cpf(10), {{"I", 1, 10000}});
    if (std::string(ano) > "2005") {
      TAnexoFC processo(v, 1);
      processo.ObtemContribuinte().DefineTipoFonte(1);
      processo.ObtemContribuinte().AtribuiNi("20090012345670001");
      processo.TipoJustica = 1;
      ObtemAnexos(v).Grava(processo);
      GravaItemDe(v, &processo, "5936", Cpf(20), {{"I", 1, 10000}});
    } else {
      Fonte(v, 1, "98765432100", "ADVOGADO DA SILVA");
    }
  });
}

} // namespace

TEST(FBeneficiariosBanco, EachConfigurationOpensOnABlankNewItem) {
  {
    FichaBeneficiarios f(kCnpj, "2009", TresItens());
    f.Abre();
    TFrBeneficiarios& v = f.Entra(f.vesk);
    EXPECT_EQ(Focado(), v.DblcCodRet()->Edit());
    ASSERT_TRUE(v.Item());
    EXPECT_TRUE(v.Item()->VeskItemDk().empty());
    EXPECT_TRUE(v.DeCpfCnpjBenef()->text().isEmpty());
    EXPECT_FALSE(v.BbNext()->isEnabled());
    EXPECT_FALSE(v.BbLast()->isEnabled());
    EXPECT_TRUE(v.BbPrior()->isEnabled());
    EXPECT_FALSE(v.PnIdentificacaoFundo()->isVisible());
    EXPECT_FALSE(v.PnIdentificacaoProcesso()->isVisible());
    EXPECT_TRUE(Codigos(v).contains("0561"));
    EXPECT_FALSE(Codigos(v).contains("6800"));
    EXPECT_EQ(v.DblcCodRet()->Modelo().Valor(v.DblcCodRet()->Modelo().Localiza("COD_RETENCAO", "0561", false), "PF"),
              "1");

    TFrBeneficiarios& a = f.Entra(f.anexo);
    EXPECT_TRUE(a.PnIdentificacaoFundo()->isVisible());
    EXPECT_FALSE(a.PnAdvogado()->isVisible());
    EXPECT_FALSE(a.PnIdentificacaoProcesso()->isVisible());
    EXPECT_EQ(a.LblCNPJCPF()->text(), "CNPJ");
    EXPECT_EQ(a.DblcFundos()->Texto(), "44.556.677/0001-86");
    EXPECT_EQ(a.FonteExibida()->ObtemFonteDk(), a.AnexoEditado()->ObtemFonteDk());
    EXPECT_EQ(Codigos(a), (QStringList{"5232", "6800", "6813"}));
    EXPECT_FALSE(a.BbNext()->isEnabled());

    TFrBeneficiarios& p = f.Entra(f.adv);
    EXPECT_TRUE(p.ModoProcesso());
    EXPECT_EQ(p.LblCNPJCPF()->text(), "Processo");
    EXPECT_EQ(p.DblcFundos()->maxLength(), 17);
    EXPECT_TRUE(p.PnlTipoProcesso()->isVisible());
    EXPECT_EQ(p.CmbTipoProcesso()->currentIndex(), 1);
    EXPECT_TRUE(p.PnAdvogado()->isVisible());
    EXPECT_FALSE(p.LblNomeEmpresa()->isVisible());
    EXPECT_FALSE(p.DeNomeFundo()->isVisible());
    EXPECT_FALSE(p.PnIdentificacaoProcesso()->isVisible());
    EXPECT_EQ(Codigos(p), QStringList{"5936"});
    EXPECT_EQ(p.BbAddFundo()->toolTip(), u("Incluir novo processo"));
  }
  for (const char* ano : {"2005", "2004"}) {
    SCOPED_TRACE(ano);
    FichaBeneficiarios f(kCnpj, ano, TresItens(ano));
    f.Abre();
    TFrBeneficiarios& p = f.Entra(f.adv);
    EXPECT_FALSE(p.ModoProcesso());
    EXPECT_EQ(p.LblCNPJCPF()->text(), u("CPF/CNPJ"));
    EXPECT_EQ(p.LblNomeEmpresa()->text(), u("Advogado/Esc. advocacia"));
    EXPECT_EQ(p.DblcFundos()->maxLength(), 14);
    EXPECT_FALSE(p.PnAdvogado()->isVisible());
    EXPECT_FALSE(p.PnlTipoProcesso()->isVisible());
    EXPECT_EQ(p.PnIdentificacaoProcesso()->isVisible(), std::string(ano) == "2005");
    EXPECT_EQ(p.DblcFundos()->Texto(), u("987.654.321-00"));
    EXPECT_EQ(Codigos(p), (QStringList{"5928", "5936"}));
    EXPECT_EQ(p.BbAddFundo()->toolTip(), u("Incluir novo advogado/esc. de advocacia"));
  }
}

// A new item's fields after the code wait for it: Tab from the blank code
// box passes them by instead of being sent back into the box.
TEST(FBeneficiariosBanco, TabLeavesABlankCode) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  TFrBeneficiarios& b = f.Entra(f.vesk);
  ASSERT_EQ(Focado(), b.DblcCodRet()->Edit());
  ASSERT_TRUE(b.DblcCodRet()->Texto().trimmed().isEmpty());
  Tab();
  for (QWidget* w : std::initializer_list<QWidget*>{b.DblcCodRet()->Edit(), b.DeCpfCnpjBenef(), b.DeNomeBenef(),
                                                    b.DgrRendimentosDeducoes(), b.DgcCompensacao(),
                                                    b.DgsSubJudiceDeducoes()})
    EXPECT_NE(Focado(), w) << w->objectName().toStdString();
  EXPECT_TRUE(f.Mensagens().isEmpty()) << f.Mensagens().join(" / ").toStdString();
}

// Code, CPF and name typed: leaving the name for the values stores the new
// item; values typed go in when the grids are left.
TEST(FBeneficiariosBanco, ANewItemIsStoredWhenItsKeyIsLeftAndItsValuesWhenTheGridIsLeft) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  TFrBeneficiarios& b = f.Entra(f.vesk);
  const std::string ni = Cpf(5);
  const auto antes = FichaBeneficiarios::Resumo();

  FichaBeneficiarios::Codigo(b, "0561");
  Tab();
  EXPECT_EQ(Focado(), b.DeCpfCnpjBenef());
  FichaBeneficiarios::Texto(b.DeCpfCnpjBenef(), QString::fromStdString(ni));
  Tab();
  EXPECT_EQ(Focado(), b.DeNomeBenef());
  // The values wait for the name: the focus goes back to it.
  Foca(b.DgrRendimentosDeducoes());
  EXPECT_EQ(Focado(), b.DeNomeBenef());
  EXPECT_EQ(FichaBeneficiarios::Itens(), 3);
  Digita(b.DeNomeBenef(), u("MARIA JOSÉ"));
  Tab();
  EXPECT_EQ(Focado(), b.DgrRendimentosDeducoes());
  EXPECT_EQ(FichaBeneficiarios::Itens(), 4);
  EXPECT_FALSE(b.Item()->VeskItemDk().empty());
  EXPECT_EQ(b.Item()->VeskItemDk(), Chave("0561", ni));
  EXPECT_EQ(FichaBeneficiarios::Nome(Base(ni)), cp("MARIA JOSÉ"));
  EXPECT_TRUE(f.Mensagens().isEmpty());

  FichaBeneficiarios::Celula(b.DgrRendimentosDeducoes(), 1, 1, "1234,56");
  FichaBeneficiarios::Celula(b.DgrRendimentosDeducoes(), 1, 14, "77,00");  // the thirteenth salary
  EXPECT_EQ(Centavos("REND_01", "VESK_ITENS", OndeItem("0561", ni)), 0);
  b.PCVeskItem()->setCurrentIndex(2);
  Processa();
  FichaBeneficiarios::Celula(b.DgsSubJudiceDeducoes(), 1, 2, "500,00");
  b.PCVeskItem()->setCurrentIndex(1);
  Processa();
  FichaBeneficiarios::Celula(b.DgcCompensacao(), 2, 1, "40,00");
  Foca(b.DblcCodRet()->Edit());
  EXPECT_EQ(Centavos("REND_01", "VESK_ITENS", OndeItem("0561", ni)), 123456);
  EXPECT_EQ(Centavos("REND_13", "VESK_ITENS", OndeItem("0561", ni)), 7700);
  const std::string judicial = "E_VESK_ITEM_DK = " + b.Item()->VeskItemDk();
  EXPECT_EQ(Centavos("REND_SJ_02", "JUDICIAIS", judicial), 50000);
  EXPECT_EQ(Centavos("COMP_ATU_01", "JUDICIAIS", judicial), 4000);
  const auto depois = FichaBeneficiarios::Resumo();
  EXPECT_EQ(std::stoll(depois.at("REND")) - std::stoll(antes.at("REND")), 123456 + 7700);
  EXPECT_EQ(std::stoi(depois.at("TOT_BENEF")) - std::stoi(antes.at("TOT_BENEF")), 1);
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{}));
}

// Tab from the value grid goes to the grid's page tabs and then to the code:
// no stop in between where nothing visible takes the keyboard.
TEST(FBeneficiariosBanco, TabFromTheValuesReachesTheCodeThroughStopsThatShow) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  TFrBeneficiarios& b = f.Entra(f.vesk);
  Foca(b.DgrRendimentosDeducoes());
  int l = 0, t = 0, r = 0, base = 0;
  b.DgrRendimentosDeducoes()->ObtemAreaNavegacao(l, t, r, base);
  b.DgrRendimentosDeducoes()->SelecionaCelula(r, base);  // the last cell: Tab leaves the grid
  std::vector<std::string> caminho;
  for (int i = 0; i < 3 && Focado() != b.DblcCodRet()->Edit(); ++i) {
    QTest::keyClick(Focado(), Qt::Key_Tab);
    Processa();
    QWidget* w = Focado();
    caminho.push_back(w ? std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() : "nothing");
  }
  EXPECT_EQ(Focado(), b.DblcCodRet()->Edit()) << ::testing::PrintToString(caminho);
  for (size_t i = 0; i + 1 < caminho.size(); ++i)
    EXPECT_NE(caminho[i].rfind("QTabBar", 0), std::string::npos) << ::testing::PrintToString(caminho);
}

// Enter past the last cell of an income-only code saves the item and starts
// the next with the same code; an item of the same beneficiary and code is
// taken up instead of a duplicate.
TEST(FBeneficiariosBanco, EnterOnTheLastCellStartsTheNextItemAndAnExistingKeyIsTakenUp) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  TFrBeneficiarios& b = f.Entra(f.vesk);
  FichaBeneficiarios::NovoItem(b, "5565", Cpf(6), "JOAO");
  ASSERT_EQ(FichaBeneficiarios::Itens(), 4);
  EXPECT_FALSE(b.PCVeskItem()->isTabVisible(1));
  TVeskCustomGrid* g = b.DgrRendimentosDeducoes();
  EXPECT_EQ(g->ColCount(), 3);
  FichaBeneficiarios::Celula(g, 1, 12, "100");
  Foca(g);
  g->SelecionaCelula(2, 12);
  Digita(g, "9");
  Tecla(g->Editor() ? static_cast<QWidget*>(g->Editor()) : g, Qt::Key_Return);
  EXPECT_EQ(Centavos("IRRF_12", "VESK_ITENS", OndeItem("5565", Cpf(6))), 900);
  EXPECT_EQ(Focado(), b.DblcCodRet()->Edit());
  EXPECT_TRUE(b.Item()->VeskItemDk().empty());
  EXPECT_EQ(b.DblcCodRet()->Texto(), "5565");
  EXPECT_TRUE(b.DeCpfCnpjBenef()->text().isEmpty());

  // The same beneficiary and code again: the stored item comes back.
  Tab();
  FichaBeneficiarios::Texto(b.DeCpfCnpjBenef(), QString::fromStdString(Cpf(6)));
  Tab();
  EXPECT_EQ(b.Item()->VeskItemDk(), Chave("5565", Cpf(6)));
  EXPECT_EQ(b.DeNomeBenef()->text(), "JOAO");
  EXPECT_EQ(b.Item()->Rendimentos().ImpostoRetido(12).Valor(), 9 * R);
  Tab();
  EXPECT_EQ(FichaBeneficiarios::Itens(), 4);
  // A code that keeps the suspended pages: Enter there does not start one.
  FichaBeneficiarios::NovoItem(b, "0561", Cpf(7), "ANA");
  Foca(b.DgrRendimentosDeducoes());
  b.DgrRendimentosDeducoes()->SelecionaCelula(b.DgrRendimentosDeducoes()->ColCount() - 1, 14);
  Digita(b.DgrRendimentosDeducoes(), "0");
  Tecla(b.DgrRendimentosDeducoes()->Editor() ? static_cast<QWidget*>(b.DgrRendimentosDeducoes()->Editor())
                                             : b.DgrRendimentosDeducoes(),
        Qt::Key_Return);
  EXPECT_EQ(b.Item()->VeskItemDk(), Chave("0561", Cpf(7)));
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{}));
}

// A value typed into the last cell of the month grid, then one click on
// "+" as the window system gives it: leaving the grid warns (withholding
// over the income) while the button is held, the box takes the release,
// and the click still stores the value and starts the new item.
TEST(FBeneficiariosBanco, OneClickOnNewStartsTheItemWhenLeavingTheGridWarns) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  TFrBeneficiarios& b = f.Entra(f.vesk);
  b.BbFirstClick();
  const std::string onde = OndeItem("0561", Cpf(1));
  TVeskCustomGrid* g = b.DgrRendimentosDeducoes();
  Foca(g);
  g->SelecionaCelula(g->ColCount() - 1, 14);  // the thirteenth salary's withholding
  Digita(g, "900");
  ASSERT_NE(g->Editor(), nullptr);
  ClicaComoOSistema(b.BbAdd());
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{Msg(290)}));
  EXPECT_EQ(Centavos("IRRF_13", "VESK_ITENS", onde), 90000);
  EXPECT_TRUE(b.Item()->VeskItemDk().empty());
  EXPECT_TRUE(b.DeCpfCnpjBenef()->text().isEmpty());
  EXPECT_EQ(Focado(), b.DeCpfCnpjBenef());
  EXPECT_FALSE(b.BbAdd()->isDown());
  EXPECT_EQ(FichaBeneficiarios::Itens(), 3);
}

namespace {

// A branch of the fixture declarant kCnpj: the same root, another order.
std::string Filial() { return Cnpj("112223330002"); }

} // namespace

// A stored item changed to the beneficiary and code of another: 93, the
// focus on the CPF/CNPJ with what was typed, nothing stored, and no move
// away from it until it is corrected or undone.
TEST(FBeneficiariosBanco, AStoredItemChangedToAnotherItemsKeyIsRefusedAndKeptOnScreen) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  TFrBeneficiarios& b = f.Entra(f.vesk);
  b.BbFirstClick();
  Processa();
  ASSERT_EQ(b.Item()->Beneficiario().ObtemNi(), Cpf(1));
  const std::string chave = b.Item()->VeskItemDk();
  FichaBeneficiarios::Texto(b.DeCpfCnpjBenef(), QString::fromStdString(Cpf(2)));
  Tab();
  EXPECT_EQ(Focado(), b.DeNomeBenef());
  Tab();
  const QString m93 = Msg(93, Mascara(Cpf(1)) + ";0561;" + Mascara(Cpf(2)) + ";0561");
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{m93}));
  EXPECT_EQ(Focado(), b.DeCpfCnpjBenef());
  EXPECT_EQ(b.DeCpfCnpjBenef()->text(), QString::fromStdString(Cpf(2)));
  EXPECT_EQ(FichaBeneficiarios::Declaracao("SELECT E_NR_PF_PJ FROM VESK_ITENS WHERE VESK_ITEM_DK = " + chave)["E_NR_PF_PJ"],
            Base(Cpf(1)));

  // From the name, a click on Next: the save refused once, the click dropped.
  Foca(b.DeNomeBenef());
  Clica(b.BbNext());
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{m93}));
  EXPECT_EQ(Focado(), b.DeCpfCnpjBenef());
  EXPECT_EQ(b.Item()->VeskItemDk(), chave);

  // The click on Next is dropped; the button's own handler (an Alt key)
  // does not move either.
  Clica(b.BbNext());
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{m93}));
  b.BbNextClick();
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{m93}));
  EXPECT_EQ(b.Item()->VeskItemDk(), chave);
  EXPECT_EQ(b.Item()->Beneficiario().ObtemNi(), Cpf(2));
  EXPECT_EQ(FichaBeneficiarios::Itens(), 3);

  // Undone, it moves on, and the stored item is as it was.
  b.BbDesfazerClick();
  EXPECT_EQ(b.Item()->Beneficiario().ObtemNi(), Cpf(1));
  b.BbNextClick();
  EXPECT_EQ(b.Item()->Beneficiario().ObtemNi(), Cpf(2));
  EXPECT_EQ(FichaBeneficiarios::Declaracao("SELECT E_NR_PF_PJ FROM VESK_ITENS WHERE VESK_ITEM_DK = " + chave)["E_NR_PF_PJ"],
            Base(Cpf(1)));
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{}));
}

// The declarant's own root as a company beneficiary while the silent
// partnership is off: asked in the own source; No is message 1, Yes sets the
// flag, after which nobody asks and the declarant's own number gets its name.
TEST(FBeneficiariosBanco, TheSilentPartnershipQuestion) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  TFrBeneficiarios& b = f.Entra(f.vesk);
  const QString pergunta = u("O declarante é sócio ostensivo de sociedade em conta de participação?");
  f.Dialogos().answer(Resposta::Nao);
  FichaBeneficiarios::Codigo(b, "3277");
  Tab();
  FichaBeneficiarios::Texto(b.DeCpfCnpjBenef(), QString::fromStdString(Filial()));
  Tab();
  ASSERT_EQ(f.Dialogos().shown().size(), 2u);
  EXPECT_EQ(f.Dialogos().shown()[0].type, platform::DialogType::Warning);
  EXPECT_EQ(f.Dialogos().shown()[0].buttons, Botao::Sim | Botao::Nao);
  EXPECT_EQ(Textos(f.Mensagens()), Textos((QStringList{pergunta, Msg(1, "3277")})));
  EXPECT_EQ(Focado(), b.DeCpfCnpjBenef());
  EXPECT_FALSE(f.d.vesk.ObtemScp());

  f.Dialogos().answer(Resposta::Sim);
  Tab();
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{pergunta}));
  EXPECT_TRUE(f.d.vesk.ObtemScp());
  EXPECT_EQ(Focado(), b.DeNomeBenef());
  Digita(b.DeNomeBenef(), "FILIAL");
  Tab();
  EXPECT_EQ(Chave("3277", Filial()).empty(), false);

  // The flag stays: the declarant itself, asked nothing, named for it.
  b.BbAddClick();
  FichaBeneficiarios::Texto(b.DeCpfCnpjBenef(), kCnpj);
  Tab();
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{}));
  EXPECT_EQ(b.DeNomeBenef()->text(), "DECLARANTE TESTE");
  Tab();
  EXPECT_FALSE(Chave("3277", kCnpj).empty());
  EXPECT_EQ(FichaBeneficiarios::Nome(Base(kCnpj)), "DECLARANTE TESTE");
}

// 5936 with the declarant's own root, both companies, the flag off: message
// 1 without a question, in the own source and in a court source.
TEST(FBeneficiariosBanco, Code5936WithTheDeclarantsOwnRootIsRefusedInEveryFrame) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  for (TFrBeneficiarios* fr : {f.vesk, f.adv}) {
    SCOPED_TRACE(fr->objectName().toStdString());
    TFrBeneficiarios& b = f.Entra(fr);
    FichaBeneficiarios::Codigo(b, "5936");
    Tab();
    FichaBeneficiarios::Texto(b.DeCpfCnpjBenef(), QString::fromStdString(Filial()));
    Tab();
    EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{Msg(1, "5936")}));
    EXPECT_EQ(Focado(), b.DeCpfCnpjBenef());
    EXPECT_EQ(b.DeCpfCnpjBenef()->selectedText(), b.DeCpfCnpjBenef()->text());
    EXPECT_FALSE(f.d.vesk.ObtemScp());
    EXPECT_TRUE(Chave("5936", Filial()).empty());
    // The new item dropped, the page is left quietly.
    b.BbDeleteClick();
  }
}

// Leaving with a bad code: refused with the code's message on a stored item,
// allowed and nothing stored on a new one; an empty CPF/CNPJ is said.
TEST(FBeneficiariosBanco, BadInputOnLeaving) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  TFrBeneficiarios& b = f.Entra(f.vesk);
  b.BbFirstClick();
  FichaBeneficiarios::Codigo(b, "9999");
  EXPECT_FALSE(f.editor->PodeSair());
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{Msg(135, "9999")}));
  EXPECT_EQ(Focado(), b.DblcCodRet()->Edit());
  EXPECT_EQ(FichaBeneficiarios::Item("0561", Base(Cpf(1))).empty(), false);

  // Corrected, a new item is started; one with a bad code leaves unsaved.
  FichaBeneficiarios::Codigo(b, "0561");
  Clica(b.BbAdd());
  EXPECT_TRUE(b.Item()->VeskItemDk().empty());
  FichaBeneficiarios::Codigo(b, "9999");
  EXPECT_TRUE(f.editor->PodeSair());
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{}));
  EXPECT_EQ(FichaBeneficiarios::Itens(), 3);

  // Tab out of a bad code: its message, and back to it.
  Tab();
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{Msg(135, "9999")}));
  EXPECT_EQ(Focado(), b.DblcCodRet()->Edit());
  // A good code, no CPF/CNPJ: on to the name is refused with 83.
  FichaBeneficiarios::Codigo(b, "0561");
  Tab();
  Tab();
  ASSERT_FALSE(f.Dialogos().shown().empty());
  EXPECT_EQ(f.Dialogos().shown().back().type, platform::DialogType::Information);
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{Msg(83)}));
  EXPECT_EQ(Focado(), b.DeCpfCnpjBenef());
  // A new item with a code and no beneficiary leaves quietly.
  EXPECT_TRUE(f.editor->PodeSair());
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{}));
  EXPECT_EQ(FichaBeneficiarios::Itens(), 3);
}

// First, Previous, Next and Last through three items; Previous on a new item
// returns to the item shown when it was started, also from the first item;
// a move asked while one runs is ignored.
TEST(FBeneficiariosBanco, NavigationAndPreviousAfterNew) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  TFrBeneficiarios& b = f.Entra(f.vesk);
  auto ni = [&] { return b.Item()->Beneficiario().ObtemNi(); };
  b.BbFirstClick();
  EXPECT_EQ(ni(), Cpf(1));
  EXPECT_EQ(b.DeCpfCnpjBenef()->text(), QString::fromStdString(Mascara(Cpf(1))));
  EXPECT_EQ(b.DblcCodRet()->Texto(), "0561");
  EXPECT_EQ(Focado(), b.DblcCodRet()->Edit());
  EXPECT_FALSE(b.BbFirst()->isEnabled());
  EXPECT_FALSE(b.BbPrior()->isEnabled());
  EXPECT_TRUE(b.BbNext()->isEnabled());
  b.BbNextClick();
  EXPECT_EQ(ni(), Cpf(2));
  b.BbLastClick();
  EXPECT_EQ(ni(), Cpf(3));
  EXPECT_FALSE(b.BbNext()->isEnabled());
  EXPECT_FALSE(b.BbLast()->isEnabled());
  EXPECT_TRUE(b.BbDelete()->isEnabled());
  b.BbPriorClick();
  EXPECT_EQ(ni(), Cpf(2));

  for (int primeiro : {2, 1}) {
    SCOPED_TRACE(primeiro);
    if (primeiro == 1) b.BbFirstClick();
    Clica(b.BbAdd());
    EXPECT_TRUE(b.Item()->VeskItemDk().empty());
    EXPECT_EQ(b.DblcCodRet()->Texto(), "0561");
    EXPECT_EQ(Focado(), b.DeCpfCnpjBenef());
    EXPECT_TRUE(b.BbPrior()->isEnabled());
    EXPECT_EQ(b.Itens()->ItemGravado().Beneficiario().ObtemNi(), Cpf(primeiro));
    Clica(b.BbPrior());
    EXPECT_EQ(ni(), Cpf(primeiro));
    EXPECT_EQ(b.Item()->VeskItemDk(), Chave("0561", Cpf(primeiro)));
  }
  EXPECT_EQ(FichaBeneficiarios::Itens(), 3);

  // The go-to call-back of the redrawn item asks for a second move: it is
  // ignored while the first runs.
  int chamadas = 0;
  f.AoIr = [&] {
    ++chamadas;
    b.BbNextClick();
  };
  f.editor->DefineSincronizacao(true);
  b.BbFirstClick();
  EXPECT_EQ(chamadas, 1);
  EXPECT_EQ(ni(), Cpf(1));
  EXPECT_FALSE(b.Navegando());
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{}));
}

// Delete asks 40 with the CPF/CNPJ and code shown; No keeps the item, Yes
// deletes it with its totals and shows a neighbour; a new item is dropped.
TEST(FBeneficiariosBanco, DeleteAsksAndTakesTheItemAndItsTotalsAway) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  TFrBeneficiarios& b = f.Entra(f.vesk);
  b.BbFirstClick();
  const auto antes = FichaBeneficiarios::Resumo();
  const QString pergunta = Msg(40, Mascara(Cpf(1)) + ";0561");
  f.Dialogos().answer(Resposta::Nao);
  Clica(b.BbDelete());
  ASSERT_EQ(f.Dialogos().shown().size(), 1u);
  EXPECT_EQ(f.Dialogos().shown()[0].type, platform::DialogType::Confirmation);
  EXPECT_EQ(f.Dialogos().shown()[0].buttons, Botao::Sim | Botao::Nao);
  EXPECT_EQ(f.Dialogos().shown()[0].defaultButton, Botao::Nao);  // Enter keeps the item
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{pergunta}));
  EXPECT_EQ(FichaBeneficiarios::Itens(), 3);

  f.Dialogos().answer(Resposta::Sim);
  Clica(b.BbDelete());
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{pergunta}));
  EXPECT_EQ(FichaBeneficiarios::Itens(), 2);
  EXPECT_TRUE(Chave("0561", Cpf(1)).empty());
  EXPECT_EQ(b.Item()->Beneficiario().ObtemNi(), Cpf(2));
  EXPECT_EQ(Focado(), b.DblcCodRet()->Edit());
  const auto depois = FichaBeneficiarios::Resumo();
  EXPECT_EQ(std::stoll(antes.at("REND")) - std::stoll(depois.at("REND")), 15000);
  EXPECT_EQ(std::stoi(antes.at("TOT_BENEF")) - std::stoi(depois.at("TOT_BENEF")), 1);

  // A new item is dropped without a question.
  Clica(b.BbAdd());
  FichaBeneficiarios::Texto(b.DeCpfCnpjBenef(), QString::fromStdString(Cpf(8)));
  Clica(b.BbDelete());
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{}));
  EXPECT_FALSE(b.Item()->VeskItemDk().empty());
  EXPECT_EQ(FichaBeneficiarios::Itens(), 2);
}

// Undo puts back what was last stored of the item: on screen and in the
// database they agree, and nothing is stored by it.
TEST(FBeneficiariosBanco, UndoPutsBackWhatWasLastStoredOfTheItem) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  TFrBeneficiarios& b = f.Entra(f.vesk);
  b.BbFirstClick();
  const std::string onde = OndeItem("0561", Cpf(1));
  FichaBeneficiarios::Celula(b.DgrRendimentosDeducoes(), 1, 1, "999");
  Foca(b.DblcCodRet()->Edit());  // leaving the grid saves
  EXPECT_EQ(Centavos("REND_01", "VESK_ITENS", onde), 99900);
  // A value typed after the save goes, not stored on the way to the
  // button; the saved one stays.
  FichaBeneficiarios::Celula(b.DgrRendimentosDeducoes(), 1, 2, "555");
  Clica(b.BbDesfazer());
  EXPECT_EQ(Centavos("REND_02", "VESK_ITENS", onde), 0);
  EXPECT_EQ(b.Item()->Rendimentos().Rendimento(1).Valor(), 999 * R);
  EXPECT_EQ(b.Item()->Rendimentos().Rendimento(2).Valor(), 0);
  EXPECT_EQ(Focado(), b.DblcCodRet()->Edit());
  b.BbNextClick();
  EXPECT_EQ(Centavos("REND_01", "VESK_ITENS", onde), 99900);
  EXPECT_EQ(Centavos("REND_02", "VESK_ITENS", onde), 0);

  // A name typed and undone before any save: nothing changes.
  b.BbPriorClick();
  FichaBeneficiarios::Texto(b.DeNomeBenef(), u("OUTRO NOME"));
  Clica(b.BbDesfazer());
  EXPECT_EQ(b.DeNomeBenef()->text(), "JOSE DA SILVA");
  b.BbNextClick();
  EXPECT_EQ(FichaBeneficiarios::Nome(Base(Cpf(1))), "JOSE DA SILVA");

  // A new item just stored has nothing loaded before it: undo shows it as
  // stored.
  FichaBeneficiarios::NovoItem(b, "0561", Cpf(9), "NOVO");
  ASSERT_FALSE(b.Item()->VeskItemDk().empty());
  Clica(b.BbDesfazer());
  EXPECT_EQ(b.Item()->Beneficiario().ObtemNi(), Cpf(9));
  EXPECT_EQ(b.DeNomeBenef()->text(), "NOVO");
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{}));
}

// Undo on the new item that "+" started drops it and stores nothing: the
// item shown before comes back as stored, never with the figures it had
// before its last save, and moving on keeps them.
TEST(FBeneficiariosBanco, UndoOnANewItemDropsItAndStoresNothing) {
  FichaBeneficiarios f(kCnpj, "2009", Declarante(false, false, [](Ficha& fi) {
    for (int i : {1, 2}) GravaItemDe(fi.d.vesk, nullptr, "5565", Cpf(i), {{"I", 12, 1000000}, {"T", 12, 200000}});
  }));
  f.Abre();
  TFrBeneficiarios& b = f.Entra(f.vesk);
  b.BbFirstClick();
  ASSERT_EQ(b.Item()->Beneficiario().ObtemNi(), Cpf(1));
  const std::string chave = b.Item()->VeskItemDk();
  const std::string onde = OndeItem("5565", Cpf(1));
  // December's tax typed, then "+" (Enter in that cell would start the new
  // item by itself).
  TVeskCustomGrid* g = b.DgrRendimentosDeducoes();
  Foca(g);
  g->SelecionaCelula(2, 12);
  Digita(g, "30");
  Clica(b.BbAdd());
  EXPECT_EQ(Centavos("IRRF_12", "VESK_ITENS", onde), 3000);
  ASSERT_TRUE(b.Item()->VeskItemDk().empty());
  const auto totais = FichaBeneficiarios::Resumo();

  Clica(b.BbDesfazer());
  EXPECT_EQ(b.Item()->VeskItemDk(), chave);
  EXPECT_EQ(b.Item()->Rendimentos().ImpostoRetido(12).Valor(), 30 * R);
  EXPECT_EQ(Focado(), b.DblcCodRet()->Edit());
  b.BbNextClick();
  EXPECT_EQ(b.Item()->Beneficiario().ObtemNi(), Cpf(2));
  EXPECT_EQ(Centavos("IRRF_12", "VESK_ITENS", onde), 3000);
  EXPECT_EQ(FichaBeneficiarios::Itens(), 2);
  EXPECT_EQ(FichaBeneficiarios::Resumo(), totais);

  // Undone again on a new item with something typed: nothing is stored.
  Clica(b.BbAdd());
  FichaBeneficiarios::Codigo(b, "5565");
  Tab();
  FichaBeneficiarios::Texto(b.DeCpfCnpjBenef(), QString::fromStdString(Cpf(3)));
  Clica(b.BbDesfazer());
  EXPECT_EQ(b.Item()->Beneficiario().ObtemNi(), Cpf(2));
  b.BbPriorClick();
  EXPECT_EQ(b.Item()->VeskItemDk(), chave);
  EXPECT_EQ(FichaBeneficiarios::Itens(), 2);
  EXPECT_EQ(Centavos("IRRF_12", "VESK_ITENS", OndeItem("5565", Cpf(2))), 200000);
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{}));
}

// A code without a thirteenth salary zeroes month 13 of a stored item, and
// the grids lose its row.
TEST(FBeneficiariosBanco, TheThirteenthMonthIsZeroedByACodeWithoutIt) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  TFrBeneficiarios& b = f.Entra(f.vesk);
  b.BbFirstClick();
  const std::string onde = "VESK_ITEM_DK = " + b.Item()->VeskItemDk();
  EXPECT_EQ(Centavos("REND_13", "VESK_ITENS", onde), 5000);
  EXPECT_EQ(b.DgrRendimentosDeducoes()->RowCount(), 15);
  FichaBeneficiarios::Codigo(b, "3208");
  Tab();
  EXPECT_EQ(b.DgrRendimentosDeducoes()->RowCount(), 14);
  EXPECT_EQ(b.DgsSubJudiceDeducoes()->RowCount(), 14);
  EXPECT_EQ(b.Item()->Rendimentos().Rendimento(13).Valor(), 0);
  Tab();
  Tab();
  EXPECT_EQ(Focado(), b.DgrRendimentosDeducoes());
  EXPECT_EQ(Centavos("REND_13", "VESK_ITENS", onde), 0);
  EXPECT_EQ(FichaBeneficiarios::Declaracao("SELECT TRIB_TRIBU FROM VESK_ITENS WHERE " + onde)["TRIB_TRIBU"], "3208");
  EXPECT_EQ(std::stoll(FichaBeneficiarios::Resumo().at("REND")), 3 * 10000 + 2 * 5000);
}

// The value pages by the code and the beneficiary: deduction columns by the
// year's rules, one or two caption lines, no deductions and no suspended
// pages for a company, the tax column's title, and the process fields of a
// court item of 2005.
TEST(FBeneficiariosBanco, TheScreenFollowsTheCode) {
  struct Caso {
    const char* ano;
    const char* codigo;
    std::string ni;
    int colunas;
    bool multiLinha, suspensas;
    const char* titulo;
  };
  const std::string empresa = "44556677000186";
  for (const Caso& c : {Caso{"2009", "0561", Cpf(30), 7, true, true, "Imposto Retido"},
                        Caso{"2009", "3208", Cpf(30), 5, true, true, "Imposto Retido"},
                        Caso{"2009", "3277", empresa, 3, false, false, "Imposto Retido"},
                        Caso{"2009", "5952", empresa, 3, false, false, "Valor Retido"},
                        Caso{"2005", "0561", Cpf(30), 4, false, true, "Imposto Retido"}}) {
    SCOPED_TRACE(std::string(c.ano) + " " + c.codigo);
    FichaBeneficiarios f(kCnpj, c.ano, TresItens(c.ano));
    f.Abre();
    TFrBeneficiarios& b = f.Entra(f.vesk);
    FichaBeneficiarios::Codigo(b, c.codigo);
    Tab();
    FichaBeneficiarios::Texto(b.DeCpfCnpjBenef(), QString::fromStdString(c.ni));
    Tab();
    EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{}));
    TVeskGridRendimentosDeducoes* g = b.DgrRendimentosDeducoes();
    EXPECT_EQ(g->ColCount(), c.colunas);
    EXPECT_EQ(g->MultiLinha(), c.multiLinha);
    EXPECT_EQ(b.DgsSubJudiceDeducoes()->MultiLinha(), c.multiLinha);
    EXPECT_EQ(b.PCVeskItem()->isTabVisible(1), c.suspensas);
    EXPECT_EQ(b.PCVeskItem()->isTabVisible(2), c.suspensas);
    EXPECT_EQ(g->ObtemTituloColuna(TVeskGridMesesDeducoes::ImpostoRetido).replace('\r', ' '), u(c.titulo));
    EXPECT_EQ(ObtemContextoAjuda(b.PCVeskItem()), 12060);
  }

  FichaBeneficiarios f(kCnpj, "2005", TresItens("2005"));
  f.Abre();
  TFrBeneficiarios& p = f.Entra(f.adv);
  for (const auto& [codigo, tamanho, rotulo] :
       {std::tuple{"5928", 15, "Seção/Subseção"}, std::tuple{"5936", 17, "Cidade/Comarca"}}) {
    SCOPED_TRACE(codigo);
    FichaBeneficiarios::Codigo(p, codigo);
    Tab();
    EXPECT_EQ(p.DeProcesso()->maxLength(), tamanho);
    EXPECT_EQ(p.Label6()->text(), u(rotulo));
    EXPECT_TRUE(p.DeMunicipio()->isVisible());
  }
}

// A court item of 2005: the Enter chain through the process fields, which
// are stored with the item in the lawyer's source.
TEST(FBeneficiariosBanco, ACourtItemOf2005WithItsProcess) {
  FichaBeneficiarios f(kCnpj, "2005", TresItens("2005"));
  f.Abre();
  TFrBeneficiarios& p = f.Entra(f.adv);
  const std::string fonte = p.FonteExibida()->ObtemFonteDk();
  ASSERT_FALSE(fonte.empty());
  FichaBeneficiarios::Codigo(p, "5936");
  Tab();
  FichaBeneficiarios::Texto(p.DeCpfCnpjBenef(), QString::fromStdString(Cpf(40)));
  Tab();
  Digita(p.DeNomeBenef(), "RECLAMANTE");
  Tecla(p.DeNomeBenef(), Qt::Key_Return);
  EXPECT_EQ(Focado(), p.DeProcesso());
  EXPECT_FALSE(Chave("5936", Cpf(40)).empty());  // the name was left for the process panel
  Digita(p.DeProcesso(), "123");
  Tecla(p.DeProcesso(), Qt::Key_Return);
  EXPECT_EQ(Focado(), p.DeVara());
  Digita(p.DeVara(), "7");
  Tecla(p.DeVara(), Qt::Key_Return);
  EXPECT_EQ(Focado(), p.DeMunicipio());
  Digita(p.DeMunicipio(), "BRASILIA");
  Tecla(p.DeMunicipio(), Qt::Key_Return);
  EXPECT_EQ(Focado(), p.DgrRendimentosDeducoes());
  const auto linha = FichaBeneficiarios::Item("5936", Base(Cpf(40)));
  EXPECT_EQ(linha.at("E_FONTE_DK"), fonte);
  EXPECT_EQ(linha.at("E_PROCESSO"), "123");
  EXPECT_EQ(linha.at("E_VARA"), "7");
  EXPECT_EQ(linha.at("E_MUNICIPIO"), "BRASILIA");
  EXPECT_EQ(FichaBeneficiarios::Itens(fonte), 1);
  EXPECT_EQ(FichaBeneficiarios::Resumo(fonte).at("TOT_BENEF"), "1");
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{}));
}

// Items of a fund and of a labour process go to their sources; a fund is not
// its own beneficiary; a process without a type sends the code box to it.
TEST(FBeneficiariosBanco, ItemsOfAFundAndOfAProcess) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  TFrBeneficiarios& a = f.Entra(f.anexo);
  const std::string fundo = a.FonteExibida()->ObtemFonteDk();
  FichaBeneficiarios::Codigo(a, "6800");
  Tab();
  FichaBeneficiarios::Texto(a.DeCpfCnpjBenef(), u("44556677000186"));
  Tab();
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{Msg(251, "44.556.677/0001-86")}));
  EXPECT_EQ(Focado(), a.DeCpfCnpjBenef());
  FichaBeneficiarios::Texto(a.DeCpfCnpjBenef(), QString::fromStdString(Cpf(11)));
  Tab();
  Digita(a.DeNomeBenef(), "COTISTA");
  Tab();
  FichaBeneficiarios::Celula(a.DgrRendimentosDeducoes(), 1, 2, "300");
  Foca(a.DblcCodRet()->Edit());
  EXPECT_EQ(FichaBeneficiarios::Item("6800", Base(Cpf(11))).at("E_FONTE_DK"), fundo);
  EXPECT_EQ(Centavos("REND_02", "VESK_ITENS", OndeItem("6800", Cpf(11))), 30000);
  EXPECT_EQ(FichaBeneficiarios::Itens(fundo), 2);
  EXPECT_EQ(FichaBeneficiarios::Resumo(fundo).at("REND"), "40000");

  TFrBeneficiarios& p = f.Entra(f.adv);
  const std::string processo = p.FonteExibida()->ObtemFonteDk();
  FichaBeneficiarios::NovoItem(p, "5936", Cpf(21), "RECLAMANTE");
  EXPECT_EQ(FichaBeneficiarios::Item("5936", Base(Cpf(21))).at("E_FONTE_DK"), processo);
  EXPECT_EQ(FichaBeneficiarios::Itens(processo), 2);
  p.CmbTipoProcesso()->setCurrentIndex(-1);
  Foca(p.DblcCodRet()->Edit());
  EXPECT_EQ(Focado(), p.CmbTipoProcesso());
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{}));
}

// With "Sincronizar" on, every item redrawn and every exit from the frame
// tells the main window the source and beneficiary; entering the frame
// reloads an item changed elsewhere; the go-to positioning of an item and of
// an annex source.
TEST(FBeneficiariosBanco, SynchronisationReloadAndPositioning) {
  FichaBeneficiarios f(kCnpj, "2009", Declarante(true, true, [](Ficha& fi) {
    TresItens()(fi);
    TAnexoFC segundo(fi.d.vesk, 0);
    GravaFonteAnexo(fi.d.vesk, segundo, "55667788000186", "SEGUNDO FUNDO");
    GravaItemDe(fi.d.vesk, &segundo, "6813", Cpf(50), {{"I", 4, 40000}});
  }));
  f.Abre();
  f.editor->DefineSincronizacao(true);
  TFrBeneficiarios& b = f.Entra(f.vesk);
  EXPECT_TRUE(f.idas.empty());
  b.BbFirstClick();
  using Ida = std::tuple<std::string, std::string, int>;
  ASSERT_FALSE(f.idas.empty());
  EXPECT_EQ(f.idas.back(), (Ida{"1", Mascara(Cpf(1)), 0}));
  f.idas.clear();
  TFrBeneficiarios& a = f.Entra(f.anexo);
  ASSERT_FALSE(f.idas.empty());
  EXPECT_EQ(f.idas.front(), (Ida{"1", Mascara(Cpf(1)), 0}));
  f.editor->DefineSincronizacao(false);
  f.idas.clear();
  a.BbFirstClick();
  EXPECT_TRUE(f.idas.empty());

  // Changed elsewhere while the page was left: entering shows it.
  {
    auto item = TVeskItem::Create(f.d.vesk, f.d.vesk);
    ObtemItens(f.d.vesk).CarregaItem(*b.Item());
    b.Item()->CopiaPara(*item);
    item->Rendimentos().Rendimento(1).AtribuiValor(777 * R);
    ObtemItens(f.d.vesk).GravaItem(*item);
    b.Item()->Rendimentos().Rendimento(1).AtribuiValor(100 * R);
    b.Item()->DefineAlterado(false);
  }
  f.Entra(f.vesk);
  EXPECT_EQ(b.Item()->Rendimentos().Rendimento(1).Valor(), 777 * R);

  // The go-to positioning.
  b.PosicionaItem(Chave("0561", Cpf(3)));
  EXPECT_EQ(b.Item()->Beneficiario().ObtemNi(), Cpf(3));
  EXPECT_EQ(b.DeCpfCnpjBenef()->text(), QString::fromStdString(Mascara(Cpf(3))));
  EXPECT_EQ(a.TipoDaFonte(a.FonteExibida()->ObtemFonteDk()), 0);
  const std::string segundo =
      Ficha::Declaracao("SELECT FONTE_DK FROM FONTES WHERE NR_PF_PJ = '556677880001'")["FONTE_DK"];
  a.PosicionaAnexo(segundo, 0);
  EXPECT_EQ(a.DblcFundos()->Texto(), "55.667.788/0001-86");
  EXPECT_EQ(a.FonteExibida()->ObtemFonteDk(), segundo);
  a.PosicionaItem(Chave("6813", Cpf(50)));
  EXPECT_EQ(a.Item()->Beneficiario().ObtemNi(), Cpf(50));
  EXPECT_EQ(a.Item()->Rendimentos().Rendimento(4).Valor(), 400 * R);
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{}));
}

// The frames read the code list and the annex list in transactions of their
// own, kept open beside the collections' writes ("read_committed",
// "rec_version", "nowait"): with all three frames open, every save of the
// collections, of rows those lists have read included, goes through without
// a lock conflict, and so does a writer of another connection.
TEST(FBeneficiariosBanco, TheFramesReadTransactionsNeverBlockASave) {
  FichaBeneficiarios f(kCnpj, "2009", TresItens());
  f.Abre();
  TFrBeneficiarios& b = f.Entra(f.vesk);
  TFrBeneficiarios& a = f.Entra(f.anexo);
  TFrBeneficiarios& p = f.Entra(f.adv);
  ASSERT_FALSE(a.DblcFundos()->ListaVazia());
  ASSERT_FALSE(p.DblcFundos()->ListaVazia());
  auto ativas = [](fb::Database* banco) {
    return std::stoi(BancosVesk::PrimeiraLinha(banco, "SELECT COUNT(*) AS N FROM MON$TRANSACTIONS WHERE "
                                                      "MON$ATTACHMENT_ID = CURRENT_CONNECTION")["N"]);
  };
  // Besides the reader of the count: the frames' annex lists (two), the
  // collections' shared ones, and on the control database the three code
  // lists.
  EXPECT_GE(ativas(TColecao::ObtemBancoDeclaracao()), 3);
  EXPECT_GE(ativas(TColecao::ObtemBancoControle()), 4);

  // Items through the frames, in each source.
  FichaBeneficiarios::NovoItem(f.Entra(f.vesk), "0561", Cpf(60), "UM");
  FichaBeneficiarios::NovoItem(f.Entra(f.anexo), "6800", Cpf(61), "DOIS");
  FichaBeneficiarios::NovoItem(f.Entra(f.adv), "5936", Cpf(62), "TRES");
  // The sources the lists have read, renamed and one deleted through the
  // annex collection; an item deleted; the header saved on both databases.
  TAnexoFC& fundo = *a.AnexoEditado();
  fundo.ObtemContribuinte().Nome.CarregaNome("FUNDO RENOMEADO");
  ObtemAnexos(f.d.vesk).Grava(fundo);
  TAnexoFC outro(f.d.vesk, 0);
  GravaFonteAnexo(f.d.vesk, outro, "55667788000186", "OUTRO FUNDO");
  ObtemAnexos(f.d.vesk).Exclui(outro);
  f.Entra(f.vesk);
  b.BbFirstClick();
  f.Dialogos().answer(Resposta::Sim);
  b.BbDeleteClick();
  f.d.Catalogo().Grava(f.d.vesk);
  // A writer of another connection, without waiting.
  {
    fb::Database outra;
    outra.setFileName(TColecao::ObtemBancoDeclaracao()->fileName());
    outra.setParams({std::string("user_name=") + TColecao::UsuarioBanco,
                     std::string("password=") + TColecao::SenhaBanco});
    outra.connect();
    fb::Transaction t(&outra, {"read_committed", "rec_version", "nowait"});
    fb::Query q(&t);
    q.setSql("UPDATE FONTES SET NM_NM_EMPR = 'FUNDO DE OUTRA CONEXAO' WHERE FONTE_DK = " + fundo.ObtemFonteDk());
    EXPECT_NO_THROW(q.execute());
    EXPECT_NO_THROW(t.commit());
  }
  EXPECT_EQ(Textos(f.Mensagens()), Textos(QStringList{Msg(40, Mascara(Cpf(1)) + ";0561")}));
  EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
  EXPECT_FALSE(TColecao::BancoControleInutilizavel());
  for (const auto& [codigo, ni] : {std::pair{"0561", Cpf(60)}, {"6800", Cpf(61)}, {"5936", Cpf(62)}})
    EXPECT_FALSE(Chave(codigo, ni).empty()) << codigo;
  EXPECT_TRUE(Chave("0561", Cpf(1)).empty());
  EXPECT_EQ(Ficha::Declaracao("SELECT NM_NM_EMPR FROM FONTES WHERE FONTE_DK = " + fundo.ObtemFonteDk())["NM_NM_EMPR"],
            "FUNDO DE OUTRA CONEXAO");
  EXPECT_EQ(Ficha::Fontes(0), 1);
  // The frames' transactions were there all along.
  EXPECT_GE(ativas(TColecao::ObtemBancoDeclaracao()), 3);
}
