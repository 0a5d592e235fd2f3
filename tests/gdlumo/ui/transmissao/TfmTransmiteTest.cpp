// The transmission window offscreen with the tests' transmission program
// and receipt library: the listing of
// a folder (pictures, columns, refused files), a transmission through the
// program (the hand-off bytes, how it was started, the receipt, the row
// turned "Transmitida"), the printed protocol read back from its PDF, every
// refusal and missing piece with its message, drive A:, print mode, the
// consultation's structure check, and the main window's command end to end.
#include "TransmissaoTeste.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/ui/EstiloPrograma.h"
#include "gdlumo/ui/MarcaFoco.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/analise/TfmAnalis00.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/ui/transmissao/ListagemTransmissao.h"
#include "gdlumo/ui/transmissao/TfmTransmite.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportTestSupport.h"
#include "support/CliqueDoSistema.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace gdlumo;
using namespace transmissao_teste;
using platform::report::PreviewWindow;

namespace {

// Begins with the quotation mark that closes the file name, so a whole message is the opening
// words, the name and this text.
const QString kEstrutura = QString::fromUtf8("\" possui erro de estrutura.\rDelete o arquivo e gere novamente.");

// Each test gets a fresh window over its own folders. The usual path is to put files down, list
// them with lista_C, select one by name, click a button, and then read the scripted message boxes
// and the files left on disk.
class JanelaTransmissao : public TransmissaoTeste {
protected:
  JanelaTransmissao() {
    // A message box that a test did not foresee is answered with OK instead of waiting for a user.
    dialogos.setDefaultAnswer(platform::Result::Ok);
    janela.show();
  }

  QTreeWidget* lista() { return janela.EasyListview1(); }
  // Clears the messages first, so textos() afterwards holds those of this listing alone.
  void lista_C() {
    dialogos.clear();
    janela.BitBtnC()->click();
  }
  // Selects the row of the file.
  void seleciona(const std::string& nome) {
    // The rows of the list and ArquivosListados() share one index, so the path at position i
    // belongs to row i.
    for (int i = 0; i < lista()->topLevelItemCount(); ++i)
      if (janela.ArquivosListados()[static_cast<size_t>(i)].filename() == nome) {
        lista()->setCurrentItem(lista()->topLevelItem(i));
        return;
      }
    // Records a failure without ending the test, which goes on with whatever row was current
    // before.
    ADD_FAILURE() << nome << " is not listed";
  }
  // The picture's number is kept as user data in the first column, so it can be compared without
  // looking at pixels.
  int figura(int linha) { return lista()->topLevelItem(linha)->data(0, Qt::UserRole).toInt(); }
  QStringList textos() { return dialogos.texts(); }

  // Prints the selected row's protocol; the preview, when one opens, saves
  // its pages as a PDF whose lines are answered.
  QStringList imprime() {
    const fs::path pdf = programa.pasta() / "protocolo.pdf";
    // A PDF left by an earlier call would otherwise be read as the result of this one.
    fs::remove(pdf);
    bool salvou = false;
    QTimer espera;
    // The timer works the preview while the click on the print button is still running, since it
    // is stopped as soon as the click returns. Until a preview exists and has generated all its
    // pages, a tick does nothing.
    QObject::connect(&espera, &QTimer::timeout, [&] {
      PreviewWindow* w = PreviewWindow::current();
      if (!w || !w->generationEnded()) return;
      if (!salvou) {
        // Keeps later ticks from saving again. The file name is queued before save() is called, so
        // the answer is ready when it is asked for.
        salvou = true;
        dialogos.answerFile(QString::fromStdString(pdf.string()));
        w->save();
      }
      w->closeButton();
    });
    espera.start(20);
    // From here on the messages are those of printing, which the callers read after this method
    // returns.
    dialogos.clear();
    janela.btnImprime()->click();
    espera.stop();
    // Blanks are collapsed and empty lines dropped, so the tests do not depend on the spacing of
    // the PDF. An empty answer means that no PDF was saved.
    QStringList linhas;
    if (fs::exists(pdf))
      for (const QString& p : reporttest::pdfPages(QString::fromStdString(pdf.string())))
        for (const QString& l : p.split('\n'))
          if (!l.simplified().isEmpty()) linhas << l.simplified();
    return linhas;
  }

