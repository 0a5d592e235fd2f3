// The main window over real tables: every command in the menu, the enabling
// by stored declarations, the caption and import captions, the hidden
// transmission edit, help and address services, the exception event.
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugExcecoes.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/TAplicacaoGDLumo.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/ugHtmlHelpAPI.h"
#include "gdlumo/ui/ugOSInfo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "platform/windows/Dialogs.h"
#include "platform/table/Table.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

using gdlumo::Comando;
using namespace platform::table;

namespace {

// Runs the main window in-process and judges it by what its actions, buttons, labels and recorded
// dialogs show. The fixture gives each test a fresh program folder, data module and window. Tests
// store rows in Bd8emp, swap a command's action through DefineExecucao or trigger the real one,
// then read the enabled state, the captions or the pixels. ParametrosPrograma, the external opener
// and the ending handler are reached through free functions rather than the window, so a test that
// installs a handler must have it removed before its captured locals die. The window does not
// watch the table: ControlaBotoes, or a command that recounts, has to run before a stored row
// shows in the buttons.
class TfmGDLUMOTest : public ::testing::Test {
protected:
  // Runs even when an ASSERT leaves a test early. The help test installs an opener that refers to
  // its own locals, so leaving it in place would leave dangling references for a later call.
  void TearDown() override { gdlumo::DefineAbridorExterno({}); }

  // Stores one establishment that differs from call to call only in AnBase, so the year alone
  // explains a change in the enabling. The window is not told; callers follow with ControlaBotoes.
  void guardaEstabelecimento(const char* ano) {
    Table emp(codigos.dbLumo(), "Bd8emp");
    emp.open();
    emp.insert();
    emp.setValue("AnBase", ano);
    emp.setValue("CoCgcCeiEstabelecimento", "11222333000181");
    emp.setValue("NuPrefixoEstabelecimento", "00");
    emp.post();
  }

  // Every menu item's caption path, "menu > item".
  static void caminhos(QMenu* menu, const QString& prefixo, std::set<QString>& saida) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      QString c = prefixo + " > " + a->text();
      // A submenu adds only its leaves, with its own caption in their path; the submenu itself is
      // not an entry of the set.
      if (a->menu()) caminhos(a->menu(), c, saida);
      else saida.insert(c);
    }
  }

  // Declaration order is construction order: the data module needs the folder's data path, and the
  // window comes last so that it is destroyed before the tables and dialogs it works with.
  gdlumo_test::PastaPrograma programa;
  gdlumo::TdmGDLumo codigos{programa.dados()};
  platform::ScriptedDialogs dialogos;
  gdlumo::TfmGDLUMO janela;
};

