// The beneficiary search on a fixture declaration: every row of its PLAN
// choice run on the engine with the rows it finds, in items and in picker
// mode; a name with an apostrophe; the whole base of a CNPJ under "Parte
// inicial do CNPJ"; bad input stopping with the model's message; the
// histories in Vesk2010.ini; Posicionar and its keys; the CPF/CNPJ box; the
// ordering by title; and the window through the main window's command.

#include "FerramentasTeste.h"

#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/edicao/VeskLookupCombo.h"
#include "vesk2010/ui/FDeclaracao.h"
#include "vesk2010/ui/ferramentas/FPesquisar.h"
#include "vesk2010/ui/ferramentas/FPesquisarVesk.h"
#include "vesk2010/ui/fichas/FBeneficiariosVesk.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>
#include <tuple>

using namespace vesk;
using namespace testsupport;
using namespace ferramentasteste;

namespace {

using Achado = std::tuple<std::string, std::string, std::string>;  // code, CPF/CNPJ, name

// Takes bare digits and returns them masked. FormataPorTamanho rewrites its argument in place, so
// the work is done on a copy and the caller's digits stay as they were. Expected rows go through
// here because the result holds its numbers masked.
std::string Mascara(const std::string& ni) {
  std::string m = ni;
  TNi::FormataPorTamanho(m);
  return m;
}

// A go-to call as the search makes it.
struct Chamada {
  // For the first call of a go-to, item carries the masked CPF/CNPJ; for the second it carries the
  // item's key as text.
  std::string anexo, item;
  // 0 on the call that goes to the proof, then 27 for a fund's item or 19 for an item of the
  // declaration's own source.
  int campo;
  bool operator==(const Chamada&) const = default;
};

// The frame in a window of its own on the fixture declaration.
class PesquisaBeneficiario : public ::testing::Test {
protected:
  // The flags set by Prepara come before the beneficiaries, which include items of a fund and of a
  // court process, and the declaration is saved after them so that the search finds them in the
  // database.
  void SetUp() override {
    Prepara(d.vesk);
    chaves = Beneficiarios(d.vesk);
    d.Catalogo().Grava(d.vesk);
    auto* l = new QVBoxLayout(&janela);
    // The window is the parent and deletes the frame with itself; the fixture's pointer owns
    // nothing.
    frame = new TFrPesquisarVesk(&janela);
    l->addWidget(frame);
    janela.resize(595, 292);
    janela.Mostra();
  }
  // In picker mode the frame gets an empty go-to callback, so chamadas cannot grow. In items mode
  // each go-to is recorded instead of moving an editor, and a test reads the calls back in order.
  void Inicializa(bool seletor = false) {
    frame->DefineSelBeneficiario(seletor);
    frame->Inicializa(d.vesk, seletor ? TPosicionaCampo() : TPosicionaCampo([this](const std::string& a,
                                                                                    const std::string& i, int c) {
      chamadas.push_back({a, i, c});
    }));
    Processa();
  }
  // Fills the five criteria without running the search. The criteria enums are cast straight to
  // combo indexes, so the enumerators must keep the order of the combo items. setCurrentIndex does
  // not emit activated, so setting a criterion here does not raise the message that a user's
  // choice can raise.
  void Criterios(const char* codigo, const std::string& ni, TCriterioNi criterioNi, const char* nome,
                 TCriterioNome criterioNome) {
    frame->DblcCodRet()->DefineTexto(QString::fromLatin1(codigo));
    frame->DbcbCPFCNPJ()->setEditText(QString::fromStdString(ni));
    frame->CbCriteriosCPFCNPJ()->setCurrentIndex(static_cast<int>(criterioNi));
    frame->DbcbNome()->setEditText(QString::fromUtf8(nome));
    frame->CbCriteriosNome()->setCurrentIndex(static_cast<int>(criterioNome));
  }
  // Every row of the result, in the grid's order.
  std::vector<Achado> Resultado() {
    // The model hands over its rows in steps. Le is repeated until it answers false, so that Lidas
    // covers the whole result; stopping earlier would compare a part of it.
    TModeloBeneficiarios& r = frame->Resultado();
    while (r.Le(100)) {
    }
    std::vector<Achado> linhas;
    for (int i = 0; i < r.Lidas(); ++i) {
      const auto& l = r.LinhaEm(i);
      // The model keeps names in code page 1252; they become UTF-8 here to match the expected
      // names.
      linhas.emplace_back(l.codigo, l.cpfCnpj, platform::cp1252ToQString(l.nome).toStdString());
    }
    return linhas;
  }
  // Compares two results regardless of order. A multiset rather than a set, so that a row returned
  // twice still fails the comparison.
  static std::multiset<Achado> Conjunto(const std::vector<Achado>& v) { return {v.begin(), v.end()}; }

