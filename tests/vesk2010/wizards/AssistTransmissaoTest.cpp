// The transmission wizard offscreen: its pages and buttons, the way through
// the certificate warning, Concluir passing on to the finder and stopping
// there, the selection that enables going on, the sending and the offer to
// print the receipts at the end; the list of files within the wizard.
#include "PesquisaTeste.h"
#include "PondavixTeste.h"

#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/ui/Janelas.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/ui/support/ModalTeste.h"
#include "vesk2010/wizards/AssistTransmissao.h"
#include "vesk2010/wizards/FPesquisaDeclaracoes.h"
#include "vesk2010/wizards/FResultTrans.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace testsupport;
using vesk::TFoAssistTransmissao;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

class Assistente : public ComPondavix {
protected:
  void SetUp() override {
    ComPondavix::SetUp();
    vesk::TransmiteComCertificado = false;
    vesk::TipoImpressao = 0;
  }
  void TearDown() override {
    vesk::TransmiteComCertificado = false;
    vesk::TipoImpressao = 0;
    ComPondavix::TearDown();
  }
  // Enabled state of Voltar, Avançar, Concluir, Cancelar.
  static std::vector<bool> Botoes(const TFoAssistTransmissao& a) {
    return {a.BtnRetornar()->isEnabled(), a.BtnAvancar()->isEnabled(), a.BtnOK()->isEnabled(),
            a.CancelBtn()->isEnabled()};
  }
  static void SelecionaLinha(TFoAssistTransmissao& a, int linha) {
    QTableWidget* g = a.FrPesquisaDeclaracoes()->DbgGeradas();
    Clica(g->viewport(), g->visualRect(g->model()->index(linha, 6)).center());
  }

  platform::ScriptedDialogs dialogos;
};

using B = std::vector<bool>;

} // namespace

TEST_F(Assistente, PagesButtonsAndTheWayThroughTheCertificateWarning) {
  const std::string caminho = CriaEntrega("10000000000011", "10.000.000/0000-11");
  TFoAssistTransmissao a(nullptr);
  EXPECT_EQ(a.objectName(), QStringLiteral("FoAssistTransmissao"));
  EXPECT_EQ(a.PaginaAtual, 1);
  EXPECT_EQ(a.windowTitle(), u("Transmissão de declaração"));
  EXPECT_EQ(Botoes(a), (B{false, true, true, true}));
  EXPECT_EQ(a.BtnOK()->text(), u("C&oncluir"));
  for (QWidget* b : {static_cast<QWidget*>(a.BtnRetornar()), static_cast<QWidget*>(a.BtnAvancar()),
                     static_cast<QWidget*>(a.BtnOK()), static_cast<QWidget*>(a.CancelBtn())})
    EXPECT_EQ(vesk::ObtemContextoAjuda(b), 16000);
  MostraAtiva(&a);

  // Ticked: Avançar shows the warning first, then the finder.
  a.CheckCertDigi()->setChecked(true);
  Clica(a.BtnAvancar());
  EXPECT_EQ(a.PaginaAtual, 4);
  EXPECT_TRUE(vesk::TransmiteComCertificado);
  EXPECT_EQ(Botoes(a), (B{true, true, true, true}));
  Clica(a.BtnRetornar());
  EXPECT_EQ(a.PaginaAtual, 1);
  a.CheckCertDigi()->setChecked(false);
  Clica(a.BtnAvancar());
  EXPECT_FALSE(vesk::TransmiteComCertificado);
  EXPECT_EQ(a.PaginaAtual, 2);
  EXPECT_EQ(a.FrPesquisaDeclaracoes()->Modo(), 0);
  EXPECT_TRUE(a.FrPesquisaDeclaracoes()->DbgGeradas()->isColumnHidden(vesk::TFrPesquisaDeclaracoes::ColRecibo));
  ASSERT_EQ(a.FrPesquisaDeclaracoes()->DbgGeradas()->rowCount(), 1);
  // Nothing selected yet: only Voltar and Cancelar.
  EXPECT_EQ(Botoes(a), (B{true, false, false, true}));
  SelecionaLinha(a, 0);
  EXPECT_EQ(Botoes(a), (B{true, true, true, true}));
  SelecionaLinha(a, 0);
  EXPECT_EQ(Botoes(a), (B{true, false, false, true}));
  SelecionaLinha(a, 0);
  Clica(a.BtnAvancar());
  EXPECT_EQ(a.PaginaAtual, 3);
  // After the sending the wizard can only be closed.
  EXPECT_EQ(Botoes(a), (B{false, false, true, false}));
  EXPECT_EQ(a.BtnOK()->text(), u("&Fechar"));
  EXPECT_EQ(a.FrResultTrans()->ObtemLista(), std::vector<std::string>{"20" + caminho});
  EXPECT_EQ(Chamadas(), std::vector<std::string>{"1;0;" + caminho});
  Clica(a.BtnOK());
  EXPECT_FALSE(a.isVisible());
  EXPECT_EQ(a.result(), QDialog::Accepted);
}