TEST_F(TfmGDLUMOTest, EveryCommandIsInTheMenuOrTheToolBar) {
  std::set<QString> itens;
  for (QAction* topo : janela.menuBar()->actions()) {
    if (topo->menu()) caminhos(topo->menu(), topo->text(), itens);
    else itens.insert(topo->text());
  }
  for (const auto& d : gdlumo::ComandosGDLumo()) {
    // A command with no menu path must be reachable by a tool button instead.
    if (d.menu.empty()) {
      ASSERT_NE(janela.botao(d.comando), nullptr);
      continue;
    }
    // Joined with the same " > " as caminhos and compared exactly, so the paths in the command
    // table must carry the captions' ampersands and spacing too.
    QString caminho = d.menu[0];
    for (size_t i = 1; i < d.menu.size(); ++i) caminho += " > " + d.menu[i];
    // These two captions carry the year, so they are compared in the show test instead of here.
    if (d.comando == Comando::ImportarAnoAnterior || d.comando == Comando::ImportarAnoAtual) continue;
    EXPECT_TRUE(itens.count(caminho)) << caminho.toStdString();
  }
  // Help contexts of the menu items, and the hidden survey.
  EXPECT_EQ(janela.acao(Comando::Nova)->property("helpContext").toInt(), 831);
  // The context is a dynamic property: an action without it would read as 0 and fail here.
  EXPECT_EQ(janela.acao(Comando::ConsultaArquivo)->property("helpContext").toInt(), 933);
  EXPECT_FALSE(janela.acao(Comando::Pesquisa)->isVisible());
  EXPECT_EQ(janela.acao(Comando::Ajuda)->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(janela.botao(Comando::ConsultaArquivo)->toolTip(), QString::fromUtf8("Consultar  Arquivo do Ano"));
  // Every command has its window; those that need no declaration are enabled.
  for (const auto& d : gdlumo::ComandosGDLumo()) EXPECT_TRUE(janela.TemExecucao(d.comando)) << static_cast<int>(d.comando);
  // Nothing has been stored, shown or recounted at this point, so this is the state the window has
  // straight after construction.
  for (Comando c : {Comando::Nova, Comando::Sair, Comando::IndexarArquivos, Comando::Ajuda,
                    Comando::InformacoesUteis, Comando::ComoFazer, Comando::Sobre, Comando::BackupRestaurar,
                    Comando::DadosResponsavel, Comando::Analisador, Comando::ParticionarArquivo,
                    Comando::ImportarAnoAnterior, Comando::ImportarAnoAtual, Comando::Transmitir,
                    Comando::ImprimirProtocolo, Comando::ConsultaArquivo, Comando::Relatorio})
    EXPECT_TRUE(janela.acao(c)->isEnabled()) << static_cast<int>(c);
}

TEST_F(TfmGDLUMOTest, ShowSetsCaptionSettingsAndImportCaptions) {
  // Called directly, so the captions and settings can be read without putting the window on
  // screen.
  janela.PreparaExibicao();
  const auto& p = gdlumo::ParametrosPrograma();
  EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("GDLumo2009 - Gerador de Declaração Lumo [Versão: 2009.01.00] "));
  EXPECT_EQ(p.VersaoPrograma, "2009.01.00");
  EXPECT_EQ(p.CaminhoTransmissor, "C:\\LumoNet2009\\LumoNet2009.exe");
  EXPECT_EQ(p.CaminhoTransmissorCertificado, p.CaminhoTransmissor);
  // The digit of an unrecognised system, the same one the version table at the end expects for the
  // current machine.
  EXPECT_EQ(p.DigitoSistemaOperacional, "0");
  // The ampersand stands before the last digit, so base year 2009 gives the mnemonics 9 and 8 and
  // the two year buttons do not compete for one key.
  EXPECT_EQ(janela.botao(Comando::ImportarAnoAtual)->text(), "200&9");
  EXPECT_EQ(janela.botao(Comando::ImportarAnoAnterior)->text(), "200&8");
  EXPECT_EQ(janela.botao(Comando::ImportarAnoAtual)->toolTip(), "Importar Arquivo Ano-Base 2009");
  EXPECT_EQ(janela.acao(Comando::ImportarAnoAtual)->text(), "Ano Atual       2009");
  EXPECT_EQ(janela.acao(Comando::ImportarAnoAnterior)->text(), "Ano Anterior  2008");
}

TEST_F(TfmGDLUMOTest, CommandsNeedingADeclarationFollowTheStoredEstablishments) {
  const Comando precisam[] = {Comando::Abrir,           Comando::Excluir,           Comando::VerificarInconsistencias,
                              Comando::GravarDeclaracao, Comando::GravarRetificacao, Comando::ImprimirDeclaracao,
                              Comando::BackupGravar};
  const Comando livres[] = {Comando::Nova, Comando::DadosResponsavel, Comando::ImportarAnoAtual, Comando::Analisador,
                            Comando::ConsultaArquivo, Comando::Transmitir, Comando::ImprimirProtocolo,
                            Comando::BackupRestaurar};
  int execucoes = 0;
  // Each command gets a counter in place of its real window, so a click cannot open anything and
  // every run is counted.
  for (const auto& d : gdlumo::ComandosGDLumo()) janela.DefineExecucao(d.comando, [&execucoes] { ++execucoes; });
  EXPECT_FALSE(janela.acao(Comando::ImprimirDeclaracao)->isEnabled()); // starts disabled

  // With base year 2009 a 2008 row counts for nothing: the table is not empty, yet SemDeclaracoes
  // stays true.
  guardaEstabelecimento("2008"); // neither the base year nor the next
  janela.ControlaBotoes();
  EXPECT_TRUE(gdlumo::ParametrosPrograma().SemDeclaracoes);
  for (Comando c : precisam) EXPECT_FALSE(janela.acao(c)->isEnabled()) << static_cast<int>(c);
  for (Comando c : {Comando::Abrir, Comando::Excluir, Comando::VerificarInconsistencias, Comando::GravarDeclaracao,
                    Comando::GravarRetificacao})
    EXPECT_FALSE(janela.botao(c)->isEnabled());
  for (Comando c : livres) EXPECT_TRUE(janela.acao(c)->isEnabled()) << static_cast<int>(c);
  // A disabled command is refused by ExecutaComando as well, which returns false and leaves the
  // counter at 0.
  EXPECT_FALSE(janela.ExecutaComando(Comando::Abrir));
  EXPECT_EQ(execucoes, 0);

  // The 2008 row is still there; the 2010 row, the year after the base year, is what turns the
  // commands on.
  guardaEstabelecimento("2010");
  janela.ControlaBotoes();
  EXPECT_FALSE(gdlumo::ParametrosPrograma().SemDeclaracoes);
  for (Comando c : precisam) EXPECT_TRUE(janela.acao(c)->isEnabled()) << static_cast<int>(c);
  // Goes through the tool button rather than the action, showing that both lead to the same
  // execution.
  janela.botao(Comando::Abrir)->click();
  EXPECT_EQ(execucoes, 1);
}

