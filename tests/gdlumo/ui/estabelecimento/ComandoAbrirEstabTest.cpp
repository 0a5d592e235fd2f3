// "&Abrir..." of the main window end to end through its windows: the
// establishment list opens the establishment form the command made, the
// form saves and goes on to the links, and the list comes back.
#include "gdlumo/ui/estabelecimento/EstabTeste.h"

#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/estabelecimento/TFormulariosCadastro.h"
#include "gdlumo/ui/listas/TfmConEmpreg.h"
#include "gdlumo/ui/listas/TfmConEstab.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace estab_teste;

namespace {

TEST(ComandoAbrirEstabTest, ListFormLinksAndBack) {
  Cadastro c;
  GravaEstabelecimento(c.banco(), "2009", CnpjEstab(), "00", "PADARIA BOA", "1", Completo());
  gdlumo::TfmGDLUMO principal;
  gdlumo::TfmConEstab lista(&principal);
  gdlumo::TfmConEmpreg empregados(&principal);
  gdlumo::InstalaFormulariosCadastro(&principal);
  principal.ControlaBotoes();
  std::vector<gdlumo::TChaveVinculo> pedidos;
  bool listaDeVinculos = false;

  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lista.Linhas().empty(); }));
    QTimer::singleShot(0, [&] {
      gdlumo::TfmDadosEstab* form = JanelaAberta<gdlumo::TfmDadosEstab>();
      ASSERT_NE(form, nullptr);
      EXPECT_FALSE(lista.isVisible());
      auto* rua = form->findChild<QLineEdit*>("deLogradouro");
      rua->setFocus();
      rua->setText("AVENIDA CENTRAL");
      // After the first link the links go on in the employee list.
      QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return empregados.isVisible(); }));
        listaDeVinculos = true;
        EXPECT_EQ(gdlumo::ContextoEstabelecimento().inscricao, CnpjEstab());
        empregados.btRetornar()->click();
      });
      form->findChild<QPushButton*>("BtOk")->click();
    });
    lista.btExibir()->click();
    auto* formularios = dynamic_cast<gdlumo::TFormulariosCadastro*>(gdlumo::FormulariosCadastro());
    ASSERT_NE(formularios, nullptr);
    pedidos = formularios->VinculosPedidos();
    EXPECT_TRUE(lista.isVisible()); // back after the form
    lista.btRetornarAbrir()->click();
  });
  EXPECT_TRUE(principal.ExecutaComando(gdlumo::Comando::Abrir));
  EXPECT_EQ(gdlumo::FormulariosCadastro(), nullptr); // freed with the command
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].inscricao, CnpjEstab());
  EXPECT_TRUE(pedidos[0].pis.empty());
  EXPECT_TRUE(listaDeVinculos);
  Campos linha = Estabelecimento(c.banco(), "2009", CnpjEstab(), "00");
  EXPECT_EQ(linha["EdEstabelecimento"], "AVENIDA CENTRAL");
  EXPECT_EQ(linha["InOpcaoAberta"], "");
  EXPECT_TRUE(c.mensagens.numeros.empty());
  gdlumo::InstalaFormulariosCadastro(nullptr);
}

} // namespace
