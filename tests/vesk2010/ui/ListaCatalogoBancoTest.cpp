// The catalogue list of the start and open dialogs over a real control
// database, typed into key by key as a user types: each filter keeps the
// focus and every character typed into it, and a filter that matches nothing
// brings the previous list back with the message naming that filter. The
// list's columns of fixed values show them whole. Tab leaves the list with
// the chosen row where it was; in the delete list Space ticks a row as a
// click does.
#include "support/CatalogoTeste.h"
#include "support/JanelaTeste.h"
#include "support/ModalTeste.h"

#include "vesk2010/db/BancosVesk.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/FAbreDeclaracao.h"
#include "vesk2010/ui/FExcluiDeclaracao.h"
#include "vesk2010/ui/FInicial.h"
#include "vesk2010/ui/ListaCatalogo.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace testsupport;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

class ListaCatalogoTest : public ::testing::Test {
protected:
  void SetUp() override {
    vesk.DefineErros(&erros);
    Cataloga(catalogo, "11144477735", "2009", "JOSE DA SILVA");
    Cataloga(catalogo, "52998224725", "2008", "MARIA SOUZA");
    Cataloga(catalogo, "11222333000181", "2009", "JOAQUIM COMERCIO LTDA");
  }

  static QStringList nomes(const vesk::TListaCatalogo& lista) {
    QStringList r;
    for (const auto& l : lista.Linhas()) r << QString::fromStdString(l.nome);
    return r;
  }

  BancosVesk bancos;
  vesk::TColecaoVesk catalogo;
  vesk::TErros erros;
  vesk::TVesk vesk;
};

TEST_F(ListaCatalogoTest, TypingStaysInItsFilterAndANoMatchShowsTheMessageWithThePreviousList) {
  struct Dialogo {
    const char* nome;
    std::function<std::unique_ptr<QDialog>(vesk::TVesk&, vesk::TColecaoVesk&)> cria;
    std::function<vesk::TListaCatalogo*(QDialog*)> lista;
  };
  const Dialogo dialogos[] = {
      {"start",
       [](vesk::TVesk& v, vesk::TColecaoVesk& c) { return std::make_unique<vesk::TFoInicial>(v, c, nullptr); },
       [](QDialog* d) { return static_cast<vesk::TFoInicial*>(d)->Lista(); }},
      {"open",
       [](vesk::TVesk& v, vesk::TColecaoVesk& c) {
         return std::make_unique<vesk::TFoAbreDeclaracao>(v, c, u("Abrir declaração"), nullptr);
       },
       [](QDialog* d) { return static_cast<vesk::TFoAbreDeclaracao*>(d)->Lista(); }},
  };
  const QStringList todas = {"JOSE DA SILVA", "MARIA SOUZA", "JOAQUIM COMERCIO LTDA"};
  for (const Dialogo& d : dialogos) {
    SCOPED_TRACE(d.nome);
    bancos.dialogos.clear();
    std::unique_ptr<QDialog> janela = d.cria(vesk, catalogo);
    vesk::TListaCatalogo* lista = d.lista(janela.get());
    ASSERT_TRUE(lista->Abre());
    MostraAtiva(janela.get());
    ASSERT_EQ(nomes(*lista), todas);
    QLineEdit* cpf = lista->edtCPFCNPJ();
    QLineEdit* nome = lista->edtNome();
    QLineEdit* ano = lista->edtAnoCalendario();

    // The name: every letter stays there and narrows the list.
    Foca(nome);
    Digita(nome, "Jo");
    EXPECT_EQ(Focado(), nome);
    EXPECT_EQ(nome->text(), "Jo");
    EXPECT_EQ(cpf->text(), "");
    EXPECT_EQ(nomes(*lista), (QStringList{"JOSE DA SILVA", "JOAQUIM COMERCIO LTDA"}));
    Digita(nome, "s");
    EXPECT_EQ(nome->text(), "Jos");
    EXPECT_EQ(nomes(*lista), QStringList{"JOSE DA SILVA"});
    EXPECT_TRUE(bancos.dialogos.texts().isEmpty());
    // A letter that matches nothing: the message, and the last list stays.
    Digita(nome, "x");
    EXPECT_EQ(bancos.dialogos.texts(), QStringList{u("Não consta declaração para este Nome/Nome Empresarial.")});
    EXPECT_EQ(nomes(*lista), QStringList{"JOSE DA SILVA"});
    EXPECT_EQ(nome->text(), "Josx");
    EXPECT_EQ(Focado(), nome);
    bancos.dialogos.clear();
    for (int i = 0; i < 4; ++i) Tecla(nome, Qt::Key_Backspace);
    EXPECT_EQ(nome->text(), "");
    EXPECT_EQ(nomes(*lista), todas);

    // The year: all four digits in the year, none in the number.
    Foca(ano);
    Digita(ano, "2009");
    EXPECT_EQ(ano->text(), "2009");
    EXPECT_EQ(cpf->text(), "");
    EXPECT_EQ(Focado(), ano);
    EXPECT_EQ(nomes(*lista), (QStringList{"JOSE DA SILVA", "JOAQUIM COMERCIO LTDA"}));
    Tecla(ano, Qt::Key_Backspace);
    Digita(ano, "5");
    EXPECT_EQ(bancos.dialogos.texts(), QStringList{u("Não consta declaração para este Ano.")});
    EXPECT_EQ(nomes(*lista), todas);  // the list of "200"
    EXPECT_EQ(Focado(), ano);
    bancos.dialogos.clear();
    for (int i = 0; i < 4; ++i) Tecla(ano, Qt::Key_Backspace);

    // The number: its right check digits keep the list, a wrong one filters
    // again and, matching nothing, names the CPF/CNPJ.
    Foca(cpf);
    Digita(cpf, "1114447773");
    EXPECT_EQ(cpf->text(), "1114447773");
    EXPECT_EQ(nomes(*lista), QStringList{"JOSE DA SILVA"});
    EXPECT_TRUE(bancos.dialogos.texts().isEmpty());
    Tecla(cpf, Qt::Key_Backspace);
    Digita(cpf, "9");
    EXPECT_EQ(bancos.dialogos.texts(), QStringList{u("Não consta declaração para este CPF/CNPJ.")});
    EXPECT_EQ(nomes(*lista), QStringList{"JOSE DA SILVA"});
    EXPECT_EQ(Focado(), cpf);
    janela->reject();
  }
}

} // namespace

