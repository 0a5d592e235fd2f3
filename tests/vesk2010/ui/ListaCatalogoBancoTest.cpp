// The catalogue list of the start and open dialogs over a real control
// database, typed into key by key as a user types: each filter keeps the
// focus and every character typed into it, and a filter that matches nothing
// brings the previous list back with the message naming that filter. The
// list's columns of fixed values show them whole.
#include "support/CatalogoTeste.h"
#include "support/JanelaTeste.h"

#include "vesk2010/db/BancosVesk.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/FAbreDeclaracao.h"
#include "vesk2010/ui/FExcluiDeclaracao.h"
#include "vesk2010/ui/FInicial.h"
#include "vesk2010/ui/ListaCatalogo.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
