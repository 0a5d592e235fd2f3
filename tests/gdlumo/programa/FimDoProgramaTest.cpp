// The program's end asked for from outside (SIGTERM, as the session's end
// sends it) while the responsible person's window holds what the clerk
// typed: it is stored through the window's own checks and the program ends;
// a value a check refuses keeps the program up with the check's box, which
// says the program was asked to close, and the window with what was typed,
// which the pending-forms record holds from before the box; once the clerk
// closes the window, the end goes on. The program runs in-process, its
// window typed into; the signal is a real one.
#include "ProgramaEmExecucao.h"
#include "gdlumo/ui/assistentes/Roteiro.h"
#include "gdlumo/ui/gravacao/GravacaoTeste.h"
#include "gdlumo/ui/gravacao/TfmDadosResp.h"
#include "gdlumo/ui/fim/FormulariosPendentes.h"
#include "gdlumo/ui/ProgramaGDLumo.h"
#include "gdlumo/ui/TfmGDLUMO.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <csignal>
#include <functional>
#include <optional>
#include <vector>

namespace {

using assistentes_teste::Roteiro;

class FimDoPrograma : public programa_teste::ProgramaEmExecucao {
protected:
  void TearDown() override {
    // An end asked for in this test's process is forgotten, and the event
    // loops it left run again.
    platform::forgetEndRequest();
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    ProgramaEmExecucao::TearDown();
  }

  static void Digita(gdlumo::TfmDadosResp* j, const char* nome, const QString& texto) {
    auto* caixa = j->findChild<QLineEdit*>(QString::fromLatin1(nome));
    ASSERT_NE(caixa, nullptr) << nome;
    gravacao_teste::Digita(caixa, texto);
  }