  // Declared before the window on purpose of lifetime: members are destroyed in reverse order, so
  // the window and its frame go before the declaration they read.
  DeclaracaoTeste d{ferramentasteste::kDeclarante, "2009", "EMPRESA TESTE"};
  JanelaTeste janela;
  TFrPesquisarVesk* frame = nullptr;
  std::pair<std::string, std::string> chaves;
  std::vector<Chamada> chamadas;
};

// These rows mirror what Beneficiarios stores and must change with it. The same person appears
// under 0561 and 3208, which makes two rows in items mode and a single one in picker mode.
const Achado kJose0561{"0561", Mascara(Cpf(1)), "JOSE DA SILVA"};
const Achado kJose3208{"3208", Mascara(Cpf(1)), "JOSE DA SILVA"};
const Achado kMaria{"0561", Mascara(Cpf(2)), "MARIA JOSE SOUZA"};
const Achado kBetaL{"1708", Mascara(kBeta), "EMPRESA BETA SA"};
const Achado kDavilaL{"1708", Mascara(kDavila), "D'AVILA COMERCIO LTDA"};
const Achado kAna{"6800", Mascara(Cpf(3)), "ANA PAULA COSTA"};
const Achado kCarlos{"5936", Mascara(Cpf(4)), "JOSE CARLOS LIMA"};

// Turns an items row into the row the picker gives: same number and name, with the code replaced
// by 0000. Both rows of JOSE DA SILVA become equal this way.
Achado Seletor(Achado l) {
  std::get<0>(l) = "0000";
  return l;
}

// One search and what it must give: five criteria in the order Criterios takes them, then the plan
// and the rows.
struct Caso {
  const char* codigo;
  std::string ni;
  TCriterioNi criterioNi;
  const char* nome;
  TCriterioNome criterioNome;
  // Compared character by character with the plan of the last query, so even a missing space after
  // a comma matters. Empty means that no plan is given.
  const char* plano;
  std::vector<Achado> linhas;
  bool emOrdem = false;  // the rows come in this order
};

using N = TCriterioNi;
using M = TCriterioNome;

} // namespace