  // Declared before the window, so both exist when it is built and are destroyed after it.
  TdmGDLumo codigos{programa.dados()};
  TdmRaveRelatorios relatorios{programa.dados()};
  TfmTransmite janela;
};

TEST_F(JanelaTransmissao, ListsTheFolderWithItsPicturesAndRefusals) {
  EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("Transmissão via Internet"));
  EXPECT_EQ(lista()->columnCount(), 9);
  EXPECT_EQ(lista()->headerItem()->text(2), QString::fromUtf8("CNPJ/CEI do 1º Estabelecimento"));
  EXPECT_GE(lista()->columnWidth(1), 100);
  // The folder has not been listed yet, so there is nothing to send or consult.
  EXPECT_FALSE(janela.btnTransmite()->isEnabled());
  EXPECT_FALSE(janela.btnConsulta()->isEnabled());

  poe(kNomeInteiro, arquivoInteiro());
  poe("Lumo2009_123456780001950002G.dec", arquivoInteiro());
  // Nine digits are far less than a whole receipt, yet enough for the list, which shows them as
  // 390333333333. The full check is made when the protocol is printed.
  testsupport::writeFile(transmite() / "Lumo2009_123456780001950002G.rec", std::string(9, '3') + "\r\n");
  poe("Lumo2009_123456780001950003P.dec", arquivoParticao());
  poe("Lumo2009_123456780001950004G.dec", arquivoAdulterado());
  poe("Lumo2009_123456780001950005G.dec", std::string(700, '#'));
  poe("Lumo2009_teste.dec", arquivoInteiro());
  lista_C();
  // One error box for each refused file, in name order. Neither file gets a row.
  EXPECT_EQ(textos(), (QStringList{u"O arquivo \"Lumo2009_123456780001950004G.dec"_qs + kEstrutura,
                                   u"O arquivo \"Lumo2009_123456780001950005G.dec"_qs + kEstrutura}));
  ASSERT_EQ(dialogos.shown().size(), 2u);
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Error);
  ASSERT_EQ(lista()->topLevelItemCount(), 4);
  QTreeWidgetItem* inteiro = lista()->topLevelItem(0);
  EXPECT_EQ(inteiro->text(1), "");
  EXPECT_EQ(inteiro->text(2), "12.345.678/0001-95");
  EXPECT_EQ(inteiro->text(3), "00");
  EXPECT_EQ(inteiro->text(4), "01");
  EXPECT_EQ(inteiro->text(5), "1");
  EXPECT_EQ(inteiro->text(6), "2");
  // The table's single-byte text must arrive as proper Unicode. It is trimmed because the field
  // may carry padding.
  EXPECT_EQ(inteiro->text(8).trimmed(), QString::fromUtf8("PADARIA SãO JOãO LTDA"));
  EXPECT_EQ(figura(0), FiguraGravada);
  EXPECT_EQ(lista()->topLevelItem(1)->text(1), "390333333333");
  EXPECT_EQ(figura(1), FiguraTransmitida);
  // A partition piece is marked in the first column and keeps the picture of a file not yet
  // analysed.
  EXPECT_EQ(lista()->topLevelItem(2)->text(0), "p");
  EXPECT_EQ(figura(2), FiguraNaoAnalisada);
  EXPECT_EQ(lista()->topLevelItem(3)->text(4), "");  // a name too short for a part number

  EXPECT_FALSE(janela.btnTransmite()->isEnabled());
  seleciona(kNomeInteiro);
  for (QPushButton* b : {janela.btnTransmite(), janela.btnConsulta(), janela.btnImprime(), janela.btAnalise()})
    EXPECT_TRUE(b->isEnabled());
}

TEST_F(JanelaTransmissao, MoreThanAThousandFilesAreAllListed) {
  const std::string peca = arquivoParticao();
  for (int i = 1; i <= 1001; ++i) {
    char nome[64];
    // Zero padding makes name order the same as number order. File 1001 becomes 00000000001001, 00
    // and 01 (1001 % 100), and so must stand at index 1000.
    std::snprintf(nome, sizeof nome, "Lumo2009_%014d00%02dP.dec", i, i % 100);
    poe(nome, peca);
  }
  lista_C();
  EXPECT_TRUE(dialogos.shown().empty());
  ASSERT_EQ(lista()->topLevelItemCount(), 1001);
  ASSERT_EQ(janela.ArquivosListados().size(), 1001u);
  EXPECT_EQ(janela.ArquivosListados()[1000].filename(), "Lumo2009_0000000000100100" "01P.dec");
  lista()->setCurrentItem(lista()->topLevelItem(1000));
  dialogos.clear();
  // Acts on the last row to show that rows past the thousandth still lead to their own file.
  janela.btnTransmite()->click();
  EXPECT_EQ(textos().size(), 1);  // the piece is refused by its picture, not lost
}

