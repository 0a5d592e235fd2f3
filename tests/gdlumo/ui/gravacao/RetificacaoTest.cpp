// The retification wizard over real tables: the rules window; two of five
// links of one establishment recorded as an "R" file with the CREA; going
// back from the recording pages and forward again (one responsible row in
// the work table, the choice kept); the "1304" cases and an establishment
// without employees; the warning of a long link list; the work tables that
// cannot be made; the copy of a choice that is no longer stored.
#include "GravacaoTeste.h"

#include "gdlumo/data/DmDadosResp.h"
#include "gdlumo/data/TabelasEstrutura.h"
#include "gdlumo/file/DeclaracaoTeste.h"
#include "gdlumo/ui/assistentes/Roteiro.h"
#include "gdlumo/ui/gravacao/SelecaoRetificacao.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl01.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl03.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl04.h"
#include "gdlumo/ui/gravacao/TfmRetifDecl01.h"
#include "gdlumo/ui/gravacao/TfmRetifDecl02.h"
#include "gdlumo/ui/gravacao/TfmRetifRegras.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace gravacao_teste;
using namespace assistentes_teste;
using namespace gdlumo;
namespace fs = std::filesystem;

namespace {

// A registration unlike the one the other two establishments share, so a row in "Te8emp" shows by
// this number alone that the establishment without employees was copied.
const std::string kSemEmpregados = cadastro_teste::Cnpj(55666777);

// Each test gets its own Programa, so the rows, scripted dialogs and recorded messages of one do
// not reach the next. The steps are given to the Roteiro first, because the windows they act on
// open only inside ExecutaRetificacao; concluido() afterwards tells whether the script was played
// to its end.
class RetificacaoTest : public ::testing::Test, public Programa {
protected:
  // Establishment 00 with `vinculos` links, 01 with one, and a third
  // declared without employees.
  void declaracao(int vinculos) {
    // Starts as an ordinary establishment and becomes one without employees by the flag and the
    // zero count together, which agree with its having no row in "Bd8vinc".
    Linha semEmpregados = gdlumo_test::limpa::estabelecimento(kSemEmpregados, "00");
    semEmpregados["InLumoNegEstabelecimento"] = "1";
    semEmpregados["NuVinculosEstabelecimento"] = "000000";
    // The tests pick these by their place in the list: 0 is "00", 1 is "01", 2 is the one without
    // employees. A row added or moved here can shift those places.
    insere("Bd8emp", {gdlumo_test::limpa::estabelecimento(),
                      gdlumo_test::limpa::estabelecimento(gdlumo_test::limpa::kInscricao, "01"), semEmpregados});
    std::vector<Linha> v;
    // The PIS grows with i, so no two links share a number, and the link at place i of the list is
    // "EMPREGADO i": place 3 is "EMPREGADO 3".
    for (int i = 0; i < vinculos; ++i)
      v.push_back(gdlumo_test::limpa::vinculo(cadastro_teste::Pis(1200000000 + i), "EMPREGADO " + std::to_string(i)));
    // This link belongs to "01" and its PIS base lies far above the loop's, even with 8001 links.
    // It makes the list prove its filter: with 5 links asked for, the table holds 6, yet "00" must
    // show 5 and "01" must show 1.
    v.push_back(gdlumo_test::limpa::vinculo(cadastro_teste::Pis(1300000000), "OUTRO EMPREGADO",
                                            gdlumo_test::limpa::kInscricao, "01"));
    insere("Bd8vinc", v);
    insere("bd8resp", {gdlumo_test::limpa::responsavel()});
  }