// The columns of fixed values show their longest value whole (a masked
// CNPJ, a year, "Transmitida" with its picture) with their caption, in the
// start, open and delete dialogs, at the window's font and at a larger one.
TEST_F(ListaCatalogoTest, FixedColumnsHoldTheirLongestValueAtTheWindowsFont) {
  DefineSituacao("112223330001", 2);
  DefineSituacao("111444777", 1);
  struct Dialogo {
    const char* nome;
    std::function<std::unique_ptr<QDialog>()> cria;
    std::function<vesk::TListaCatalogo*(QDialog*)> lista;
  };
  const Dialogo dialogos[] = {
      {"start", [this] { return std::make_unique<vesk::TFoInicial>(vesk, catalogo, nullptr); },
       [](QDialog* d) { return static_cast<vesk::TFoInicial*>(d)->Lista(); }},
      {"open",
       [this] { return std::make_unique<vesk::TFoAbreDeclaracao>(vesk, catalogo, u("Abrir declaração"), nullptr); },
       [](QDialog* d) { return static_cast<vesk::TFoAbreDeclaracao*>(d)->Lista(); }},
      {"delete", [this] { return std::make_unique<vesk::TFoExcluiDeclaracao>(catalogo, nullptr); },
       [](QDialog* d) { return static_cast<vesk::TFoExcluiDeclaracao*>(d)->Lista(); }},
  };
  for (const Dialogo& d : dialogos)
    for (double escala : {1.0, 1.5}) {
      SCOPED_TRACE(std::string(d.nome) + " x" + std::to_string(escala));
      std::unique_ptr<QDialog> janela = d.cria();
      QFont fonte = janela->font();
      fonte.setPointSizeF(fonte.pointSizeF() * escala);
      janela->setFont(fonte);
      vesk::TListaCatalogo* lista = d.lista(janela.get());
      ASSERT_TRUE(lista->Abre());
      MostraAtiva(janela.get());
      QTableWidget* g = lista->Grade();
      // What the list's own items ask for (public in the view's base).
      const QAbstractItemView* vista = g;
      QStringList situacoes;
      for (int linha = 0; linha < g->rowCount(); ++linha) situacoes << g->item(linha, g->columnCount() - 1)->text();
      EXPECT_TRUE(situacoes.contains(u("Transmitida")));
      EXPECT_TRUE(situacoes.contains(u("Gravada")));
      int vistas = 0;
      for (int c = 0; c < g->columnCount(); ++c) {
        const QString titulo = g->horizontalHeaderItem(c)->text();
        if (titulo != u("CPF/CNPJ") && titulo != u("Ano") && titulo != u("Situação")) continue;
        ++vistas;
        EXPECT_GE(g->columnWidth(c), vista->sizeHintForColumn(c)) << titulo.toStdString();
        EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c)) << titulo.toStdString();
      }
      EXPECT_EQ(vistas, 3);
      for (int linha = 0; linha < g->rowCount(); ++linha) EXPECT_GE(g->rowHeight(linha), vista->sizeHintForRow(linha));
      janela->reject();
    }
}

