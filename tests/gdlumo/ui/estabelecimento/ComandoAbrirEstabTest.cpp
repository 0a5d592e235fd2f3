// "&Abrir..." of the main window end to end through its windows: the
// establishment list opens the establishment form the command made, the
// form saves and goes on to its first link in the employee form; that link
// dropped, the establishment list comes back.
#include "gdlumo/ui/estabelecimento/EstabTeste.h"

#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"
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
  gdlumo::TChaveVinculo pedido;
  bool formularioVinculo = false;

  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lista.Linhas().empty(); }));
    QTimer::singleShot(0, [&] {
      gdlumo::TfmDadosEstab* form = JanelaAberta<gdlumo::TfmDadosEstab>();
      ASSERT_NE(form, nullptr);
      EXPECT_FALSE(lista.isVisible());
      auto* rua = form->findChild<QLineEdit*>("deLogradouro");
      rua->setFocus();
      rua->setText("AVENIDA CENTRAL");
      // Without links the employee form comes for a first one; cancelled,
      // the establishment stays without links and its list comes back.
      QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return JanelaAberta<gdlumo::TfmDadosEmpreg>() != nullptr; }));
        formularioVinculo = true;
        pedido = gdlumo::ChaveVinculo();
        EXPECT_EQ(gdlumo::ContextoEstabelecimento().inscricao, CnpjEstab());
        JanelaAberta<gdlumo::TfmDadosEmpreg>()->findChild<QPushButton*>("BtCancelar")->click();
      });
      form->findChild<QPushButton*>("BtOk")->click();
    });
    lista.btExibir()->click();
    EXPECT_FALSE(empregados.isVisible());
    EXPECT_TRUE(lista.isVisible()); // back after the form
    lista.btRetornarAbrir()->click();
  });
  EXPECT_TRUE(principal.ExecutaComando(gdlumo::Comando::Abrir));
  EXPECT_EQ(gdlumo::FormulariosCadastro(), nullptr); // freed with the command
  EXPECT_TRUE(formularioVinculo);
  EXPECT_EQ(pedido.inscricao, CnpjEstab());
  EXPECT_TRUE(pedido.pis.empty());
  EXPECT_EQ(Conta(c.banco(), "Bd8vinc"), 0);
  Campos linha = Estabelecimento(c.banco(), "2009", CnpjEstab(), "00");
  EXPECT_EQ(linha["EdEstabelecimento"], "AVENIDA CENTRAL");
  EXPECT_EQ(linha["InOpcaoAberta"], "");
  EXPECT_TRUE(c.mensagens.numeros.empty());
  gdlumo::InstalaFormulariosCadastro(nullptr);
}

} // namespace