// The cases run one after another on the same frame, so each also shows that the criteria and rows
// of the previous search are gone.
TEST_F(PesquisaBeneficiario, EveryPlanRowRunsOnTheEngineWithItsRows) {
  Inicializa();
  // A code leads through IDX3 and a number through IDX4, even when a name is given too. A name
  // alone leads through the name index, except for TodasPalavras: "jose" must also find MARIA JOSE
  // SOUZA, where the word is not at the start, so table B is read in natural order. "JOSE SILVA"
  // under PrimeiraPalavra finds JOSE DA SILVA but not JOSE CARLOS LIMA, so the words after the
  // first count as well.
  const std::vector<Caso> casos = {
      {"", "", N::Completo, "", M::ParteInicial, "", {kJose0561, kJose3208, kMaria, kBetaL, kDavilaL, kAna, kCarlos}},
      {"0561", "", N::Completo, "", M::ParteInicial,
       "PLAN JOIN (D INDEX (VESK_ITENS_IDX3), B INDEX (PK_BENEFICIARIOS), C INDEX (PK_FONTES))", {kJose0561, kMaria}},
      {"", Cpf(1), N::Completo, "", M::ParteInicial,
       "PLAN JOIN (D INDEX (VESK_ITENS_IDX4), B INDEX (PK_BENEFICIARIOS), C INDEX (PK_FONTES))", {kJose0561, kJose3208}},
      {"", "10000000", N::ParteInicialCpf, "", M::ParteInicial,
       "PLAN JOIN (D INDEX (VESK_ITENS_IDX4), B INDEX (PK_BENEFICIARIOS), C INDEX (PK_FONTES))",
       {kJose0561, kJose3208, kMaria, kAna, kCarlos}},
      {"", "", N::SomentePJ, "", M::ParteInicial,
       "PLAN JOIN (D INDEX (VESK_ITENS_IDX4), B INDEX (PK_BENEFICIARIOS), C INDEX (PK_FONTES))", {kBetaL, kDavilaL}},
      {"0561", "", N::SomentePF, "", M::ParteInicial,
       "PLAN JOIN (D INDEX (VESK_ITENS_IDX3), B INDEX (PK_BENEFICIARIOS),C INDEX (PK_FONTES))", {kJose0561, kMaria}},
      {"", "", N::Completo, "jose", M::ParteInicial,
       "PLAN JOIN (B INDEX (BENEFICIARIOS_IDX2),D INDEX (VESK_ITENS_IDX4), C INDEX (PK_FONTES))",
       {kJose0561, kJose3208, kCarlos}, true},
      {"", "", N::Completo, "José da Silva", M::Exatamente,
       "PLAN JOIN (B INDEX (BENEFICIARIOS_IDX2),D INDEX (VESK_ITENS_IDX4), C INDEX (PK_FONTES))",
       {kJose0561, kJose3208}, true},
      {"", "", N::Completo, "JOSE SILVA", M::PrimeiraPalavra,
       "PLAN JOIN (B INDEX (BENEFICIARIOS_IDX2),D INDEX (VESK_ITENS_IDX4), C INDEX (PK_FONTES))",
       {kJose0561, kJose3208}, true},
      {"", "", N::Completo, "jose", M::TodasPalavras,
       "PLAN JOIN (B NATURAL,D INDEX (VESK_ITENS_IDX4), C INDEX (PK_FONTES))", {kJose0561, kJose3208, kMaria, kCarlos}},
      {"0561", "", N::Completo, "JOSE", M::TodasPalavras,
       "PLAN JOIN (D INDEX (VESK_ITENS_IDX3), B INDEX (PK_BENEFICIARIOS),C INDEX (PK_FONTES))", {kJose0561, kMaria}},
      {"", Cpf(4), N::Completo, "JOSE", M::ParteInicial,
       "PLAN JOIN (D INDEX (VESK_ITENS_IDX4), B INDEX (PK_BENEFICIARIOS), C INDEX (PK_FONTES))", {kCarlos}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + "|" + c.ni + "|" + c.nome + "|" + std::to_string(static_cast<int>(c.criterioNi)) +
                 std::to_string(static_cast<int>(c.criterioNome)));
    Criterios(c.codigo, c.ni, c.criterioNi, c.nome, c.criterioNome);
    frame->TbExecutar()->click();
    Processa();
    // The rows would be the same under another plan, so the plan's text needs a check of its own.
    EXPECT_EQ(frame->UltimaConsulta().plano, c.plano);
    const std::vector<Achado> r = Resultado();
    // Order is compared just for the cases led by the name index; the others promise no order.
    if (c.emOrdem)
      EXPECT_EQ(r, c.linhas);
    else
      EXPECT_EQ(Conjunto(r), Conjunto(c.linhas));
    // Posicionar is enabled when there is a row to go to. The cases here all find rows; the
    // disabled side is checked with the bad input.
    EXPECT_EQ(frame->TbLocalizar()->isEnabled(), !c.linhas.empty());
  }
  EXPECT_TRUE(janela.Mensagens().isEmpty());
  EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
}