// A command whose window can remove establishments recounts them afterwards.
TEST_F(TfmGDLUMOTest, CommandsThatChangeEstablishmentsRecountThem) {
  guardaEstabelecimento("2009");
  janela.DefineExecucao(Comando::Excluir, [this] {
    Table emp(codigos.dbLumo(), "Bd8emp");
    emp.open();
    emp.first();
    emp.remove();
  });
  janela.ControlaBotoes();
  ASSERT_TRUE(janela.acao(Comando::Excluir)->isEnabled());
  // The test does not call ControlaBotoes after this, so the disabled state below can only come
  // from the window recounting by itself once the action has removed the row.
  janela.acao(Comando::Excluir)->trigger();
  EXPECT_FALSE(janela.acao(Comando::Excluir)->isEnabled());
  EXPECT_TRUE(gdlumo::ParametrosPrograma().SemDeclaracoes);
}

TEST_F(TfmGDLUMOTest, HiddenEditChainsIntoTheTransmission) {
  int transmissoes = 0;
  janela.DefineExecucao(Comando::Transmitir, [&] { ++transmissoes; });
  janela.show();
  // Keyboard focus is given only inside an active window; without this the edit might not receive
  // it.
  janela.activateWindow();
  QApplication::processEvents();
  janela.edTrans()->show();
  janela.edTrans()->setFocus();
  QApplication::processEvents();
  // The first round delivers the focus change; the second lets through whatever that handling
  // posted in turn.
  QApplication::processEvents();
  EXPECT_EQ(transmissoes, 1);
  EXPECT_FALSE(janela.edTrans()->isVisible());
}

// Every way to the help (tool button, F1, the two help items) and the
// address under the logo: what cannot be opened is told, what can goes to
// the desktop with its topic.
TEST_F(TfmGDLUMOTest, HelpAndAddressGoToTheDesktopOrSayWhatCouldNotBeOpened) {
  std::vector<std::pair<QUrl, int>> abertos;
  bool abre = false;
  // Records each request and answers with abre, held by reference, so later steps change the
  // outcome without installing another opener.
  gdlumo::DefineAbridorExterno([&](const QUrl& url, int contexto) {
    abertos.emplace_back(url, contexto);
    return abre;
  });
  janela.show();
  janela.activateWindow();
  QApplication::processEvents();
  // The order matters: the indexes into abertos below rely on F1 being second and ComoFazer
  // fourth.
  const std::vector<std::function<void()>> ajudas = {
      [&] { janela.botao(Comando::Ajuda)->click(); },
      [&] { QTest::keyClick(&janela, Qt::Key_F1); },
      [&] { janela.acao(Comando::Ajuda)->trigger(); },
      [&] { janela.acao(Comando::ComoFazer)->trigger(); },
  };
  const QString arquivo = gdlumo::ArquivoAjuda();
  for (const auto& pede : ajudas) pede();
  // With the file absent the opener is not even tried; the message comes straight from the
  // existence check.
  EXPECT_TRUE(abertos.empty());
  EXPECT_EQ(dialogos.texts(),
            QStringList(4, QString::fromUtf8("O arquivo de ajuda não está instalado (%1).").arg(arquivo)));

  // The file is there but nothing opens it.
  dialogos.clear();
  // Only the file's presence counts here, so one byte of content is enough.
  testsupport::writeFile(programa.pasta() / "ajuda-gdlumo.CHM", "x");
  const QString instalado = QString::fromStdString((programa.pasta() / "ajuda-gdlumo.CHM").string());
  for (const auto& pede : ajudas) pede();
  ASSERT_EQ(abertos.size(), 4u);
  EXPECT_EQ(dialogos.texts(),
            QStringList(4, QString::fromUtf8("Não foi possível abrir o arquivo %1: nenhum programa deste computador "
                                             "pôde abri-lo.")
                               .arg(instalado)));
  EXPECT_EQ(abertos[0].first, QUrl::fromLocalFile(instalado));
  // F1 asks for the help with no topic, 0, while ComoFazer passes topic 10.
  EXPECT_EQ(abertos[1].second, 0);
  EXPECT_EQ(abertos[3].second, 10);

  // Opened: no message.
  dialogos.clear();
  abre = true;
  janela.acao(Comando::ComoFazer)->trigger();
  EXPECT_TRUE(dialogos.shown().empty());

  // The address with no browser, then with one.
  QMouseEvent clique(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
  abre = false;
  // Delivered synchronously, so the request and its message are there on the next line. By now
  // abertos holds earlier help requests, hence back().
  QApplication::sendEvent(janela.lbEndereco(), &clique);
  EXPECT_EQ(abertos.back().first.host(), "www.lumo.gov.br");
  EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8("Não foi possível abrir o endereço http://www.lumo.gov.br: "
                                                            "nenhum navegador de internet pôde ser aberto neste "
                                                            "computador.")});
}