// Shift+Tab, as Tab, leaves each filter box of the digits: only a character
// that would be typed is refused there.
TEST_F(ListaCatalogoTest, ShiftTabLeavesTheFiltersOfDigits) {
  vesk::TFoInicial janela(vesk, catalogo, nullptr);
  vesk::TListaCatalogo* lista = janela.Lista();
  ASSERT_TRUE(lista->Abre());
  MostraAtiva(&janela);
  // Each box with a digit that some declaration begins with.
  const std::pair<QLineEdit*, QString> caixas[] = {{lista->edtCPFCNPJ(), "1"}, {lista->edtAnoCalendario(), "2"}};
  for (const auto& [caixa, digito] : caixas) {
    SCOPED_TRACE(caixa->objectName().toStdString());
    for (bool paraTras : {false, true}) {
      Foca(caixa);
      Tab(paraTras);
      EXPECT_NE(Focado(), caixa) << (paraTras ? "Shift+Tab" : "Tab");
    }
    Foca(caixa);
    Digita(caixa, "a-" + digito);
    EXPECT_EQ(caixa->text(), digito);
    Tecla(caixa, Qt::Key_Backspace);
  }
  EXPECT_TRUE(bancos.dialogos.texts().isEmpty()) << bancos.dialogos.texts().join("|").toStdString();
  janela.reject();
}

// In each list the clerk chooses a declaration (by typing its number where
// the list searches, by the arrows and a tick in the delete list), then
// presses Tab four times and Enter: Tab leaves the list at once and never
// moves the chosen row, and Enter acts on the chosen declaration (opens it,
// or deletes it once confirmed).
TEST_F(ListaCatalogoTest, TabLeavesTheListAndEnterTakesTheChosenDeclaration) {
  JanelaTeste principal;
  principal.resize(800, 600);
  principal.Mostra();
  // Rows in the list's order: JOSE DA SILVA, MARIA SOUZA, then the company.
  const int maria = 1;
  // Tab four times from the list: the focus leaves it at the first, and the
  // row stays.
  auto tabs = [&](QTableWidget* g) {
    for (int i = 0; i < 4; ++i) {
      Tab();
      EXPECT_NE(Focado(), g) << "Tab " << i + 1;
      EXPECT_EQ(g->currentRow(), maria) << "Tab " << i + 1;
    }
    ASSERT_TRUE(Focado());
    Tecla(Focado(), Qt::Key_Return);
  };
  // A dialog a failed check left open is closed.
  struct Fecha {
    QDialog* d;
    ~Fecha() {
      if (d->isVisible()) d->reject();
    }
  };
  auto digitaMaria = [&](QTableWidget* g) {
    Foca(g);
    g->selectRow(0);
    Digita(g, "5299");
    ASSERT_TRUE(QTest::qWaitFor([&] { return g->currentRow() == maria; }, 10000)) << g->currentRow();
    ASSERT_EQ(g->item(maria, 0)->text(), "529.982.247-25");
  };
  {
    SCOPED_TRACE("start");
    QuandoAbrir<vesk::TFoInicial>([&](vesk::TFoInicial* d) {
      const Fecha fecha{d};
      QTableWidget* g = d->Lista()->Grade();
      digitaMaria(g);
      tabs(g);
    });
    EXPECT_TRUE(vesk::ExecutaInicial(vesk, catalogo, &principal));
    EXPECT_EQ(vesk.ObtemContribuinte().ObtemNi(), "52998224725");
    EXPECT_EQ(vesk.ObtemAnoCalendario(), "2008");
  }
  {
    SCOPED_TRACE("open");
    QuandoAbrir<vesk::TFoAbreDeclaracao>([&](vesk::TFoAbreDeclaracao* d) {
      const Fecha fecha{d};
      QTableWidget* g = d->Lista()->Grade();
      digitaMaria(g);
      tabs(g);
    });
    EXPECT_TRUE(vesk::ExecutaAbreDeclaracao(vesk, catalogo, u("Abrir declaração"), &principal));
    EXPECT_EQ(vesk.ObtemContribuinte().ObtemNi(), "52998224725");
    EXPECT_EQ(vesk.ObtemAnoCalendario(), "2008");
  }
  vesk.LiberaColecoes();
  vesk::TColecao::DesligaBancoDeclaracao();
  {
    SCOPED_TRACE("delete");
    principal.dialogos.clear();
    principal.dialogos.answer(platform::Result::Yes);  // the deletion's question
    QuandoAbrir<vesk::TFoExcluiDeclaracao>([&](vesk::TFoExcluiDeclaracao* d) {
      const Fecha fecha{d};
      QTableWidget* g = d->Lista()->Grade();
      Foca(g);
      g->setCurrentCell(0, 1);
      Tecla(g, Qt::Key_Down);
      ASSERT_EQ(g->currentRow(), maria);
      Clica(g->viewport(), g->visualItemRect(g->item(maria, 0)).center());
      ASSERT_EQ(d->Lista()->Selecionadas(), std::vector<int>{maria});
      tabs(g);
    });
    EXPECT_TRUE(vesk::ExecutaExcluiDeclaracao(catalogo, &principal));
    ASSERT_EQ(principal.dialogos.texts().size(), 1) << principal.dialogos.texts().join("|").toStdString();
    EXPECT_TRUE(principal.dialogos.texts()[0].contains("MARIA SOUZA")) << principal.dialogos.texts()[0].toStdString();
    vesk::TFoExcluiDeclaracao restantes(catalogo, nullptr);
    ASSERT_TRUE(restantes.Lista()->Abre());
    EXPECT_EQ(nomes(*restantes.Lista()), (QStringList{"JOSE DA SILVA", "JOAQUIM COMERCIO LTDA"}));
  }
}