TEST_F(PesquisaBeneficiario, ADeclarationWithTheEarlierIndexLayoutIsSearchedWithoutThePlan) {
  // Declarations made from an earlier template had IDX3 and IDX4 on other
  // columns, which the engine refuses in the plan as it refuses an index
  // that is off: the search still answers.
  {
    // The block ends the transaction before the search starts. Firebird applies a change of index
    // state at commit, so without the commit both indexes would still be usable and the plan would
    // be accepted.
    platform::fb::Transaction t(TColecao::ObtemBancoDeclaracao());
    for (const char* sql : {"ALTER INDEX VESK_ITENS_IDX3 INACTIVE", "ALTER INDEX VESK_ITENS_IDX4 INACTIVE"}) {
      platform::fb::Query q(&t);
      q.setSql(sql);
      q.execute();
    }
    t.commit();
  }
  Inicializa();
  // A search by code names IDX3 in its plan, one of the two indexes just switched off.
  Criterios("0561", "", N::Completo, "", M::ParteInicial);
  frame->TbExecutar()->click();
  Processa();
  EXPECT_EQ(Conjunto(Resultado()), Conjunto({kJose0561, kMaria}));
  EXPECT_TRUE(janela.Mensagens().isEmpty());
  // A refused plan must not mark the declaration's database as unusable.
  EXPECT_FALSE(TColecao::BancoDeclaracaoInutilizavel());
}

// The picker chooses a person, not an item, so the code panel and Posicionar are hidden and the
// plans name table B alone.
TEST_F(PesquisaBeneficiario, PickerListsEachBeneficiaryOnceUnderEveryPlanRow) {
  Inicializa(true);
  EXPECT_FALSE(frame->PnCodigo()->isVisible());
  EXPECT_FALSE(frame->TbLocalizar()->isVisible());
  // With no criteria there are six rows against seven in items mode, because the two items of JOSE
  // DA SILVA collapse into one.
  const std::vector<Caso> casos = {
      {"", "", N::Completo, "", M::ParteInicial, "",
       {Seletor(kJose0561), Seletor(kMaria), Seletor(kBetaL), Seletor(kDavilaL), Seletor(kAna), Seletor(kCarlos)}},
      {"", "10000000", N::ParteInicialCpf, "", M::ParteInicial, "PLAN (B INDEX (PK_BENEFICIARIOS))",
       {Seletor(kJose0561), Seletor(kMaria), Seletor(kAna), Seletor(kCarlos)}},
      {"", "", N::Completo, "jose", M::ParteInicial, "PLAN (B INDEX (BENEFICIARIOS_IDX2))",
       {Seletor(kJose0561), Seletor(kCarlos)}},
      {"", "", N::Completo, "silva", M::TodasPalavras, "PLAN (B NATURAL)", {Seletor(kJose0561)}},
      {"", Cpf(2), N::Completo, "MARIA", M::ParteInicial, "PLAN (B INDEX (PK_BENEFICIARIOS))", {Seletor(kMaria)}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.plano);
    Criterios(c.codigo, c.ni, c.criterioNi, c.nome, c.criterioNome);
    frame->TbExecutar()->click();
    Processa();
    EXPECT_EQ(frame->UltimaConsulta().plano, c.plano);
    EXPECT_EQ(Conjunto(Resultado()), Conjunto(c.linhas));
    // Column 0 is the code, which would show 0000 on every row here.
    EXPECT_TRUE(frame->DbgVeskItem()->isColumnHidden(0));
  }
  // The choice is read back as a CPF/CNPJ.
  frame->DbgVeskItem()->setCurrentIndex(frame->Resultado().index(0, 1));
  // The row selected is the one left by the last case, MARIA JOSE SOUZA with Cpf(2); a case added
  // after it changes this value.
  EXPECT_EQ(frame->ObtemCpfCnpjSelecionado(), Mascara(Cpf(2)));
  int duplos = 0;
  frame->OnGridDblClick = [&] { ++duplos; };
  DuploClique(frame->DbgVeskItem(), frame->Resultado().index(0, 1));
  // DuploClique sends a plain click before the double click, and the two together must still count
  // as one choice.
  EXPECT_EQ(duplos, 1);
  EXPECT_TRUE(chamadas.empty());
  frame->Finaliza();
  EXPECT_FALSE(frame->TbLocalizar()->isVisible());
}