  // Clicks the middle of the row, not its check box, and counts on that to tick it. The rectangle
  // is in viewport coordinates, so the click goes to the viewport; a row scrolled out of sight
  // would not be hit, which is why the tests use it for the first few rows only.
  static void clica(QListWidget* lista, int linha) {
    const QRect r = lista->visualItemRect(lista->item(linha));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.width() / 2, r.center().y()));
  }

  // The rules, then the first page.
  void inicio(Roteiro& r) {
    // Only registers the two steps. They run later, when the wizard shows these pages, so a test
    // adds its own steps after this call and before ExecutaRetificacao.
    r.em<TfmRetifRegras>("rules", [](TfmRetifRegras* p) { p->btOk()->click(); });
    r.em<TfmRetifDecl01>("intro", [](TfmRetifDecl01* p) { p->bbAvancar()->click(); });
  }

  // Zero can mean an empty table or one that does not exist, since linhas() gives no rows for
  // either.
  size_t linhasTe8(const char* tabela) { return linhas(tabela).size(); }
};

TEST_F(RetificacaoTest, TwoOfFiveLinksGiveAnRFileWithTheCrea) {
  declaracao(5);
  Roteiro r;
  r.em<TfmRetifRegras>("rules", [](TfmRetifRegras* p) {
    EXPECT_EQ(p->windowTitle(), QString::fromUtf8("Retificação da Declaração"));
    EXPECT_TRUE(p->meRegras()->toPlainText().startsWith(
        QString::fromUtf8("A Retificação da Declaração trata exclusivamente da correção das informações")));
    EXPECT_EQ(QApplication::focusWidget(), p->btOk());
    p->btOk()->click();
  });
  r.em<TfmRetifDecl01>("intro", [](TfmRetifDecl01* p) {
    EXPECT_EQ(p->windowTitle(), QString::fromUtf8("Assistente para Retificação de Declaração"));
    EXPECT_EQ(p->lblAno()->text(), QString::fromUtf8("Declaração Ano-Base 2009"));
    EXPECT_TRUE(p->meTexto()->text().contains(QString::fromLatin1(kTelefoneCentralAtendimento)));
    EXPECT_FALSE(p->bbVoltar()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), p->bbAvancar());
    p->bbAvancar()->click();
  });
  r.em<TfmRetifDecl02>("choice", [](TfmRetifDecl02* p) {
    ASSERT_EQ(p->clEmpresas()->count(), 3);
    // No establishment is ticked yet, so there are no links for the "all" box to act on; it is
    // enabled once "00" brings its five.
    EXPECT_FALSE(p->ckSelecVinculos()->isEnabled());
    clica(p->clEmpresas(), 0);
    ASSERT_EQ(p->clVinculos()->count(), 5);
    EXPECT_EQ(p->clVinculos()->item(0)->text(),
              QString::fromStdString(ItemVinculoRetificacao(cadastro_teste::Pis(1200000000), "01022005",
                                                            "EMPREGADO 0")));
    EXPECT_TRUE(p->ckSelecVinculos()->isEnabled());
    // Row 3 is ticked before row 1 so that the order of ticking differs from the order of the
    // list; ticked the other way round, the check of vinculos[0] could not tell the two apart.
    clica(p->clVinculos(), 3);
    clica(p->clVinculos(), 1);
    ASSERT_EQ(p->Selecao().estabelecimentos[0].vinculos.size(), 2u);
    EXPECT_EQ(p->Selecao().estabelecimentos[0].vinculos[0].NoEmpregado, "EMPREGADO 3"); // in the order ticked
    p->bbAvancar()->click();
  });
  r.em<TfmGravaDecl01>("data", [](TfmGravaDecl01* p) {
    EXPECT_EQ(p->windowTitle(), QString::fromUtf8("Assistente para Retificação de Declaração"));
    p->bbAvancar()->click();
  });
  r.em<TfmGravaDecl03>("result", [this](TfmGravaDecl03* p) {
    // Only the choice is in the work tables: one of the three establishments and two of the six
    // stored links, with the responsible row.
    EXPECT_EQ(linhasTe8("Te8resp"), 1u);
    EXPECT_EQ(linhasTe8("Te8emp"), 1u);
    EXPECT_EQ(linhasTe8("Te8vinc"), 2u);
    // The choice page, hidden below, still has its choice.
    TfmRetifDecl02* escolha = nullptr;
    // topLevelWidgets() lists hidden windows too, so the choice page is found while the result
    // page is in front of it.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* e = qobject_cast<TfmRetifDecl02*>(w)) escolha = e;
    ASSERT_NE(escolha, nullptr);
    EXPECT_EQ(escolha->Selecao().estabelecimentos.at(0).vinculos.size(), 2u);
    EXPECT_EQ(escolha->clVinculos()->item(1)->checkState(), Qt::Checked);
    ASSERT_TRUE(p->paPronto()->isVisible());
    const auto& campos = p->CamposPronto();
    EXPECT_TRUE(campos.crea->isVisible());
    campos.data->insert("05032010");
    // If the list had no "Drive C:", findText would give -1 and the box would be left with nothing
    // chosen.
    campos.drive->setCurrentIndex(campos.drive->findText("Drive C:"));
    // Drops the numbers recorded by earlier steps, so the next comparison sees only what this
    // click shows.
    numeros();
    p->bbAvancar()->click(); // a retification needs its CREA
    EXPECT_EQ(numeros(), std::vector<std::string>{"3739"});
    EXPECT_EQ(QApplication::focusWidget(), campos.crea);
    campos.crea->setText("123456789012");
    p->bbAvancar()->click();
    // A blank CREA and a malformed one have different numbers: 3739 for the blank, 3734 here,
    // where the second digit is 2 instead of 9.
    EXPECT_EQ(numeros(), std::vector<std::string>{"3734"});
    // Each refusal names the rule the CREA fails.
    const struct {
      const char* crea;
      const char* texto;
    } casos[] = {
        {"", "Informe o CREA para a declaração retificadora."},
        {"000000000000", "CREA inválido. Na declaração retificadora, o CREA não pode ser 000000000000."},
        {"19123", "Preencha o campo somente com números, com a quantidade de dígitos exigida. O CREA tem 12 "
                  "dígitos: o informado tem 5."},
        {"19123456789A", "Preencha o campo somente com números, com a quantidade de dígitos exigida. O CREA tem 12 "
                         "dígitos, somente números: o informado tem outros caracteres."},
        {"091234567890", "CREA inválido. O primeiro dígito do CREA deve ser de 1 a 9."},
        {"123456789012", "CREA inválido. O segundo dígito do CREA deve ser 9."},
        {"999999999999", "CREA inválido. Os 12 dígitos do CREA não podem ser todos iguais."},
    };
    // The last case, all nines, has a good length, first digit and second digit, so only the rule
    // against equal digits can refuse it. All zeros would also break the first-digit rule, yet it
    // has a text of its own, so it must be tested before that rule.
    for (const auto& c : casos) {
      // The dialog list grows with each refusal; cleared here, the comparison below also fails if
      // one click shows two messages.
      dialogos.clear();
      campos.crea->setText(c.crea);
      p->bbAvancar()->click();
      EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8(c.texto)}) << c.crea;
      EXPECT_EQ(QApplication::focusWidget(), campos.crea) << c.crea;
    }
    // Twelve digits, first 1, second 9, not all equal: it passes every rule above and the wizard
    // moves on.
    campos.crea->setText("191234567890");
    p->bbAvancar()->click();
  });
  r.em<TfmGravaDecl04>("done", [](TfmGravaDecl04* p) {
    EXPECT_EQ(p->windowTitle(), QString::fromUtf8("Assistente para Retificação de Declaração"));
    p->bbFechar()->click();
  });
  // All the steps above run inside this call. The file is looked at only once the script is known
  // to have finished.
  ExecutaRetificacao(nullptr);
  ASSERT_TRUE(r.concluido());

  const fs::path arquivo = programa.pasta() / "Transmite" / "Lumo2009_123456780001950001R.dec";
  ASSERT_TRUE(fs::exists(arquivo));
  const auto regs = teste::registros(arquivo);
  std::string tipos;
  // Index 22, the 23rd character, holds the record type. In "01229" the 1 is the establishment and
  // the two 2s are the links ticked, between an opening and a closing record.
  for (const auto& reg : regs) tipos += reg[22];
  EXPECT_EQ(tipos, "01229");
  EXPECT_EQ(teste::colunas(regs[0], 223, 1), "1"); // a retification
  EXPECT_EQ(teste::colunas(regs[0], 372, 12), "191234567890");
  // The accepted CREA also stays in the program's parameters, which are shared by the whole
  // process; the Programa constructor resets them for the next test.
  EXPECT_EQ(ParametrosPrograma().CreaDeclaracao, "191234567890");
}