TEST_F(JanelaTransmissao, NothingFoundAndOnlyRefusedFiles) {
  lista_C();
  EXPECT_EQ(textos(), QStringList{QString::fromUtf8("Unidade não contém declaração do GDLumo2009.")});
  // An empty folder is a warning, and the listing button must be usable again for another try.
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Warning);
  EXPECT_TRUE(janela.BitBtnC()->isEnabled());

  poe("Lumo2009_123456780001950004G.dec", arquivoAdulterado());
  lista_C();
  // With refused files alone there is the structure error and nothing more: the message for an
  // empty folder is not added, though the list has no rows.
  EXPECT_EQ(textos(), QStringList{u"O arquivo \"Lumo2009_123456780001950004G.dec"_qs + kEstrutura});
  EXPECT_EQ(lista()->topLevelItemCount(), 0);
}

// Follows one declaration from the list to the hand-off file, the receipt, the relisted row and
// the printed protocol, and ends with the refusal to send it twice. The values expected later are
// cut from the receipt that was written.
TEST_F(JanelaTransmissao, TransmitsThroughTheProgramAndPrintsTheProtocol) {
  instalaTransmissor();
  instalaBiblioteca();
  poe(kNomeInteiro, arquivoInteiro());
  lista_C();
  seleciona(kNomeInteiro);
  dialogos.clear();
  janela.btnTransmite()->click();
  EXPECT_TRUE(dialogos.shown().empty()) << textos().join("|").toStdString();
  // The hand-off holds the path with its drive letter, then one digit for the kind of
  // transmission, here 2 for no certificate, and the line end.
  EXPECT_EQ(testsupport::readFile(entrega()), "C:\\Transmite\\" + kNomeInteiro + "2\r\n");
  // Started with its path alone.
  EXPECT_EQ(testsupport::readFile(pastaTransmissor() / "Substituto.log").substr(0, 7), "argc=1 ");
  const std::string recibo = testsupport::readFile(transmite() / "Lumo2009_123456780001950001G.rec");
  // One hundred columns and a two-byte line end.
  ASSERT_EQ(recibo.size(), 102u);
  EXPECT_EQ(recibo.substr(100), "\r\n");
  EXPECT_EQ(recibo.substr(9, 14), "12345678000195");
  // Five digits of establishments and six of employees: 00001 and 000002, the same 1 and 2 that
  // the list shows for this file.
  EXPECT_EQ(recibo.substr(33, 11), "00001000002");
  // Listed again: now transmitted.
  ASSERT_EQ(lista()->topLevelItemCount(), 1);
  // The test does not list again here, so the transmission itself must have refreshed the rows.
  EXPECT_EQ(figura(0), FiguraTransmitida);
  EXPECT_EQ(lista()->topLevelItem(0)->text(1).toStdString(), "590" + recibo.substr(0, 9));

  // Selected again because the refreshed list has new rows.
  seleciona(kNomeInteiro);
  const QStringList pdf = imprime();
  EXPECT_EQ(janela.edtTexto()->text().toStdString(), recibo.substr(0, 100));
  const QString todo = pdf.join('\n');
  EXPECT_TRUE(todo.contains(QString::fromUtf8("PROTOCOLO DE TRANSMISSÃO"))) << todo.toStdString();
  EXPECT_TRUE(todo.contains(QString::fromStdString("590" + recibo.substr(0, 9)))) << todo.toStdString();
  EXPECT_TRUE(todo.contains("12.345.678/0001-95"));
  EXPECT_TRUE(todo.contains(QString::fromStdString(recibo.substr(23, 10))));
  EXPECT_TRUE(todo.contains(QString::fromStdString(recibo.substr(90, 10))));
  // The hash starts at column 59 and is printed in groups of four joined by dots, so its first two
  // groups are enough to recognise it.
  EXPECT_TRUE(todo.contains(QString::fromStdString(recibo.substr(58, 4) + "." + recibo.substr(62, 4))));
  // Day, month and year are cut at offsets 44, 46 and 48, and the time at 52 and 54. The accented
  // word between them also tests the conversion to Unicode in the report.
  EXPECT_TRUE(todo.contains(QString::fromStdString(recibo.substr(44, 2) + "/" + recibo.substr(46, 2) + "/" +
                                                   recibo.substr(48, 4)) +
                            QString::fromUtf8(" às ") +
                            QString::fromStdString(recibo.substr(52, 2) + ":" + recibo.substr(54, 2))))
      << todo.toStdString();
  EXPECT_TRUE(janela.btnImprime()->isEnabled());

  // Transmitted once: refused.
  dialogos.clear();
  janela.btnTransmite()->click();
  EXPECT_EQ(textos(), QStringList{QString::fromUtf8("Declaração já transmitida.")});
}