// The apostrophe has to reach the engine as part of the value, both in a prefix search and in an
// exact one.
TEST_F(PesquisaBeneficiario, TypedValuesThatBrokeTheStatementFindTheirRows) {
  Inicializa();
  // An apostrophe in the name, in the initial part and in the exact name.
  Criterios("", "", N::Completo, "d'avila", M::ParteInicial);
  frame->TbExecutar()->click();
  EXPECT_EQ(Resultado(), std::vector<Achado>{kDavilaL});
  Criterios("", "", N::Completo, "D'AVILA COMERCIO LTDA", M::Exatamente);
  frame->TbExecutar()->click();
  EXPECT_EQ(Resultado(), std::vector<Achado>{kDavilaL});
  // The whole base of a CNPJ is its own initial part.
  Criterios("", std::string(kDavila).substr(0, 12), N::ParteInicialCnpj, "", M::ParteInicial);
  // The first 12 digits of 44556677000186 are 445566770001, the number without its two check
  // digits. It is searched as a prefix and not validated as a complete CNPJ.
  frame->TbExecutar()->click();
  EXPECT_EQ(Resultado(), std::vector<Achado>{kDavilaL});
  Criterios("", "4455", N::ParteInicialCnpj, "", M::ParteInicial);
  frame->TbExecutar()->click();
  EXPECT_EQ(Resultado(), std::vector<Achado>{kDavilaL});
  EXPECT_TRUE(janela.Mensagens().isEmpty());
}

TEST_F(PesquisaBeneficiario, BadInputStopsTheSearchWithTheModelsMessage) {
  Inicializa();
  // A search that finds rows comes first; otherwise the empty result after the bad input would
  // prove nothing.
  Criterios("", "", N::Completo, "", M::ParteInicial);
  frame->TbExecutar()->click();
  ASSERT_FALSE(Resultado().empty());
  // An invalid complete CPF: the previous result is closed, nothing runs.
  Criterios("", "11144477700", N::Completo, "", M::ParteInicial);
  frame->TbExecutar()->click();
  Processa();
  ASSERT_EQ(janela.dialogos.shown().size(), 1u);
  EXPECT_EQ(janela.dialogos.shown()[0].type, platform::DialogType::Error);
  std::string esperado = "11144477700";
  TNi::FormataPorTamanho(esperado);
  // ValidaCpf supplies the message code and the masked number fills its text, so the test follows
  // the model's wording instead of repeating it.
  EXPECT_EQ(janela.Mensagens(), QStringList{platform::cp1252ToQString(TErro::FormataMensagem(
                                     TNi::ValidaCpf("11144477700", true), esperado))});
  EXPECT_TRUE(Resultado().empty());
  EXPECT_FALSE(frame->TbLocalizar()->isEnabled());
  // An exact name that breaks the name rules.
  Criterios("", "", N::Completo, "JOSE # SILVA", M::Exatamente);
  frame->TbExecutar()->click();
  Processa();
  // The argument is the offending piece with the spaces around it. Reading Mensagens also empties
  // it, so the message of the invalid CPF is not in this list.
  EXPECT_EQ(janela.Mensagens(), QStringList{platform::cp1252ToQString(TErro::FormataMensagem(147, " # "))});
  EXPECT_TRUE(Resultado().empty());
  // Neither reached the history.
  EXPECT_EQ(TArquivoIni::LeValor("PesquisasNI", "1", ""), "");
  // LeValor answers the default given, here an empty text, when the key has no value. Position 1
  // would hold the newest entry, so checking it is enough.
  EXPECT_EQ(TArquivoIni::LeValor("PesquisasNome", "1", ""), "");
}