// Back from the data page after the copy and forward again: the work
// tables hold the choice once, the responsible row included, and the
// choice page still knows its ticks.
TEST_F(RetificacaoTest, BackAndForwardCopiesTheChoiceOnce) {
  // Enough links for the analysis to be still running when the "running" step looks for it; with a
  // handful it could end before it is cancelled.
  declaracao(300);
  Roteiro r;
  inicio(r);
  r.em<TfmRetifDecl02>("choice", [](TfmRetifDecl02* p) {
    clica(p->clEmpresas(), 0);
    p->ckSelecVinculos()->click();
    EXPECT_EQ(p->Selecao().estabelecimentos[0].vinculos.size(), 300u);
    p->bbAvancar()->click();
  });
  r.em<TfmGravaDecl01>("data", [](TfmGravaDecl01* p) { p->bbAvancar()->click(); });
  r.quando("running", [] { return aberta<TfmGravaDecl01>() && aberta<TfmGravaDecl01>()->Analisando(); },
           [] { aberta<TfmGravaDecl01>()->bbCancelar()->click(); }, true);
  // Waits for the analysis to have stopped and the data pane to be back before Back is pressed.
  // The rows counted here show that the copy was made before the analysis began and that
  // cancelling does not undo it.
  r.quando("stopped", [] {
    return aberta<TfmGravaDecl01>() && !aberta<TfmGravaDecl01>()->Analisando() &&
           aberta<TfmGravaDecl01>()->paDados()->isVisible();
  }, [this] {
    EXPECT_EQ(linhasTe8("Te8resp"), 1u);
    EXPECT_EQ(linhasTe8("Te8vinc"), 300u);
    aberta<TfmGravaDecl01>()->bbVoltar()->click();
  });
  // The choice page stays alive beneath the data page, so the data page must also be gone before
  // the ticks are read.
  r.quando("choice again", [] { return aberta<TfmRetifDecl02>() && !aberta<TfmGravaDecl01>(); }, [] {
    TfmRetifDecl02* p = aberta<TfmRetifDecl02>();
    EXPECT_EQ(p->clEmpresas()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(p->clVinculos()->item(299)->checkState(), Qt::Checked);
    EXPECT_EQ(p->Selecao().estabelecimentos[0].vinculos.size(), 300u);
    EXPECT_TRUE(p->bbAvancar()->isEnabled());
    p->bbAvancar()->click();
  });
  r.em<TfmGravaDecl01>("data again", [](TfmGravaDecl01* p) { p->bbAvancar()->click(); });
  r.em<TfmGravaDecl03>("result", [this](TfmGravaDecl03* p) {
    // The second copy replaces the first: a copy that merely added would leave 2 responsible rows
    // and 600 links, or stop on duplicates.
    EXPECT_EQ(linhasTe8("Te8resp"), 1u);
    EXPECT_EQ(linhasTe8("Te8emp"), 1u);
    EXPECT_EQ(linhasTe8("Te8vinc"), 300u);
    p->bbCancelar()->click();
  });
  ExecutaRetificacao(nullptr);
  EXPECT_TRUE(r.concluido());
}

// An establishment with employees needs a link ticked; one declared
// without employees goes alone.
TEST_F(RetificacaoTest, EstablishmentsWithEmployeesNeedALink) {
  declaracao(3);
  Roteiro r;
  inicio(r);
  r.em<TfmRetifDecl02>("choice", [this](TfmRetifDecl02* p) {
    p->bbAvancar()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{"1301"});
    EXPECT_EQ(QApplication::focusWidget(), p->clEmpresas());

    // A ticked without a link, then B: A is let go.
    clica(p->clEmpresas(), 0);
    // Moving to another establishment is when the previous one is checked. B becomes the current
    // one in spite of the message, so the single link listed is its own.
    clica(p->clEmpresas(), 1);
    EXPECT_EQ(numeros(), std::vector<std::string>{"1304"});
    EXPECT_EQ(p->clEmpresas()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(p->Selecao().estabelecimentos[0].escolhido);
    EXPECT_EQ(p->clVinculos()->count(), 1);

    // Every link ticked and cleared again: B keeps no link.
    p->ckSelecVinculos()->click();
    EXPECT_EQ(p->Selecao().estabelecimentos[1].vinculos.size(), 1u);
    p->ckSelecVinculos()->click();
    // Clearing the links leaves B itself ticked, which is the state Next must refuse.
    EXPECT_TRUE(p->Selecao().estabelecimentos[1].vinculos.empty());
    p->bbAvancar()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{"1304"});
    EXPECT_EQ(p->clEmpresas()->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(p->clVinculos()->count(), 0);
    EXPECT_FALSE(p->Selecao().estabelecimentos[1].escolhido);

    // Without employees: no links to show, and it goes alone.
    clica(p->clEmpresas(), 2);
    EXPECT_EQ(p->clVinculos()->count(), 0);
    EXPECT_FALSE(p->ckSelecVinculos()->isEnabled());
    // The same button that gave 1304 for B now goes on with no link chosen, because this
    // establishment has no employees.
    p->bbAvancar()->click();
  });
  r.em<TfmGravaDecl01>("data", [](TfmGravaDecl01* p) { p->bbAvancar()->click(); });
  r.em<TfmGravaDecl03>("result", [this](TfmGravaDecl03* p) {
    const auto emp = linhas("Te8emp");
    ASSERT_EQ(emp.size(), 1u);
    EXPECT_EQ(emp[0].at("CoCgcCeiEstabelecimento"), kSemEmpregados);
    EXPECT_EQ(linhasTe8("Te8vinc"), 0u);
    p->bbCancelar()->click();
  });
  ExecutaRetificacao(nullptr);
  EXPECT_TRUE(r.concluido());
}

// The warning does not cut the list short: after it all 8001 links are there and can be ticked
// together. The wizard is cancelled on this page, so no copy is made.
TEST_F(RetificacaoTest, LongLinkListLoadsAfterItsWarning) {
  declaracao(8001);
  Roteiro r;
  inicio(r);
  r.em<TfmRetifDecl02>("choice", [this](TfmRetifDecl02* p) {
    clica(p->clEmpresas(), 0);
    EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8(
                                    "Pode ocorrer problemas na visualização dos dados na tela,\rdevido a quantidade "
                                    "de empregados cadastrados.")});
    EXPECT_EQ(dialogos.shown().back().type, platform::DialogType::Warning);
    EXPECT_EQ(p->clVinculos()->count(), 8001);
    EXPECT_TRUE(p->ckSelecVinculos()->isEnabled());
    p->bbCancelar()->click();
  });
  ExecutaRetificacao(nullptr);
  EXPECT_TRUE(r.concluido());
}