TEST_F(JanelaTransmissao, WithACertificateTheLineEndsInOne) {
  // The setting makes the receipt's number begin with 3, which the list shows as "390" and then
  // the number, hence the "3903" below.
  instalaTransmissor("numero=3\n");
  poe(kNomeInteiro, arquivoInteiro());
  lista_C();
  seleciona(kNomeInteiro);
  janela.chkCertif()->setChecked(true);
  janela.btnTransmite()->click();
  // With the box ticked the digit at the end of the line is 1 instead of 2.
  EXPECT_EQ(testsupport::readFile(entrega()), "C:\\Transmite\\" + kNomeInteiro + "1\r\n");
  EXPECT_EQ(lista()->topLevelItem(0)->text(1).left(4), "3903");

  // No program at the certified path: the hand-off file is left empty.
  ParametrosPrograma().CaminhoTransmissorCertificado = "C:\\LumoNet2009\\Certificado.exe";
  poe("Lumo2009_123456780001950002G.dec", arquivoInteiro());
  lista_C();
  seleciona("Lumo2009_123456780001950002G.dec");
  dialogos.clear();
  janela.btnTransmite()->click();
  EXPECT_EQ(textos(), QStringList{QString::fromUtf8(
                          "Sua versão do LumoNet não tem suporte à certificação digital.\n\rFaça a cópia (download) "
                          "da versão mais recente, instale em seu computador e tente novamente.")});
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Error);
  EXPECT_TRUE(fs::exists(entrega()));
  // The line of the first transmission is gone as well: the file is emptied even though nothing is
  // started.
  EXPECT_EQ(fs::file_size(entrega()), 0u);
}

TEST_F(JanelaTransmissao, RefusalsWriteNoHandOff) {
  // The program is in place, so the refusals can come from the files alone and not from a missing
  // program.
  instalaTransmissor();
  poe("Lumo2009_123456780001950003P.dec", arquivoParticao());
  poe("Lumo2009_teste.dec", arquivoInteiro());
  lista_C();
  struct Caso {
    const char* arquivo;
    const char* mensagem;
    platform::DialogType tipo;
  } casos[] = {
      {"Lumo2009_123456780001950003P.dec",
       "A Declaração ainda não foi Analisada. Clique no Botão \"Analisar Arquivo\" para validar a declaração",
       platform::DialogType::Warning},
      {"Lumo2009_teste.dec",
       "A declaração não pode ser transmitida: nome do arquivo fora do padrão. Gere o arquivo novamente para "
       "transmissão.",
       platform::DialogType::Error},
  };
  for (const Caso& c : casos) {
    seleciona(c.arquivo);
    dialogos.clear();
    janela.btnTransmite()->click();
    EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
    ASSERT_FALSE(dialogos.shown().empty());
    EXPECT_EQ(dialogos.shown()[0].type, c.tipo);
  }
  // Neither a hand-off nor the program's log exists, so both refusals come before anything is
  // written or started.
  EXPECT_FALSE(fs::exists(entrega()));
  EXPECT_FALSE(fs::exists(pastaTransmissor() / "Substituto.log"));
}

TEST_F(JanelaTransmissao, AMissingOrUnstartableProgramIsReported) {
  poe(kNomeInteiro, arquivoInteiro());
  lista_C();
  seleciona(kNomeInteiro);
  dialogos.clear();
  janela.btnTransmite()->click();
  EXPECT_EQ(textos(), QStringList{QString::fromUtf8(
                          "A transmissão da declaração via internet é feita com a utilização\n\rdo programa "
                          "LumoNet2009, não encontrado nesse computador.\n\rFaça a cópia do programa(download) e "
                          "instale em seu computador.\n\r\n\rAo enviar a declaração, o protocolo de entrega será "
                          "automaticamente\n\rgravado no disco rígido ou disquete.")});
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Warning);
  // Without a certificate the hand-off is written even when the program is then not found.
  EXPECT_EQ(testsupport::readFile(entrega()), "C:\\Transmite\\" + kNomeInteiro + "2\r\n");

  // A file that is not a program.
  fs::create_directories(pastaTransmissor());
  // The file exists, so the test for a missing program passes and the failure comes from starting
  // it, which has its own message.
  testsupport::writeFile(pastaTransmissor() / "LumoNet2009.exe", "texto");
  dialogos.clear();
  janela.btnTransmite()->click();
  EXPECT_EQ(textos(), QStringList{QString::fromUtf8(
                          "Não foi possível iniciar o programa de transmissão C:\\LumoNet2009\\LumoNet2009.exe.")});
  EXPECT_EQ(lista()->topLevelItemCount(), 1);
  // A failed start leaves the declaration as it was, still waiting to be sent.
  EXPECT_EQ(figura(0), FiguraGravada);
}