TEST_F(PesquisaBeneficiario, HistoriesKeepTheTenLastSearchesNewestFirst) {
  Inicializa();
  // Two searches more than the history holds. None of these names is in the fixture, so a search
  // that finds nothing is remembered too.
  for (int i = 1; i <= 12; ++i) {
    Criterios("", std::to_string(100000000 + i), N::ParteInicialCpf, ("NOME " + std::to_string(i)).c_str(),
              M::TodasPalavras);
    frame->TbExecutar()->click();
  }
  // One of them again: it comes first, once.
  Criterios("", "100000005", N::ParteInicialCpf, "NOME 5", M::TodasPalavras);
  frame->TbExecutar()->click();
  // After twelve searches the history holds 12 down to 3, with 2 and 1 dropped. Repeating 5 moves
  // it to the front instead of adding an entry, so 4 and 3 stay as the last two.
  const std::vector<int> ordem = {5, 12, 11, 10, 9, 8, 7, 6, 4, 3};
  for (int i = 0; i < 10; ++i) {
    // The keys of the ini file count from 1 and the array from 0.
    EXPECT_EQ(TArquivoIni::LeValor("PesquisasNI", std::to_string(i + 1), ""), std::to_string(100000000 + ordem[i]));
    EXPECT_EQ(TArquivoIni::LeValor("PesquisasNome", std::to_string(i + 1), ""), "NOME " + std::to_string(ordem[i]));
  }
  EXPECT_EQ(TArquivoIni::LeValor("PesquisasNI", "11", ""), "");
  EXPECT_EQ(frame->DbcbCPFCNPJ()->count(), 10);
  // A frame opened later offers them, newest first, with empty boxes.
  frame->Finaliza();
  // A second frame, with no parent and no go-to callback, shows that the history comes from the
  // ini file and not from the first frame's boxes.
  TFrPesquisarVesk outro;
  outro.Inicializa(d.vesk, {});
  ASSERT_EQ(outro.DbcbNome()->count(), 10);
  EXPECT_EQ(outro.DbcbNome()->itemText(0), "NOME 5");
  EXPECT_EQ(outro.DbcbNome()->itemText(9), "NOME 3");
  EXPECT_TRUE(outro.DbcbNome()->currentText().isEmpty());
  EXPECT_EQ(outro.CbCriteriosNome()->currentText(), "Igual a parte inicial do Nome/Nome Empresarial");
  EXPECT_EQ(outro.CbCriteriosCPFCNPJ()->currentText(), "Completo");
  outro.Finaliza();
}

