// The transmission step on its own: the program started in-process over a
// program folder with the shipped tables and a clean declaration stored in
// them (one establishment, two links, the responsible), the file recorded
// to drive C: through the recording wizard, then sent through the
// transmission program and its protocol printed, all through windows.
#include "PassoTransmissao.h"
#include "ProgramaEmExecucao.h"

#include "gdlumo/data/analise/DeclaracaoLimpa.h"
#include "gdlumo/data/cadastro/CadastroTeste.h"
#include "gdlumo/ui/ProgramaGDLumo.h"
#include "gdlumo/ui/assistentes/Roteiro.h"
#include "gdlumo/ui/backup/CopiaTeste.h"
#include "gdlumo/ui/gravacao/GravacaoTeste.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl00.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl01.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl02.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl03.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl04.h"
#include "gdlumo/ui/transmissao/ReciboTransmissao.h"
#include "gdlumo/ui/ugMultInst.h"
#include "platform/processes/SingleInstance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <optional>

namespace {

namespace fs = std::filesystem;
using assistentes_teste::Roteiro;
using passo_transmissao::Contem;

// Fixture for one full pass: Preenche supplies the rows, Grava turns them into a recorded file,
// and the test sends that file and checks the outcome against the same rows.
class ProgramaTransmissaoTest : public programa_teste::ProgramaEmExecucao {
protected:
  // The expectations in the test depend on these rows: one establishment and two links come back
  // as "1" and "2" after sending, so a row added here changes those counts.
  void Preenche() override {
    insere("Bd8emp", {gdlumo_test::limpa::estabelecimento()});
    insere("Bd8vinc", {gdlumo_test::limpa::vinculo(cadastro_teste::Pis(1200000001), "JOSE DOS SANTOS"),
                       gdlumo_test::limpa::vinculo(cadastro_teste::Pis(1200000002), "MARIA DA CONCEICAO")});
    auto resp = gdlumo_test::limpa::responsavel();
    resp["InDicas"] = "True";
    insere("bd8resp", {resp});
  }

  // The recording wizard, every establishment, to drive C:; answers the
  // file in the program's delivery folder.
  fs::path Grava() {
    // Each step is tied to a window class and is registered before the menu action opens the
    // wizard. The windows follow the order of the steps, not of their class numbers:
    // TfmGravaDecl02 comes before TfmGravaDecl01.
    Roteiro gravacao;
    gravacao.em<gdlumo::TfmGravaDecl00>("intro", [](gdlumo::TfmGravaDecl00* p) { p->bbAvancar()->click(); });
    gravacao.em<gdlumo::TfmGravaDecl02>("escolha", [](gdlumo::TfmGravaDecl02* p) {
      p->ckTodas()->click();
      p->bbAvancar()->click();
    });
    gravacao.em<gdlumo::TfmGravaDecl01>("responsável", [](gdlumo::TfmGravaDecl01* p) { p->bbAvancar()->click(); });
    gravacao.em<gdlumo::TfmGravaDecl03>("pronto", [](gdlumo::TfmGravaDecl03* p) {
      EXPECT_TRUE(p->paPronto()->isVisible());
      gravacao_teste::Digita(p->CamposPronto().data, "05032010");
      QComboBox* drive = p->CamposPronto().drive;
      // findText gives -1 when no entry has exactly this text, which would leave the combo with no
      // selection instead of failing here.
      drive->setCurrentIndex(drive->findText("Drive C:"));
      p->bbAvancar()->click();
    });
    gravacao.em<gdlumo::TfmGravaDecl04>("fim", [](gdlumo::TfmGravaDecl04* p) { p->bbFechar()->click(); });
    sistema.principal()->acao(gdlumo::Comando::GravarDeclaracao)->trigger();
    // Lets the event loop run the steps, ending early once all are done; the limit of 100 passes
    // keeps a stuck wizard from hanging the test.
    for (int i = 0; i < 100 && !gravacao.concluido(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // An ASSERT cannot be used in a function that returns a value, so a failed wizard still
    // reaches the return; the caller's check that the file exists stops the test.
    EXPECT_TRUE(gravacao.concluido()) << gravacao.feitos();
    return programa.pasta() / "Transmite" / "Lumo2009_123456780001950001G.dec";
  }

};

TEST_F(ProgramaTransmissaoTest, RecordedFileSentConsultedAndItsProtocolPrinted) {
  const fs::path gravado = Grava();
  ASSERT_TRUE(fs::exists(gravado)) << dialogos.texts().join(" | ").toStdString();
  // Taken after the recording and compared again at the end, so only a change made while sending
  // would show.
  const auto declaracao = Declaracao();

  const auto t = passo_transmissao::TransmiteDeclaracao(*sistema.principal(), programa.pasta(), gravado, dialogos);
  EXPECT_TRUE(t.caixas.isEmpty()) << t.caixas.join(" | ").toStdString();
  EXPECT_EQ(t.inscricao, "12.345.678/0001-95");
  EXPECT_EQ(t.prefixo, "00");
  EXPECT_EQ(t.estabelecimentos, "1");
  EXPECT_EQ(t.vinculos, "2");
  // Fatal, so that a receipt of another length never reaches the check and the slicing below.
  ASSERT_EQ(t.recibo.size(), 100u);
  EXPECT_EQ(gdlumo::VerificaCRC(t.recibo), gdlumo::ConferenciaRecibo::Valido);
  // The number is "590" and the receipt's first nine characters: a receipt starting 123456789
  // gives 590123456789.
  EXPECT_EQ(t.numero, "590" + t.recibo.substr(0, 9));
  EXPECT_TRUE(Contem(t.protocolo, "Inscrição do estabelecimento: 12.345.678/0001-95"));
  EXPECT_TRUE(Contem(t.protocolo, ("Número do recibo: " + t.numero).c_str()));
  EXPECT_TRUE(Contem(t.protocolo, "Ano-base: 2009")) << t.protocolo.join('\n').toStdString();

  EXPECT_EQ(t.responsavel, "98.765.432/0001-98");
  // The rows are joined by line breaks, so an extra establishment would fail this too; the empty
  // fourth field keeps its place between the bars.
  EXPECT_EQ(t.estabelecimentosConsultados.join('\n').toStdString(),
            "12.345.678/0001-95 | 00 | PADARIA SAO JOAO LTDA |  | 000002");
  EXPECT_FALSE(t.janela.isNull());
  EXPECT_FALSE(t.visualizacao.isNull());
  EXPECT_EQ(Declaracao(), declaracao);
}

} // namespace