TEST_F(JanelaTransmissao, BadReceiptsAndMissingPiecesPrintNothing) {
  poe(kNomeInteiro, arquivoInteiro());
  lista_C();
  seleciona(kNomeInteiro);
  EXPECT_TRUE(imprime().isEmpty());
  EXPECT_EQ(textos(), QStringList{QString::fromUtf8("Declaração não transmitida.")});

  // Each case sets how the program writes its receipt, whether a library is installed and which
  // one, and the message that printing must give. A missing library and a library without the
  // function share one message.
  struct Caso {
    const char* configuracao;
    bool biblioteca;
    const char* exportacao;
    const char* mensagem;
  } casos[] = {
      {"recibo=invalido\n", true, TERVOX32_ARQUIVO, "Arquivo .rec inválido"},
      // A short line is refused without the library.
      {"recibo=curto\n", false, TERVOX32_ARQUIVO, "Arquivo .rec inválido"},
      {"", false, TERVOX32_ARQUIVO, "Função não pode ser carregada"},
      {"", true, SEM_EXPORTACAO_ARQUIVO, "Função não pode ser carregada"},
  };
  for (const Caso& c : casos) {
    // The library and the receipt of the previous case must go: the first would change how the
    // receipt is checked, and the second would make the declaration count as sent before this case
    // sends it.
    fs::remove(programa.pasta() / "Tervox32.dll");
    fs::remove(transmite() / "Lumo2009_123456780001950001G.rec");
    if (c.biblioteca) instalaBiblioteca(c.exportacao);
    instalaTransmissor(c.configuracao);
    lista_C();
    seleciona(kNomeInteiro);
    janela.btnTransmite()->click();
    // Even a bad receipt turns the row to transmitted. Its content is judged when the protocol is
    // printed.
    ASSERT_EQ(figura(0), FiguraTransmitida) << c.configuracao;
    seleciona(kNomeInteiro);
    EXPECT_TRUE(imprime().isEmpty()) << c.configuracao;
    EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)}) << c.configuracao;
    EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Error);
  }

  // The receipt went after the listing.
  fs::remove(transmite() / "Lumo2009_123456780001950001G.rec");
  EXPECT_TRUE(imprime().isEmpty());
  EXPECT_EQ(textos(), QStringList{QString::fromUtf8("Declaração não transmitida.")});
}