  // The responsible person's window, every field typed with values its
  // checks take but the e-mail given, which is typed last and not left;
  // then the session's end, and depois once it holds.
  void TerminaDigitandoResponsavel(const char* email, std::function<bool()> quando = {},
                                   std::function<void()> depois = {}) {
    Roteiro roteiro;
    roteiro.em<gdlumo::TfmDadosResp>("responsável", [email](gdlumo::TfmDadosResp* j) {
      j->Controles().dbrTipoInscr->Botao(0)->click();
      Digita(j, "mdInscricao", "98765432000198");
      Digita(j, "deNome", "Contabil Exata");
      Digita(j, "deLogradouro", "Av Paulista");
      Digita(j, "deNumero", "1000");
      Digita(j, "deBairro", "Bela Vista");
      Digita(j, "deCep", "20040010");
      Digita(j, "deCodMunicipio", "3304557");
      Digita(j, "deDDD", "21");
      Digita(j, "deTelefone", "30304040");
      Digita(j, "deNomeResp", "Maria da Silva");
      Digita(j, "deCpfResponsavel", "52998224725");
      Digita(j, "deDataNascResp", "01011970");
      Digita(j, "deEmail", QString::fromLatin1(email));
      ::raise(SIGTERM);
    });
    if (quando) roteiro.quando("depois do fim", quando, depois, true);
    QAction* acao = sistema.principal()->acao(gdlumo::Comando::DadosResponsavel);
    ASSERT_TRUE(acao->isEnabled());
    QTimer::singleShot(0, acao, &QAction::trigger);
    for (int i = 0; i < 3000 && !roteiro.concluido(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(roteiro.concluido());
  }

  std::string EmailGuardado() {
    platform::table::Table t(banco, "bd8resp");
    t.open();
    t.first();
    return t.eof() ? std::string() : t.value("TxEMailRespArquivo");
  }
};

TEST_F(FimDoPrograma, TheSessionsEndStoresTheResponsiblePersonTyped) {
  TerminaDigitandoResponsavel("fiscal@exata.com.br", [this] { return sistema.EncerramentoPedido(); }, [] {});
  EXPECT_TRUE(sistema.EncerramentoPedido()) << dialogos.texts().join("|").toStdString();
  EXPECT_EQ(EmailGuardado(), "fiscal@exata.com.br");
  EXPECT_FALSE(assistentes_teste::aberta<gdlumo::TfmDadosResp>());
}

TEST_F(FimDoPrograma, ARefusedValueKeepsTheProgramUpWithTheChecksBox) {
  const qsizetype caixas = dialogos.texts().size();
  bool visto = false;
  // Once the check's box was shown and answered: the program is up, the
  // window still shows what was typed, and the record holds it; the clerk
  // then closes the window, throwing it away.
  TerminaDigitandoResponsavel(
      "fiscal@@exata", [&] { return dialogos.texts().size() > caixas; },
      [&] {
        visto = true;
        EXPECT_FALSE(sistema.EncerramentoPedido());
        const QString caixa = dialogos.texts().back();
        EXPECT_TRUE(caixa.contains(QString::fromUtf8(
            "O programa foi solicitado a encerrar. Para gravar o que foi digitado em \"Informações do Responsável "
            "pela Declaração da Lumo\" e encerrar, ele aguarda que você corrija o que esta mensagem indica e "
            "confirme a janela. Até lá, o que foi digitado está guardado e será oferecido de volta no próximo "
            "início, se o programa for encerrado antes.")))
            << caixa.toStdString();
        gdlumo::TfmDadosResp* janela = assistentes_teste::aberta<gdlumo::TfmDadosResp>();
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(janela->findChild<QLineEdit*>(QStringLiteral("deEmail"))->text(), QStringLiteral("fiscal@@exata"));
        const std::vector<gdlumo::TFormularioPendente> guardados = gdlumo::LePendentes();
        ASSERT_EQ(guardados.size(), 1u);
        EXPECT_EQ(guardados[0].tipo, "Responsavel");
        EXPECT_EQ(guardados[0].caixas.at("deEmail"), "fiscal@@exata");
        dialogos.answer(platform::Result::Yes);  // "As informações não salvas serão perdidas. Deseja sair?"
        janela->close();
      });
  EXPECT_TRUE(visto);
  // The window gone, what it waited for is done: the end goes on, and the
  // record forgets what the clerk threw away.
  for (int i = 0; i < 100 && !sistema.EncerramentoPedido(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(sistema.EncerramentoPedido());
  EXPECT_NE(EmailGuardado(), "fiscal@@exata");
  EXPECT_TRUE(gdlumo::LePendentes().empty());
}

// What an end kept and did not store is offered back
// at the next start, once: "Sim" opens the window with what was typed, for
// the clerk to store; the record forgets it.
TEST_F(FimDoPrograma, WhatAnEndWithNoOneToAnswerKeptIsOfferedBackAtTheNextStart) {
  ASSERT_TRUE(gdlumo::GuardaPendentes({{"Responsavel", {}, {{"deEmail", "guardado@exata.com.br"}}}}));
  const qsizetype caixas = dialogos.texts().size();
  bool visto = false;
  Roteiro roteiro;
  roteiro.em<gdlumo::TfmDadosResp>("responsável", [&](gdlumo::TfmDadosResp* j) {
    visto = true;
    EXPECT_EQ(j->findChild<QLineEdit*>(QStringLiteral("deEmail"))->text(), QStringLiteral("guardado@exata.com.br"));
    dialogos.answer(platform::Result::Yes);  // "As informações não salvas serão perdidas. Deseja sair?"
    j->close();
  });
  dialogos.answer(platform::Result::Yes);
  gdlumo::OferecePendentes(sistema.principal());
  EXPECT_TRUE(visto);
  ASSERT_GT(dialogos.texts().size(), caixas);
  EXPECT_EQ(dialogos.texts()[caixas],
            QString::fromUtf8("Quando o programa foi encerrado, o que estava digitado nos dados do "
                              "responsável pela declaração não pôde ser gravado. Deseja abrir os dados do "
                              "responsável com o que foi digitado?"));
  EXPECT_TRUE(gdlumo::LePendentes().empty());
}

// The form offered back holds what was kept from the moment it opens: an
// end while it is open (the display gone again) finds the record without
// it, and keeps only what the form then holds; the next start offers that
// once, not the older text beside it.
TEST_F(FimDoPrograma, TheFormOfferedBackIsNoLongerInTheRecordWhileItIsOpen) {
  ASSERT_TRUE(gdlumo::GuardaPendentes({{"Responsavel", {}, {{"deEmail", "guardado@exata.com.br"}}}}));
  std::optional<std::size_t> noRegistro;
  Roteiro roteiro;
  roteiro.em<gdlumo::TfmDadosResp>("responsável", [&](gdlumo::TfmDadosResp* j) {
    noRegistro = gdlumo::LePendentes().size();
    dialogos.answer(platform::Result::Yes);  // "As informações não salvas serão perdidas. Deseja sair?"
    j->close();
  });
  dialogos.answer(platform::Result::Yes);
  gdlumo::OferecePendentes(sistema.principal());
  ASSERT_TRUE(noRegistro);
  EXPECT_EQ(*noRegistro, 0u);
}

} // namespace
