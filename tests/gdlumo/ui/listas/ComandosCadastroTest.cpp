// "&Nova...", "&Abrir..." and "&Excluir..." of the main window, end to end
// through their windows on a real data folder, with the later forms
// recorded.
#include "gdlumo/ui/declaracao/JanelasGravadas.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/declaracao/TfmNovaDecl.h"
#include "gdlumo/ui/listas/TfmConEstab.h"
#include "gdlumo/ui/listas/TfmExcluir.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace cadastro_teste;
using gdlumo::Comando;

namespace {

// Runs one establishment through its whole life in a single test: it is created, opened and
// deleted, and each stage starts from the data the previous one left. The command calls block
// while their window is open, so the clicks are queued beforehand with zero timers and run inside
// that window's event loop. Cadastro records the forms, messages and dialogs, which are checked
// once each command has returned.
TEST(ComandosCadastroTest, NewOpenAndDeleteThroughTheMainWindow) {
  Cadastro c;
  gdlumo::TfmGDLUMO principal;
  // Declared after its parent on the stack, so it is destroyed first and the main window does not
  // try to delete it.
  gdlumo::TfmConEstab lista(&principal);
  principal.ControlaBotoes();
  principal.show();
  principal.activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(principal.acao(Comando::Nova)->isEnabled());
  ASSERT_FALSE(principal.acao(Comando::Abrir)->isEnabled());
  const std::string cnpj = Cnpj(11222333);

  QTimer::singleShot(0, [&] {
    gdlumo::TfmNovaDecl* nova = JanelaAberta<gdlumo::TfmNovaDecl>();
    ASSERT_NE(nova, nullptr);
    nova->rbCnpj()->click();
    nova->deInscricao()->setFocus();
    nova->deInscricao()->setText(QString::fromStdString(cnpj));
    nova->dePrefixo()->setText("00");
    nova->deRazao()->setText("PADARIA BOA");
    nova->btOk()->click();
  });
  // Returns once the queued clicks have closed the window, so the recorded form can be read
  // straight away.
  EXPECT_TRUE(principal.ExecutaComando(Comando::Nova));
  ASSERT_EQ(c.janelas.estabelecimentos.size(), 1u);
  EXPECT_EQ(c.janelas.formulariosCriados, 1);
  EXPECT_EQ(c.janelas.estabelecimentos[0].chave, (gdlumo::TChaveEstabelecimento{"2009", cnpj, "00"}));
  EXPECT_FALSE(c.entrada.ta8Empresa.active());
  EXPECT_EQ(gdlumo::fmNovaDecl(), nullptr); // freed with its command
  // ControlaBotoes is not called again here: the command itself has to refresh what line-up of
  // actions is enabled.
  EXPECT_TRUE(principal.acao(Comando::Abrir)->isEnabled()); // the buttons follow

  QTimer::singleShot(0, [&] {
    // The rows arrive after the window is up, so a click made without this wait could find no row
    // to open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lista.Linhas().empty(); }));
    ASSERT_EQ(lista.Linhas().size(), 1u);
    EXPECT_FALSE(lista.ModoExclusao());
    lista.btExibir()->click();
    // Ends the list's loop; without it ExecutaComando would not return.
    lista.btRetornarAbrir()->click();
  });
  EXPECT_TRUE(principal.ExecutaComando(Comando::Abrir));
  EXPECT_EQ(c.janelas.estabelecimentos.size(), 2u);
  EXPECT_FALSE(c.janelas.estabelecimentos[1].novo);
  EXPECT_EQ(c.janelas.formulariosCriados, 2);
  EXPECT_FALSE(lista.isVisible());

  c.dialogos.answer(platform::Result::Ok);  // the pending data entry left by the form
  c.dialogos.answer(platform::Result::Yes); // delete it
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lista.Linhas().empty(); }));
    EXPECT_TRUE(lista.ModoExclusao());
    // Queued before the click below, because that click blocks in the deletion window and nothing
    // after it would run in time.
    QTimer::singleShot(0, [&] {
      gdlumo::TfmExcluir* exclusao = JanelaAberta<gdlumo::TfmExcluir>();
      ASSERT_NE(exclusao, nullptr);
      exclusao->btExcluir()->click();
    });
    lista.btExcluir()->click();
  });
  EXPECT_TRUE(principal.ExecutaComando(Comando::Excluir));
  EXPECT_EQ(c.mensagens.numeros, std::vector<std::string>{"0500"});
  EXPECT_EQ(Conta(c.banco(), "Bd8emp"), 0);
  EXPECT_FALSE(lista.ModoExclusao());
  EXPECT_FALSE(lista.isVisible()); // nothing left to list
  // The keys go to the main window again (its menu's Alt chords).
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &principal);
  EXPECT_FALSE(principal.acao(Comando::Abrir)->isEnabled());
  EXPECT_TRUE(gdlumo::ParametrosPrograma().SemDeclaracoes);
}

} // namespace