TEST_F(PesquisaBeneficiario, PosicionarGoesToTheProofAndTheItemAndItsKeys) {
  Inicializa();
  Criterios("", "", N::Completo, "", M::ParteInicial);
  frame->TbExecutar()->click();
  // Ordering by name fixes the positions used below: ANA PAULA COSTA at 0 and, after D'AVILA,
  // EMPRESA BETA and JOSE CARLOS, JOSE DA SILVA at 4.
  frame->DbgVeskItemTitleButtonClick(2);  // by name
  const std::vector<Achado> r = Resultado();
  ASSERT_EQ(std::get<2>(r[0]), "ANA PAULA COSTA");
  // A reference into the result, so it is used before another search replaces the rows.
  const auto& ana = frame->Resultado().LinhaEm(0);
  // A fund's item: the proof, then the annex page.
  Foca(frame->DbgVeskItem());
  Tecla(frame->DbgVeskItem(), Qt::Key_Return);
  ASSERT_EQ(chamadas.size(), 2u);
  // The first call names the source by its key, here the fund's, and the beneficiary by masked
  // CPF.
  EXPECT_EQ(chamadas[0], (Chamada{chaves.first, Mascara(Cpf(3)), 0}));
  // The second call names the item itself by its key, so the order of the two matters: source and
  // beneficiary first, then the item.
  EXPECT_EQ(chamadas[1], (Chamada{chaves.first, std::to_string(ana.itemDk), 27}));
  // The focus stays in the search.
  EXPECT_EQ(Focado(), frame->DbgVeskItem());
  // An own item: code 19. Ctrl+K does the same from the grid.
  chamadas.clear();
  frame->DbgVeskItem()->setCurrentIndex(frame->Resultado().index(4, 0));
  const auto& quinta = frame->Resultado().LinhaEm(4);
  ASSERT_EQ(quinta.nome, "JOSE DA SILVA");
  Tecla(frame->DbgVeskItem(), Qt::Key_K, Qt::ControlModifier);
  ASSERT_EQ(chamadas.size(), 2u);
  // The declaration's own source has the key 1, where the fund's item gave chaves.first.
  EXPECT_EQ(chamadas[1], (Chamada{"1", std::to_string(quinta.itemDk), 19}));

  // Ctrl+H clears the criteria; Ctrl+J runs the search from a box.
  Criterios("0561", "123", N::ParteInicialCpf, "JOSE", M::ParteInicial);
  Foca(frame->DbcbNome());
  // The keys are sent to the widget that has the focus, as a keyboard does, and not to the frame.
  Tecla(Focado(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_TRUE(frame->DblcCodRet()->Texto().isEmpty());
  EXPECT_TRUE(frame->DbcbCPFCNPJ()->currentText().isEmpty());
  EXPECT_TRUE(frame->DbcbNome()->currentText().isEmpty());
  // The boxes were just cleared, so the name is the sole criterion and MARIA finds one row.
  frame->DbcbNome()->setEditText(QStringLiteral("MARIA"));
  Tecla(Focado(), Qt::Key_J, Qt::ControlModifier);
  EXPECT_EQ(Resultado(), std::vector<Achado>{kMaria});
  // Enter in the name box runs it too.
  frame->DbcbNome()->setEditText(QStringLiteral("ANA"));
  Tecla(Focado(), Qt::Key_Return);
  EXPECT_EQ(Resultado(), std::vector<Achado>{kAna});
  EXPECT_TRUE(janela.Mensagens().isEmpty());
}

TEST_F(PesquisaBeneficiario, TheCpfCnpjBoxTakesDigitsAndIsMaskedWhenLeft) {
  Inicializa();
  Foca(frame->DbcbCPFCNPJ());
  // Letters, punctuation and the space are dropped while typing, which leaves 12345.
  Digita(frame->DbcbCPFCNPJ(), QStringLiteral("1a2.3-4/5 x"));
  EXPECT_EQ(frame->DbcbCPFCNPJ()->currentText(), "12345");
  // Set while the box has the focus, so it stays as bare digits until the focus moves to the name
  // box; coming back removes the mask again.
  frame->DbcbCPFCNPJ()->setEditText(QString::fromStdString(Cpf(1)));
  Foca(frame->DbcbNome());
  EXPECT_EQ(frame->DbcbCPFCNPJ()->currentText().toStdString(), Mascara(Cpf(1)));
  Foca(frame->DbcbCPFCNPJ());
  EXPECT_EQ(frame->DbcbCPFCNPJ()->currentText().toStdString(), Cpf(1));
  // Choosing a criterion that leaves the number aside says so.
  QComboBox* criterio = frame->CbCriteriosCPFCNPJ();
  criterio->setCurrentIndex(static_cast<int>(N::SomentePF));
  // Qt emits activated when the user chooses an item, not on setCurrentIndex, so the signal is
  // sent by hand to stand for the choice.
  emit criterio->activated(criterio->currentIndex());
  Processa();
  EXPECT_EQ(janela.Mensagens(), QStringList{QStringLiteral("A informação digitada em CPF/CNPJ será desconsiderada.")});
  // The number is disregarded by the search but stays in the box.
  EXPECT_EQ(frame->DbcbCPFCNPJ()->currentText().toStdString(), Cpf(1));
  // With the box empty nothing is disregarded, so the same choice gives no message.
  frame->DbcbCPFCNPJ()->setEditText({});
  emit criterio->activated(criterio->currentIndex());
  EXPECT_TRUE(janela.Mensagens().isEmpty());
}

TEST_F(PesquisaBeneficiario, TitlesOrderTheResult) {
  Inicializa();
  Criterios("", "", N::Completo, "", M::ParteInicial);
  frame->TbExecutar()->click();
  QHeaderView* titulos = frame->DbgVeskItem()->horizontalHeader();
  // Clicks a title 5 pixels inside its left edge and at half its height. The position is taken in
  // viewport coordinates, which is where the header receives the mouse.
  auto clica = [&](int coluna) {
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(coluna) + 5, titulos->height() / 2));
    Processa();
  };
  // One column of the result in its current order: 0 the code, 1 the CPF/CNPJ, anything else the
  // name.
  auto coluna = [&](int c) {
    std::vector<std::string> v;
    for (const Achado& l : Resultado()) v.push_back(c == 0 ? std::get<0>(l) : c == 1 ? std::get<1>(l) : std::get<2>(l));
    return v;
  };
  clica(0);
  EXPECT_EQ(coluna(0), (std::vector<std::string>{"0561", "0561", "1708", "1708", "3208", "5936", "6800"}));
  clica(2);
  EXPECT_EQ(coluna(2), (std::vector<std::string>{"ANA PAULA COSTA", "D'AVILA COMERCIO LTDA", "EMPRESA BETA SA",
                                                 "JOSE CARLOS LIMA", "JOSE DA SILVA", "JOSE DA SILVA",
                                                 "MARIA JOSE SOUZA"}));
  clica(1);
  // The CPFs come before the CNPJs, and among these 44556677 comes before 99988877.
  EXPECT_EQ(coluna(1), (std::vector<std::string>{Mascara(Cpf(1)), Mascara(Cpf(1)), Mascara(Cpf(2)), Mascara(Cpf(3)),
                                                 Mascara(Cpf(4)), Mascara(kDavila), Mascara(kBeta)}));
}