// What a button shows, as ink on its background: the sum of how much darker
// than the corner each pixel is.
long long tinta(QWidget* w) {
  const QImage imagem = w->grab().toImage();
  const int fundo = qGray(imagem.pixel(0, 0));
  long long soma = 0;
  // Pixels lighter than the corner add 0 instead of cancelling darker ones: with a corner of 240,
  // pixels of 200 and 250 add 40 and 0. The corner must therefore be plain background.
  for (int y = 0; y < imagem.height(); ++y)
    for (int x = 0; x < imagem.width(); ++x) soma += std::max(0, fundo - qGray(imagem.pixel(x, y)));
  return soma;
}

TEST_F(TfmGDLUMOTest, DisabledToolButtonsLookDisabledAndTheYearButtonsStandApart) {
  janela.show();
  janela.PreparaExibicao();
  QApplication::processEvents();
  int comIcone = 0;
  for (Comando c : gdlumo::OrdemBotoes()) {
    QToolButton* b = janela.botao(c);
    if (b->icon().isNull() || !b->isVisible()) continue;
    ++comIcone;
    // Both looks are drawn from the same button, so its icon is compared with itself; the state it
    // had is put back afterwards.
    const bool antes = b->isEnabled();
    b->setEnabled(false);
    const long long apagado = tinta(b);
    b->setEnabled(true);
    const long long aceso = tinta(b);
    b->setEnabled(antes);
    // Disabled ink must be under half of the enabled ink: against 1000, 499 passes and 500 fails.
    EXPECT_LT(apagado * 2, aceso) << b->objectName().toStdString() << ": " << apagado << " against " << aceso;
  }
  // Guards the loop above against passing because buttons were skipped.
  EXPECT_EQ(comIcone, 12);

  // A separator line between the previous year and the base year.
  auto* barra = janela.findChild<QToolBar*>(QStringLiteral("pnBotoes"));
  ASSERT_NE(barra, nullptr);
  const QList<QAction*> acoes = barra->actions();
  for (qsizetype i = 0; i + 1 < acoes.size(); ++i)
    if (barra->widgetForAction(acoes[i]) == janela.botao(Comando::ImportarAnoAnterior)) {
      EXPECT_TRUE(acoes[i + 1]->isSeparator());
      EXPECT_EQ(barra->widgetForAction(acoes[i + 2]), janela.botao(Comando::ImportarAnoAtual));
    }
  // right() is the button's last column, so if that is 99 the next button must start at 104 or
  // later.
  EXPECT_GT(janela.botao(Comando::ImportarAnoAtual)->x(),
            janela.botao(Comando::ImportarAnoAnterior)->geometry().right() + 4);
}