TEST_F(JanelaTransmissao, DriveA) {
  testsupport::TempDir disquete;
  // The program started inherits the table.
  qputenv("SUITE_DRIVES", QByteArray::fromStdString("C=" + programa.pasta().string() + ":fixed;A=" +
                                                    disquete.path().string() + ":removable"));
  platform::DriveTable::instance().reset();
  dialogos.clear();
  janela.BitBtnA()->click();
  // The drive exists but holds nothing, which has a message of its own, different from the one for
  // C:.
  EXPECT_EQ(textos(), QStringList{QString::fromUtf8("Unidade não contém declaração.")});
  EXPECT_FALSE(janela.Disquete());

  // No disk: a retry that still finds none asks again, and "Cancelar" ends
  // the command there, the list as it was.
  const fs::path ausente = disquete.path() / "ausente";
  platform::DriveTable::instance().setDrive('A', {ausente, platform::DriveType::Removable, 0});
  poe(kNomeInteiro, arquivoInteiro());
  lista_C();
  // The listing of C: gives the state that a cancelled change of drive must leave alone.
  ASSERT_EQ(janela.ArquivosListados().size(), 1u);
  const QString pedido = QString::fromUtf8("Disquete com problema ou não há disquete no drive A:");
  {
    platform::ScriptedDialogs caixas;
    caixas.setDefaultAnswer(platform::Result::Cancel);
    // OK tries again, finds no disk and brings the second box, which "Cancelar" ends. The third
    // answer is spare: a further box would take it and show up in the count of texts.
    for (int r : {platform::Result::Ok, platform::Result::Cancel, platform::Result::Yes}) caixas.answer(r);
    janela.BitBtnA()->click();
    EXPECT_EQ(caixas.texts(), (QStringList{pedido, pedido}));
    ASSERT_EQ(caixas.shown().size(), 2u);
    EXPECT_EQ(caixas.shown()[1].buttons, platform::Button::Ok | platform::Button::Cancel);
  }
  EXPECT_FALSE(janela.Disquete());
  EXPECT_EQ(janela.ArquivosListados().size(), 1u);
  // A disk put in while the box is up is read after "OK".
  {
    // The callback creates the disk's folder and its file while the box is open, so the retry
    // after OK succeeds and the question is asked once.
    testsupport::CaixasModais caixas([&] {
      fs::create_directories(ausente);
      poe(kNomeInteiro, arquivoInteiro(), ausente);
    });
    dialogos.clear();
    janela.BitBtnA()->click();
    EXPECT_EQ(textos(), QStringList{pedido});
  }
  ASSERT_EQ(janela.ArquivosListados().size(), 1u);
  EXPECT_EQ(janela.ArquivosListados()[0], ausente / kNomeInteiro);
  fs::remove_all(ausente);
  fs::remove(transmite() / kNomeInteiro);
  // Drops the drive set by hand, so that A: is once more the folder named in the variable.
  platform::DriveTable::instance().reset();

  instalaTransmissor();
  poe(kNomeInteiro, arquivoInteiro(), disquete.path());
  // The same name is on both drives, so the full path is what tells which one was listed.
  poe(kNomeInteiro, arquivoInteiro());
  dialogos.clear();
  janela.BitBtnA()->click();
  EXPECT_TRUE(dialogos.shown().empty());
  ASSERT_EQ(janela.ArquivosListados().size(), 1u);
  EXPECT_EQ(janela.ArquivosListados()[0], disquete.path() / kNomeInteiro);
  EXPECT_FALSE(janela.Disquete());
  seleciona(kNomeInteiro);
  janela.btnTransmite()->click();
  // The list stays on A:.
  EXPECT_EQ(testsupport::readFile(entrega()), "A:\\" + kNomeInteiro + "2\r\n");
  // The receipt is written beside the declaration on A:, where the refreshed list finds it and
  // changes the picture.
  EXPECT_TRUE(fs::exists(disquete.path() / "Lumo2009_123456780001950001G.rec"));
  ASSERT_EQ(janela.ArquivosListados().size(), 1u);
  EXPECT_EQ(janela.ArquivosListados()[0], disquete.path() / kNomeInteiro);
  EXPECT_EQ(figura(0), FiguraTransmitida);
}

// A machine without a diskette drive: A: says so once and waits for nothing.
TEST_F(JanelaTransmissao, DriveAOfAMachineWithoutIt) {
  poe(kNomeInteiro, arquivoInteiro());
  lista_C();
  ASSERT_EQ(janela.ArquivosListados().size(), 1u);
  platform::ScriptedDialogs caixas;
  caixas.setDefaultAnswer(platform::Result::Cancel);
  // The same answers as for a missing disk, yet one box uses one of them: with no such drive there
  // is no point in trying again.
  for (int r : {platform::Result::Ok, platform::Result::Cancel, platform::Result::Yes}) caixas.answer(r);
  janela.BitBtnA()->click();
  EXPECT_EQ(caixas.texts(), QStringList{QString::fromUtf8("Este computador não tem unidade de disquete (A:).")});
  EXPECT_FALSE(janela.Disquete());
  // The files of C: stay listed, and the button can still be pressed.
  EXPECT_EQ(janela.ArquivosListados().size(), 1u);
  EXPECT_TRUE(janela.BitBtnA()->isEnabled());
}

TEST_F(JanelaTransmissao, PrintModeAndClosing) {
  // The flag has to be set before DefineModoImpressao() for the window to change its title,
  // buttons and text.
  ParametrosPrograma().ImpressaoProtocolo = true;
  janela.DefineModoImpressao();
  EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("Imprimir Protocolo de Transmissão"));
  EXPECT_TRUE(janela.btnImprime()->isVisible());
  EXPECT_FALSE(janela.btnTransmite()->isVisible());
  EXPECT_TRUE(janela.memoImprime()->isVisible());
  EXPECT_FALSE(janela.memoTransmite()->isVisible());
  EXPECT_TRUE(janela.memoImprime()->toPlainText().startsWith(
      QString::fromUtf8("Selecione a unidade que contém o recibo de entrega da declaração .Se disco flexível")));
  // Set to true so that the false read after closing can come from the closing itself.
  DefineAnaliseViaTransmissao(true);
  janela.btnCancelar()->click();
  EXPECT_FALSE(janela.isVisible());
  EXPECT_FALSE(ParametrosPrograma().ImpressaoProtocolo);
  EXPECT_FALSE(AnaliseViaTransmissao());
}