// In the delete list the keys do what the mouse does: the row the arrows
// reach shows chosen, Space ticks it as a click on its box does, and a row
// ticked with the mouse and unticked with Space is not deleted: "OK" asks
// about the declarations that show ticked, and only those.
TEST_F(ListaCatalogoTest, SpaceTicksTheDeclarationToDeleteAsAClickDoes) {
  JanelaTeste principal;
  principal.resize(800, 600);
  principal.Mostra();
  // Rows in the list's order: JOSE DA SILVA, MARIA SOUZA, then the company.
  const int jose = 0, maria = 1;
  principal.dialogos.answer(platform::Result::No);  // the deletion's question
  QuandoAbrir<vesk::TFoExcluiDeclaracao>([&](vesk::TFoExcluiDeclaracao* d) {
    QTableWidget* g = d->Lista()->Grade();
    // Into the list by Tab from the last filter, on the row the list chose.
    Foca(d->Lista()->edtAnoCalendario());
    Tab(false);
    ASSERT_EQ(Focado(), g);
    ASSERT_EQ(g->currentRow(), jose);
    Tecla(g, Qt::Key_Down);
    ASSERT_EQ(g->currentRow(), maria);
    EXPECT_TRUE(g->selectionModel()->isSelected(g->model()->index(maria, 2)));
    EXPECT_FALSE(g->selectionModel()->isSelected(g->model()->index(jose, 2)));
    Tecla(g, Qt::Key_Space);
    EXPECT_EQ(d->Lista()->Selecionadas(), std::vector<int>{maria});
    EXPECT_EQ(g->item(maria, 0)->checkState(), Qt::Checked);
    Clica(g->viewport(), g->visualItemRect(g->item(jose, 0)).center());
    ASSERT_EQ(d->Lista()->Selecionadas(), (std::vector<int>{maria, jose}));
    Foca(g);
    Tecla(g, Qt::Key_End, Qt::ControlModifier);
    Tecla(g, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(g->currentRow(), jose);
    EXPECT_TRUE(g->selectionModel()->isSelected(g->model()->index(jose, 2)));
    Tecla(g, Qt::Key_Space);
    EXPECT_EQ(d->Lista()->Selecionadas(), std::vector<int>{maria});
    EXPECT_EQ(g->item(jose, 0)->checkState(), Qt::Unchecked);
    d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    if (d->isVisible()) d->reject();
  });
  EXPECT_FALSE(vesk::ExecutaExcluiDeclaracao(catalogo, &principal));
  ASSERT_EQ(principal.dialogos.texts().size(), 1) << principal.dialogos.texts().join("|").toStdString();
  const QString pergunta = principal.dialogos.texts()[0];
  EXPECT_TRUE(pergunta.contains("MARIA SOUZA")) << pergunta.toStdString();
  EXPECT_FALSE(pergunta.contains("JOSE DA SILVA")) << pergunta.toStdString();
}
