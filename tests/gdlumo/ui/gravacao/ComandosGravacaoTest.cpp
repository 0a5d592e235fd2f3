// End to end through the main window: the responsible person's data typed
// into its window (the row made, as none was stored), then the recording
// wizard to a removable drive, the summary saved as PDF and the way on to
// the transmission.
#include "GravacaoTeste.h"

#include "gdlumo/file/DeclaracaoTeste.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/assistentes/Roteiro.h"
#include "gdlumo/ui/gravacao/TfmDadosResp.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl00.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl01.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl02.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl03.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl04.h"
#include "platform/files/Drives.h"
#include "platform/report/ReportTestSupport.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace gravacao_teste;
using namespace assistentes_teste;
using namespace gdlumo;
namespace fs = std::filesystem;

namespace {

// Runs the two commands on one set of tables, so the row that the data window stores is the one
// the wizard reads back. Drive A: is a temporary folder entered in the drive table.
class ComandosGravacaoTest : public ::testing::Test, public Programa {
protected:
  ComandosGravacaoTest() {
    platform::DriveTable::instance().setDrive('A', {disquete.path(), platform::DriveType::Removable, 0});
  }
  // The drive table is one shared instance, so the entry must go with the fixture or later tests
  // would still see drive A:. The reset runs before the members are destroyed, while the folder
  // still exists.
  ~ComandosGravacaoTest() override { platform::DriveTable::instance().reset(); }