// Through the main window: the command opens one window, a second call
// brings it back from minimised with its results, Posicionar moves the
// editor, a numbered message minimises it and closing the declaration
// closes it.
using PesquisaPrincipal = Principal;

TEST_F(PesquisaPrincipal, TheCommandOpensOneWindowThatMovesTheEditor) {
  TVesk2010& w = Abre();
  ASSERT_TRUE(w.ExecutaComando(Comando::MiPesquisar));
  Processa();
  TFoPesquisar* janela = FoPesquisar();
  ASSERT_TRUE(janela);
  EXPECT_EQ(JanelasPrincipais::FoPesquisar.data(), janela);
  EXPECT_EQ(janela->windowTitle(), "Pesquisar");
  EXPECT_EQ(janela->size(), QSize(595, 292));
  EXPECT_TRUE(janela->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_NE(janela->parentWidget(), &w);
  EXPECT_FALSE(janela->grab().isNull());
  // The frame belongs to the search window, so this reference is good only while that window
  // exists.
  TFrPesquisarVesk& f = *janela->Frame();
  // It opens on its first criterion, the code.
  EXPECT_EQ(janela->focusWidget(), f.DblcCodRet()->Edit());
  // "JOSE DA" leaves out JOSE CARLOS LIMA and keeps the two items of JOSE DA SILVA.
  f.DbcbNome()->setEditText(QStringLiteral("JOSE DA"));
  f.TbExecutar()->click();
  Processa();
  ASSERT_EQ(f.Resultado().rowCount(), 2);
  EXPECT_FALSE(janela->grab().isNull());
  f.DbgVeskItem()->setCurrentIndex(f.Resultado().index(1, 0));
  // Taken before Posicionar runs. Both rows have the same CPF, so just the item's key tells
  // whether the editor stopped on the chosen one.
  const std::string item = std::to_string(f.Resultado().LinhaEm(1).itemDk);
  f.TbLocalizar()->click();
  Processa();
  auto& beneficiarios = *static_cast<TFrBeneficiarios*>(w.FrDeclaracao()->Frame(TFrDeclaracao::TsBeneficiariosVesk));
  EXPECT_EQ(w.FrDeclaracao()->PaginaAtiva(), TFrDeclaracao::TsBeneficiariosVesk);
  ASSERT_TRUE(beneficiarios.Item());
  EXPECT_EQ(beneficiarios.Item()->VeskItemDk(), item);

  // A numbered message minimises it; the command brings the same window
  // back with its results.
  platform::ScriptedDialogs dialogos;
  TErro::MostraMensagem("teste", TipoDialogo::Informacao);
  EXPECT_TRUE(janela->isMinimized());
  ASSERT_TRUE(w.ExecutaComando(Comando::MiPesquisar));
  Processa();
  EXPECT_EQ(FoPesquisar(), janela);
  EXPECT_FALSE(janela->isMinimized());
  // The rows are still those of the earlier search, so the window was restored and not set up
  // anew.
  EXPECT_EQ(f.Resultado().rowCount(), 2);

  // Esc closes it, as its close box does.
  MostraAtiva(janela);
  // The window was made active just before, since the key goes through the path of a real key
  // press.
  TeclaComoOSistema(janela, Qt::Key_Escape);
  Processa();
  // From here janela and f must not be used; the next window is reached through FoPesquisar again.
  EXPECT_EQ(FoPesquisar(), nullptr);

  // Closing the declaration closes it.
  ASSERT_TRUE(w.ExecutaComando(Comando::MiPesquisar));
  Processa();
  ASSERT_TRUE(FoPesquisar());
  ASSERT_TRUE(w.FecharDeclaracao());
  EXPECT_EQ(FoPesquisar(), nullptr);
  // The pointer that the model side reads has to be cleared as well, not just the one behind the
  // function.
  EXPECT_EQ(JanelasPrincipais::FoPesquisar.data(), nullptr);
}