TEST_F(RetificacaoTest, WorkTablesThatCannotBeMadeEndTheWizard) {
  declaracao(1);
  // Something in the way of the work table that no copy can replace.
  fs::create_directories(programa.dados() / "te8emp.db" / "x");
  Roteiro r;
  // The only step scripted, because the work tables are made between the OK of the rules and the
  // first page; when that fails, the first page must not open.
  r.em<TfmRetifRegras>("rules", [](TfmRetifRegras* p) { p->btOk()->click(); });
  ExecutaRetificacao(nullptr);
  EXPECT_TRUE(r.concluido());
  EXPECT_FALSE(aberta<TfmRetifDecl01>());
  EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8("Erro na inicialização dos arquivos para gravação de "
                                                            "declaração.\rProcesso será interrompido")});
  EXPECT_EQ(dialogos.shown().back().type, platform::DialogType::Error);
}

// The copy on its own: a chosen record gone from the stored tables, and a
// link chosen twice.
TEST_F(RetificacaoTest, CopyOfAChoiceNoLongerStoredOrTwiceChosen) {
  declaracao(2);
  TdmDadosResp dados(programa.dados());
  // In the wizard the work tables exist before the choice is copied. CopiaSelecao is called
  // directly here, so the test makes them itself.
  for (auto [origem, destino] : {std::pair{"BD8resp", "Te8resp"}, std::pair{"BD8emp", "Te8emp"},
                                 std::pair{"BD8vinc", "Te8vinc"}})
    ASSERT_TRUE(CopiaEstruturaTabela(origem, destino, programa.dados().string(), true));
  TSelecaoRetificacao selecao;
  TEstabelecimentoRetificado e;
  e.AnBase = "2009";
  e.CoCgcCeiEstabelecimento = gdlumo_test::limpa::kInscricao;
  e.NuPrefixoEstabelecimento = "00";
  e.temEmpregados = true;
  e.escolhido = true;
  // Built with the same PIS and name as the link declaracao() stores for i = 1, so every field
  // copied into the choice below matches a stored row.
  const Linha v = gdlumo_test::limpa::vinculo(cadastro_teste::Pis(1200000001), "EMPREGADO 1");
  TVinculoRetificado link;
  link.CoPisPasepEmpregado = v.at("CoPisPasepEmpregado");
  link.DaAdmissaoEmpregado = v.at("DaAdmissaoEmpregado");
  link.NoEmpregado = v.at("NoEmpregado");
  link.NuSequencialRegistro = v.at("NuSequencialRegistro");
  link.CoCgcVinculado = v.at("CoCgcVinculado");
  link.InInscrEstabelecimento = v.at("InInscrEstabelecimento");
  link.DaDesligamentoEmpregado = v.at("DaDesligamentoEmpregado");
  link.CoCbo = v.at("CoCbo");
  e.vinculos = {link};
  selecao.estabelecimentos = {e};
  EXPECT_TRUE(CopiaSelecao(dados, selecao));
  EXPECT_TRUE(numeros().empty());
  EXPECT_EQ(linhasTe8("Te8vinc"), 1u);

  // The same link twice would give two equal rows in the work table: the copy fails with 1926, not
  // with the 1925 of a record that is not found.
  selecao.estabelecimentos[0].vinculos = {link, link};
  EXPECT_FALSE(CopiaSelecao(dados, selecao));
  EXPECT_EQ(numeros(), std::vector<std::string>{"1926"});

  // The PIS and the admission date still match a stored link; the changed name alone is enough for
  // it not to be found.
  selecao.estabelecimentos[0].vinculos[0].NoEmpregado = "OUTRA PESSOA";
  EXPECT_FALSE(CopiaSelecao(dados, selecao));
  EXPECT_EQ(numeros(), std::vector<std::string>{"1925"});

  selecao.estabelecimentos[0].NuPrefixoEstabelecimento = "07";
  EXPECT_FALSE(CopiaSelecao(dados, selecao));
  EXPECT_EQ(numeros(), std::vector<std::string>{"1925"});
  // A copy that failed leaves no part of the choice behind.
  EXPECT_EQ(linhasTe8("Te8emp"), 0u);
  // The first copy succeeded and left one link here, so zero shows that its row is gone too, not
  // just those of the failed copies.
  EXPECT_EQ(linhasTe8("Te8vinc"), 0u);
}

} // namespace