TEST_F(Assistente, ConcluirWithTheCertificateGoesToTheFinderAndStopsThere) {
  const std::string um = CriaEntrega("10000000000011", "10.000.000/0000-11");
  const std::string dois = CriaEntrega("10000000000022", "10.000.000/0000-22");
  TFoAssistTransmissao a(nullptr);
  MostraAtiva(&a);
  a.CheckCertDigi()->setChecked(true);
  Clica(a.BtnOK());
  EXPECT_EQ(a.PaginaAtual, 2);  // past the warning, stopped by the empty selection
  EXPECT_TRUE(vesk::TransmiteComCertificado);
  EXPECT_TRUE(Chamadas().empty());
  SelecionaLinha(a, 1);
  SelecionaLinha(a, 0);
  Clica(a.BtnOK());
  EXPECT_EQ(a.PaginaAtual, 3);
  EXPECT_TRUE(a.isVisible());
  // Sent in the order they were selected, signed.
  EXPECT_EQ(Chamadas(), (std::vector<std::string>{"1;1;" + dois, "2;1;" + um}));
}

TEST_F(Assistente, NothingToSendSaysSoInRed) {
  TFoAssistTransmissao a(nullptr);
  MostraAtiva(&a);
  Clica(a.BtnAvancar());
  EXPECT_EQ(a.PaginaAtual, 2);
  EXPECT_EQ(a.FrPesquisaDeclaracoes()->LbMens()->text(),
            u("Não foram encontradas declarações gravadas para entrega à OZT e ainda não transmitidas nas suas "
              "unidades."));
  EXPECT_EQ(Botoes(a), (B{true, false, false, true}));
  Clica(a.CancelBtn());
  EXPECT_EQ(a.result(), QDialog::Rejected);
}

TEST_F(Assistente, TheEndOffersToPrintTheReceiptsOfWhatWasTransmitted) {
  const std::string caminho = CriaEntrega("10000000000011", "10.000.000/0000-11");
  struct Caso {
    const char* caso;
    const char* resultado;
    bool ligado;  // the print command exists
    int resposta;
    bool pergunta, imprime;
  } casos[] = {{"sent, Yes", "0", true, platform::Result::Yes, true, true},
               {"sent, No", "2", true, platform::Result::No, true, false},
               {"refused", "1", true, platform::Result::Yes, false, false},
               {"no print command yet", "0", false, platform::Result::Yes, false, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    fs::remove(platform::toLocalPath(caminho.substr(0, caminho.size() - 3) + "REC"));
    Controle("Envio", "Resultado", c.resultado);
    dialogos.clear();
    dialogos.setDefaultAnswer(c.resposta);
    int impressoes = 0, tipo = 0;
    QuandoAbrir<vesk::TFormAssist>([&](vesk::TFormAssist* w) {
      auto* a = static_cast<TFoAssistTransmissao*>(w);
      // A second call while it is open answers at once.
      EXPECT_EQ(vesk::ExecutaAssistTransmissao(nullptr, {}), -1);
      a->BtnAvancarClick();
      SelecionaLinha(*a, 0);
      a->BtnAvancarClick();
      a->BtnOKClick();
    });
    const auto imprime = [&] {
      ++impressoes;
      tipo = vesk::TipoImpressao;
    };
    EXPECT_EQ(vesk::ExecutaAssistTransmissao(nullptr, c.ligado ? std::function<void()>(imprime) : nullptr),
              QDialog::Accepted);
    const QStringList textos = dialogos.texts();
    EXPECT_EQ(textos.contains(u("Uma ou mais declarações foram transmitidas com sucesso, deseja imprimir recibo(s) "
                                "de entrega?")),
              c.pergunta);
    EXPECT_EQ(impressoes, c.imprime ? 1 : 0);
    EXPECT_EQ(tipo, c.imprime ? 2 : 0);
    EXPECT_EQ(fs::current_path(), platform::programFolder());
  }
}

// The files found, with the tick beside the file's and the declarant's
// names, within the wizard on this screen, narrower than any a clerk has:
// the list scrolls sideways rather than cut a file's name.
TEST_F(Assistente, TheListOfFilesReadsWithinTheWizard) {
  CriaEntrega("10000000000011", "10.000.000/0000-11");
  CriaEntrega("11144477735", "111.444.777-35");
  TFoAssistTransmissao a(nullptr);
  MostraAtiva(&a);
  Clica(a.BtnAvancar());
  ASSERT_EQ(a.PaginaAtual, 2);
  QTableWidget* g = a.FrPesquisaDeclaracoes()->DbgGeradas();
  ASSERT_EQ(g->rowCount(), 2);
  EXPECT_TRUE(g->isColumnHidden(vesk::TFrPesquisaDeclaracoes::ColRecibo));
  ListaLegivel(&a, g, false);
}