TEST_F(JanelaTransmissao, ConsultationChecksTheStructureFirst) {
  std::vector<bool> aberturas;
  // Takes the place of the consultation window and notes whether it would open with failures
  // found. It refers to local variables of this test and so is taken out again further down.
  DefineAberturaConsulta([&](QWidget* pai, bool comFalhas) {
    EXPECT_EQ(pai, &janela);
    aberturas.push_back(comFalhas);
  });
  poe(kNomeInteiro, arquivoInteiro());
  // A receipt with its nine digits alone is enough here; the consultation number becomes
  // 590512345678.
  testsupport::writeFile(transmite() / "Lumo2009_123456780001950001G.rec", "512345678\r\n");
  // A partition piece whose trailer counts two establishments.
  std::string quebrado = arquivoParticao();
  const size_t trailer = quebrado.size() - 552;
  // The trailer is the last 552 bytes, and six digits at offset 23 in it hold the count of
  // establishments. The file has one, so 000002 contradicts it while every record keeps its
  // length.
  quebrado.replace(trailer + 23, 6, "000002");
  poe("Lumo2009_123456780001950002P.dec", quebrado);
  lista_C();

  seleciona(kNomeInteiro);
  janela.btnConsulta()->click();
  seleciona("Lumo2009_123456780001950002P.dec");
  janela.btnConsulta()->click();

  // Cancel while the check runs stops the check, not the window.
  bool verificando = false;
  // Queued before the click, so it runs when the check handles events. It notes that the progress
  // bar is visible and listing is blocked, and then presses cancel in the middle of the work.
  QTimer::singleShot(0, [&] {
    verificando = janela.prCarregarArq()->isVisible() && !janela.BitBtnC()->isEnabled();
    janela.btnCancelar()->click();
  });
  dialogos.clear();
  // The answer to the question about interrupting, queued before the check starts.
  dialogos.answer(platform::Result::Yes);
  seleciona(kNomeInteiro);
  janela.btnConsulta()->click();
  EXPECT_TRUE(verificando);
  EXPECT_EQ(textos(), QStringList{"Deseja interromper?"});
  EXPECT_TRUE(janela.isVisible());
  DefineAberturaConsulta({});
  // Two openings for three clicks: the sound file without failures, the broken piece with them,
  // and none for the check that was interrupted.
  EXPECT_EQ(aberturas, (std::vector<bool>{false, true}));
  EXPECT_EQ(ParametrosPrograma().ReciboConsulta, "590512345678");
  EXPECT_TRUE(ParametrosPrograma().ConsultaViaTransmissao);
  // An interrupted check must also put the bar away and enable the buttons again, or the window
  // could not be used further.
  EXPECT_FALSE(janela.prCarregarArq()->isVisible());
  EXPECT_TRUE(janela.btnConsulta()->isEnabled());
  EXPECT_TRUE(janela.BitBtnC()->isEnabled());
}

TEST_F(JanelaTransmissao, AnalysisOfAPieceAsksNothingOfAWholeFileAsks) {
  poe(kNomeInteiro, arquivoInteiro());
  poe("Lumo2009_123456780001950003P.dec", arquivoParticao());
  lista_C();
  seleciona(kNomeInteiro);
  dialogos.clear();
  // A whole file has been analysed already, so the window asks first, and this answer ends the
  // command there.
  dialogos.answer(platform::Result::No);
  janela.btAnalise()->click();
  EXPECT_EQ(textos(),
            QStringList{QString::fromUtf8("O Arquivo selecionado já foi analisado. Deseja executar mesmo assim?")});
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Confirmation);

  // The wizard opens on the piece's path; closing it lists again.
  QString caminho;
  bool viaTransmissao = false;
  // Queued before the click because the wizard is modal and holds the click until it is closed.
  // The path and the flag are noted while it is open.
  QTimer::singleShot(0, [&] {
    auto* pagina = qobject_cast<TfmAnalis00*>(QApplication::activeModalWidget());
    ASSERT_NE(pagina, nullptr);
    caminho = pagina->arquivo()->text();
    viaTransmissao = AnaliseViaTransmissao();
    pagina->btCancelar()->click();
  });
  seleciona("Lumo2009_123456780001950003P.dec");
  dialogos.clear();
  janela.btAnalise()->click();
  // The wizard gets the file's real path, not the form with a drive letter that goes into the
  // hand-off file.
  EXPECT_EQ(caminho.toStdString(), (transmite() / "Lumo2009_123456780001950003P.dec").string());
  EXPECT_TRUE(viaTransmissao);
  EXPECT_EQ(lista()->topLevelItemCount(), 2);
}