// Each title of the menu bar shows its mnemonic as a line under its letter,
// clear of the letter: "A&juda" too, whose j reaches below the line where the
// usual underline sits.
TEST_F(TfmGDLUMOTest, EveryMenuTitleShowsItsMnemonicUnderItsLetter) {
  janela.show();
  janela.PreparaExibicao();
  QApplication::processEvents();
  QMenuBar* barra = janela.menuBar();
  // The image is read with the bar's own coordinates, which holds at one image pixel per logical
  // pixel.
  const QImage imagem = barra->grab().toImage();
  const QFontMetrics fm(barra->font());
  int vistos = 0;
  for (QAction* a : barra->actions()) {
    const QRect r = barra->actionGeometry(a);
    if (!a->isVisible() || r.isEmpty()) continue;
    ++vistos;
    const QString texto = a->text();
    // Once the ampersand is removed, its index is that of the mnemonic letter: in "A&juda" it is
    // 1, and "Ajuda"[1] is j.
    const qsizetype e = texto.indexOf('&');
    ASSERT_GE(e, 0) << texto.toStdString();
    const QString mostrado = QString(texto).remove('&');
    const int fundo = qGray(imagem.pixel(r.left(), r.top()));
    // The margin of 25 grey levels keeps faint shading and soft glyph edges from counting as ink.
    auto tinta = [&](int x, int y) { return qGray(imagem.pixel(x, y)) < fundo - 25; };
    int inicio = r.right();
    for (int x = r.left(); x <= r.right(); ++x)
      for (int y = r.top(); y < r.bottom(); ++y)
        if (tinta(x, y)) inicio = std::min(inicio, x);
    // The first ink column lies one left bearing after the point where the text starts; taking it
    // off gives the origin the advances are measured from.
    inicio -= fm.leftBearing(mostrado[0]);
    // The letter's columns run between two advances: with the origin at 10, "A" 8 wide and "Aj" 11
    // wide, they are 18 to 20.
    const int esquerda = inicio + fm.horizontalAdvance(mostrado.left(e));
    const int direita = inicio + fm.horizontalAdvance(mostrado.left(e + 1)) - 1;
    auto linhaComTinta = [&](int y) {
      int n = 0;
      for (int x = esquerda; x <= direita; ++x) n += tinta(x, y);
      return n;
    };
    int ultima = -1;  // the lowest row with ink under the letter
    for (int y = r.top(); y < r.bottom(); ++y)  // the bar's own bottom edge left out
      if (linhaComTinta(y) > 0) ultima = y;
    SCOPED_TRACE(texto.toStdString());
    // Also fails when no ink was found, as ultima is then -1, and keeps the row above it inside
    // the title.
    ASSERT_GT(ultima, r.top() + 1);
    // Columns 18 to 20 are three, so at least two must be inked: one column may be lost to
    // rounding at an end.
    EXPECT_GE(linhaComTinta(ultima), direita - esquerda);  // a line the letter's width
    EXPECT_EQ(linhaComTinta(ultima - 1), 0);              // clear of the letter
  }
  EXPECT_EQ(vistos, 4);
}

TEST_F(TfmGDLUMOTest, ExceptionEventEndsInTheHandlerButASilentAbortDoesNot) {
  int encerramentos = 0;
  // Counts the request to end the program instead of carrying it out, which would take the test
  // run with it.
  gdlumo::DefineEncerramento([&] { ++encerramentos; });
  gdlumo::EncaminhaExcecao(std::make_exception_ptr(gdlumo::AbortoSilencioso()));
  EXPECT_TRUE(dialogos.shown().empty());
  EXPECT_EQ(encerramentos, 0);
  gdlumo::EncaminhaExcecao(std::make_exception_ptr(gdlumo::ErroBancoDados("falha")));
  EXPECT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(encerramentos, 1);
  // The handler refers to a local counter and outlives the test unless removed here.
  gdlumo::DefineEncerramento({});
}

TEST(TOSInfoTest, VersionsGiveTheirDigit) {
  using F = gdlumo::TOSInfo::Familia;
  struct Caso {
    gdlumo::TOSInfo::Versao versao;
    const char* nome;
    const char* digito;
  };
  // The family decides together with the numbers: 5.1 is osWinXP under NT but osUnknown under
  // Nenhuma. 6.2, above the last known version, is unknown too. The last row expects the tests to
  // run where no known version is found.
  const Caso casos[] = {{{F::Win9x, 4, 0}, "osWin95", "1"},   {{F::Win9x, 4, 90}, "osWinMe", "3"},
                        {{F::NT, 4, 0}, "osWinNT4", "4"},      {{F::NT, 5, 1}, "osWinXP", "6"},
                        {{F::NT, 6, 1}, "osWin7", "9"},        {{F::NT, 6, 2}, "osUnknown", "0"},
                        {{F::Nenhuma, 5, 1}, "osUnknown", "0"}, {gdlumo::TOSInfo::VersaoAtual(), "osUnknown", "0"}};
  for (const Caso& c : casos) {
    EXPECT_EQ(gdlumo::TOSInfo::NomeVersao(c.versao), c.nome);
    // Given the expected name, not the one just computed, so a wrong name does not also fail the
    // digit.
    EXPECT_EQ(gdlumo::TOSInfo::Digito(c.nome), c.digito);
  }
}

} // namespace