  testsupport::TempDir disquete;
  testsupport::TempDir saida;
};

TEST_F(ComandosGravacaoTest, ResponsibleDataThenRecordingToADiskette) {
  insere("Bd8emp", {gdlumo_test::limpa::estabelecimento()});
  insere("Bd8vinc", {gdlumo_test::limpa::vinculo(cadastro_teste::Pis(1200000000), "MARIA SOUZA")});
  ASSERT_TRUE(linhas("bd8resp").empty());
  TfmGDLUMO principal;
  int transmissoes = 0;
  // A counter takes the place of the transmission, so the hand-over at the end can be counted
  // without sending anything.
  principal.DefineExecucao(Comando::Transmitir, [&] { ++transmissoes; });
  principal.show();
  principal.activateWindow();
  QApplication::processEvents();
  principal.ControlaBotoes();

  // The steps are laid down before the command is started: ExecutaComando returns only after the
  // windows have been worked through, and concluido() is checked straight after it.
  Roteiro dados;
  dados.em<TfmDadosResp>("responsible", [](TfmDadosResp* j) {
    const TControlesResp& c = j->Controles();
    // The third button is the CPF kind: it is stored as "4", and the wizard's data page shows it
    // as "CPF".
    QTest::mouseClick(c.dbrTipoInscr->Botao(2), Qt::LeftButton, {}, QPoint(4, 4));
    const std::vector<std::pair<QLineEdit*, QString>> campos{
        {c.mdInscricao, "52998224725"},     {c.deNome, "Joana da Costa"},    {c.deLogradouro, "Rua Um"},
        {c.deNumero, "12"},                 {c.deComplemento, "Casa 2"},     {c.deBairro, "Centro"},
        {c.deCep, "20040010"},              {c.deCodMunicipio, "3304557"},   {c.deDDD, "21"},
        {c.deTelefone, "22334455"},         {c.deEmail, "joana@costa.br"},   {c.deNomeResp, "Joana da Costa"},
        {c.deDataNascResp, "02021980"}};
    for (const auto& [caixa, texto] : campos) gravacao_teste::Digita(caixa, texto);
    // click() alone does not move the keyboard focus, so the last box typed into is left
    // explicitly first.
    Foca(j->bbOk());
    // The CPF of the registration is also the person's.
    EXPECT_EQ(c.deCpfResponsavel->text(), "529.982.247-25");
    j->bbOk()->click();
  });
  ASSERT_TRUE(principal.ExecutaComando(Comando::DadosResponsavel));
  ASSERT_TRUE(dados.concluido());
  const auto resp = linhas("bd8resp");
  ASSERT_EQ(resp.size(), 1u);
  EXPECT_EQ(resp[0].at("InInscrResponsavel"), "4");
  // The eleven CPF digits are filled with zeros on the left to fourteen; the street number "12"
  // likewise becomes "000012" in six places.
  EXPECT_EQ(resp[0].at("CoCgcCeiResponsavel"), "00052998224725");
  EXPECT_EQ(resp[0].at("CoCpfResponsavel"), "52998224725");
  EXPECT_EQ(resp[0].at("NuLogradouroRespArquivo"), "000012");
  // Only the code 3304557 was typed; the name is derived from it.
  EXPECT_EQ(resp[0].at("NoMunicipioRespArquivo"), "RIO DE JANEIRO");

  const QString pdf = QString::fromStdString((saida.path() / "resumo.pdf").string());
  Roteiro r;
  r.em<TfmGravaDecl00>("intro", [](TfmGravaDecl00* p) { p->bbAvancar()->click(); });
  r.em<TfmGravaDecl02>("choice", [](TfmGravaDecl02* p) {
    // Down brings the keyboard to the first row and Return ticks it, so this choice is made
    // without the mouse.
    QTest::keyClick(p->clEmpresas(), Qt::Key_Down);
    QTest::keyClick(p->clEmpresas(), Qt::Key_Return);
    EXPECT_EQ(p->clEmpresas()->item(0)->checkState(), Qt::Checked);
    p->bbAvancar()->click();
  });
  r.em<TfmGravaDecl01>("data", [](TfmGravaDecl01* p) {
    // The stored 00052998224725 comes back without its filling zeros and with the CPF punctuation.
    EXPECT_EQ(p->Controles().mdInscricao->text(), "529.982.247-25");
    EXPECT_EQ(p->Controles().edTipodeInscricao->text(), "CPF");
    p->bbAvancar()->click();
  });
  r.em<TfmGravaDecl03>("ready", [](TfmGravaDecl03* p) {
    ASSERT_TRUE(p->paPronto()->isVisible());
    // Day first, 10 February 2010: for base year 2009 only dates in 2010 are accepted.
    p->CamposPronto().data->insert("10022010");
    p->CamposPronto().drive->setCurrentIndex(p->CamposPronto().drive->findText("Drive A:"));
    p->bbAvancar()->click();
  });
  r.em<TfmGravaDecl04>("done", [&, pdf](TfmGravaDecl04* p) {
    // The file name must be queued before the click, because saving asks for it at once.
    dialogos.answerFile(pdf);
    p->bbSalvar()->click();
    p->bbTransmitir()->click();
  });
  ASSERT_TRUE(principal.ExecutaComando(Comando::GravarDeclaracao));
  ASSERT_TRUE(r.concluido());
  // The main window, active again, hands over to the transmission.
  principal.activateWindow();
  // The hand-over comes through the event loop, so a few rounds are allowed; the limit of five
  // makes a missing hand-over fail the count below instead of hanging.
  for (int i = 0; i < 5 && transmissoes == 0; ++i) QApplication::processEvents();
  EXPECT_EQ(transmissoes, 1);
  EXPECT_FALSE(principal.edTrans()->isVisible());

  const auto regs = teste::registros(disquete.path() / "Lumo2009_123456780001950001G.dec");
  // Header, establishment, its one link and trailer.
  ASSERT_EQ(regs.size(), 4u);
  EXPECT_EQ(teste::colunas(regs[0], 1, 22).substr(0, 6), "000001"); // sequence of the header
  // The pages are joined so the texts are found on whichever page they fall; the name typed as
  // "Joana da Costa" is expected in capitals.
  const QString resumo = reporttest::pdfPages(pdf).join('\n');
  EXPECT_TRUE(resumo.contains("12.345.678/0001-95")) << resumo.toStdString();
  EXPECT_TRUE(resumo.contains("JOANA DA COSTA")) << resumo.toStdString();
}

} // namespace