class ComandoTransmissao : public TransmissaoTeste {};

TEST_F(ComandoTransmissao, FromTheMainWindowToTheReceipt) {
  instalaTransmissor();
  poe(kNomeInteiro, arquivoInteiro());
  TdmGDLumo codigos{programa.dados()};
  TfmGDLUMO principal;
  QString titulo;
  int figuraDepois = -1;
  // ExecutaComando does not return while the window is open, so the steps are queued first and run
  // from inside its event loop.
  QTimer::singleShot(0, [&] {
    auto* janela = qobject_cast<TfmTransmite*>(QApplication::activeModalWidget());
    ASSERT_NE(janela, nullptr);
    titulo = janela->windowTitle();
    janela->BitBtnC()->click();
    janela->EasyListview1()->setCurrentItem(janela->EasyListview1()->topLevelItem(0));
    janela->btnTransmite()->click();
    // Read before the cancel button is pressed, while the window and its rows are certain to
    // exist.
    figuraDepois = janela->EasyListview1()->topLevelItem(0)->data(0, Qt::UserRole).toInt();
    janela->btnCancelar()->click();
  });
  EXPECT_TRUE(principal.ExecutaComando(Comando::Transmitir));
  EXPECT_EQ(titulo, QString::fromUtf8("Transmissão via Internet"));
  EXPECT_EQ(figuraDepois, FiguraTransmitida);
  EXPECT_TRUE(fs::exists(transmite() / "Lumo2009_123456780001950001G.rec"));

  // The second command opens a window of the same class, so the title is what tells print mode
  // from transmission.
  QTimer::singleShot(0, [&] {
    auto* janela = qobject_cast<TfmTransmite*>(QApplication::activeModalWidget());
    ASSERT_NE(janela, nullptr);
    titulo = janela->windowTitle();
    janela->btnCancelar()->click();
  });
  EXPECT_TRUE(principal.ExecutaComando(Comando::ImprimirProtocolo));
  EXPECT_EQ(titulo, QString::fromUtf8("Imprimir Protocolo de Transmissão"));
}

} // namespace

namespace {

// From "Transmitir com Certificação", Tab or Enter puts the focus on the
// file list, empty or not, and the list shows it (MarcaFoco.h) by its
// frame and by the frame of its current row.
TEST_F(JanelaTransmissao, TheFileListShowsTheFocusEmptyOrNot) {
  gdlumo::AplicaEstiloPrograma();
  // A destructor puts the style back even when an ASSERT leaves the test early, so the program's
  // style does not reach the tests that follow.
  struct Restaura {
    ~Restaura() { QApplication::setStyle(QStringLiteral("Fusion")); }
  } restaura;
  // Keyboard focus goes to a widget of the active window, so the window is activated before any
  // key is sent.
  janela.activateWindow();
  QApplication::processEvents();
  // The empty list comes first because the file put down in the second round stays in the folder.
  for (bool comArquivo : {false, true}) {
    SCOPED_TRACE(comArquivo ? "a file listed" : "empty");
    if (comArquivo) {
      poe(kNomeInteiro, arquivoInteiro());
      lista_C();
      ASSERT_EQ(lista()->topLevelItemCount(), 1);
    }
    for (Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Return}) {
      SCOPED_TRACE(tecla == Qt::Key_Tab ? "Tab" : "Enter");
      // Each key starts from the check box again, since the key before it has moved the focus to
      // the list.
      janela.chkCertif()->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      testsupport::TeclaComoOSistema(&janela, tecla);
      // The mark is examined only if the focus arrived, as its absence on a list without focus
      // would say nothing.
      ASSERT_EQ(QApplication::focusWidget(), lista());
      EXPECT_EQ(marca_foco::SemMarca(lista()), "");
    }
  }
}

} // namespace
