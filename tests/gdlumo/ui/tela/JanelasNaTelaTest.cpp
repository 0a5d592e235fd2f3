// Every window of the program on the screens its CTest entries give it
// (1024 x 768 and 1280 x 1024): opened as the program opens it, each lies
// whole inside the screen's available area, keeps the size the screen rule
// gave it, has room for all its controls, and the windows that centre
// themselves stand in the middle.
#include "ProgramaNaTela.h"

#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/data/analise/DeclaracaoLimpa.h"
#include "gdlumo/file/AnaliseEstrutura.h"
#include "gdlumo/file/GravadorDeclaracao.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/ProgramaGDLumo.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/TfmGeraIndice.h"
#include "gdlumo/ui/TfmInicioRegras.h"
#include "gdlumo/ui/TfmPesq.h"
#include "gdlumo/ui/TfmSobre.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/TfmSplash.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "gdlumo/ui/ugMultInst.h"
#include "gdlumo/ui/analise/TfmAnalis00.h"
#include "gdlumo/ui/analise/TfmAnalis01.h"
#include "gdlumo/ui/analise/TfmAnalis02.h"
#include "gdlumo/ui/analise/TfmAnalisRegras.h"
#include "gdlumo/ui/assistentes/AssistenteAlteracaoVinculo.h"
#include "gdlumo/ui/assistentes/AssistenteExclusaoMultipla.h"
#include "gdlumo/ui/assistentes/AssistenteTransferencia.h"
#include "gdlumo/ui/assistentes/AssistenteVerificacao.h"
#include "gdlumo/ui/backup/TfmBackup00.h"
#include "gdlumo/ui/backup/TfmRestore00.h"
#include "gdlumo/ui/consulta/PaginasConsulta.h"
#include "gdlumo/ui/consulta/TfmConsultaDisquete.h"
#include "gdlumo/ui/declaracao/TfmNovaDecl.h"
#include "gdlumo/ui/declaracao/TfmSemEmpregados.h"
#include "gdlumo/ui/declaracao/TfmTipoInscricao.h"
#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"
#include "gdlumo/ui/estabelecimento/TfmDadosEstab.h"
#include "gdlumo/ui/gravacao/TfmDadosResp.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl00.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl01.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl02.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl03.h"
#include "gdlumo/ui/gravacao/TfmGravaDecl04.h"
#include "gdlumo/ui/gravacao/TfmRetifDecl01.h"
#include "gdlumo/ui/gravacao/TfmRetifDecl02.h"
#include "gdlumo/ui/gravacao/TfmRetifRegras.h"
#include "gdlumo/ui/importacao/PaginasRelatorioImportacao.h"
#include "gdlumo/ui/importacao/TfmImport00.h"
#include "gdlumo/ui/importacao/TfmImport02.h"
#include "gdlumo/ui/impressao/AssistenteImpressao.h"
#include "gdlumo/ui/impressao/ConsultaImpressao.h"
#include "gdlumo/ui/listas/TfmConEmpreg.h"
#include "gdlumo/ui/listas/TfmConEstab.h"
#include "gdlumo/ui/listas/TfmExcluir.h"
#include "gdlumo/ui/selecao/TfmSelecaoCodigo.h"
#include "gdlumo/ui/selecao/TfrmT8Munic.h"
#include "gdlumo/ui/transmissao/TfmTransmite.h"
#include "platform/windows/Dialogs.h"
#include "platform/processes/SingleInstance.h"
#include "platform/report/PreviewWindow.h"
#include "platform/table/Table.h"
#include "platform/table/Transaction.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTest>
#include <QToolTip>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using gdlumo_test::limpa::Linha;
namespace fs = std::filesystem;

namespace {

// The room a box leaves its text: its width less its frame, its margins and
// the two pixels the box keeps on each side.
int Espaco(const QLineEdit* caixa) {
  // initFrom copies the general widget state, such as rectangle, font and direction, but not the
  // frame width. The frame width has to be set by hand, or the style would work out the contents
  // as if for a box without a frame.
  QStyleOptionFrame opcao;
  opcao.initFrom(caixa);
  opcao.lineWidth = caixa->hasFrame() ? caixa->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, caixa) : 0;
  const QRect conteudo =
      caixa->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, caixa).marginsRemoved(caixa->textMargins());
  // Worked example: a box 100 wide whose style takes 2 pixels of frame on each side, with no text
  // margins, has contents of 96 and leaves 96 - 4 = 92 for the text.
  return conteudo.width() - 2 * 2;
}

// Every box of the window sized for its value (a code, a number, a date)
// shows it whole, and the caret after it. Boxes that stretch hold free text
// and descriptions, as long as the window allows.
void ConfereCaixas(const QWidget* janela, const char* nome) {
  // Counts the boxes really measured, so that a window whose boxes are all hidden, empty or
  // stretching fails at the end instead of passing unmeasured.
  int vistas = 0;
  for (const QLineEdit* caixa : janela->findChildren<QLineEdit*>()) {
    // displayText is what the box paints, mask separators included, so it is the text to measure.
    // Trailing blanks leave no mark on the screen and must not ask for room.
    QString texto = caixa->displayText();
    while (texto.endsWith(QLatin1Char(' '))) texto.chop(1);
    // Equal minimum and maximum widths are the sign of a box sized for its value. Boxes on a tab
    // that is not in front are not visible and are skipped, so a caller with tabs has to bring
    // each one forward and call again.
    if (!caixa->isVisible() || texto.isEmpty() || caixa->minimumWidth() != caixa->maximumWidth()) continue;
    ++vistas;
    // The extra pixel is the caret's: a text of 80 pixels needs a room of at least 81.
    EXPECT_GE(Espaco(caixa), QFontMetrics(caixa->font()).horizontalAdvance(texto) + 1)
        << nome << ": " << caixa->objectName().toStdString() << " \"" << texto.toStdString() << "\"";
  }
  EXPECT_GT(vistas, 0) << nome;
}

// Every value of a grid's columns of fixed width shows whole.
void ConfereColunas(const QTableWidget* grade, const char* nome) {
  // An ASSERT leaves this helper alone, not the test that called it. An empty grid is a failure
  // because there would be no value to measure.
  ASSERT_GT(grade->rowCount(), 0) << nome;
  // Qt's own styles keep this margin between a cell's edge and its text, on both sides. With a
  // metric of 2 the margin is 3, and a text of 60 pixels needs a column of 66.
  const int margem = grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1;
  for (int c = 0; c < grade->columnCount(); ++c) {
    if (grade->horizontalHeader()->sectionResizeMode(c) == QHeaderView::Stretch) continue;
    for (int l = 0; l < grade->rowCount(); ++l) {
      // A cell that was never given an item returns null. It counts as an empty text and asks for
      // the two margins alone.
      const QString texto = grade->item(l, c) ? grade->item(l, c)->text() : QString();
      EXPECT_GE(grade->columnWidth(c), QFontMetrics(grade->font()).horizontalAdvance(texto) + 2 * margem)
          << nome << ": column " << c << " \"" << texto.toStdString() << "\"";
    }
  }
}

// Starts the program over a small set of rows and offers the two steps the tests share: loading a
// recorded file into the work tables, and looking at one window through Confere. GoogleTest builds
// a new object for each test, so neither the rows laid in nor the count of windows passes through
// this object from one test to the next.
class JanelasNaTelaTest : public gdlumo_test::ProgramaNaTela {
protected:
  void SetUp() override {
    // The base comes first because the inserts need what it sets up. Inicia comes last so that the
    // program finds the rows when it starts, among them the responsible's row that keeps the tips
    // off.
    ProgramaNaTela::SetUp();
    Linha semEmpregados = gdlumo_test::limpa::estabelecimento("11222333000181", "01");
    semEmpregados["InLumoNegEstabelecimento"] = "1";
    Linha resp = gdlumo_test::limpa::responsavel();
    resp["InDicas"] = "True"; // the tips stay off at start: they have their own turn below
    insere("Bd8emp", {gdlumo_test::limpa::estabelecimento(), semEmpregados});
    insere("Bd8vinc", {gdlumo_test::limpa::vinculo("12345678919", "MARIA SOUZA"),
                       gdlumo_test::limpa::vinculo("12056412545", "ANA LIMA")});
    insere("bd8resp", {resp});
    Inicia();
  }

  // The declaration written to a file and loaded back into the work tables
  // that the consultation pages read.
  void carregaArquivo() {
    // The recording has to end well before the folder is searched. These ASSERTs return from this
    // helper alone, so after a failure here the calling test still goes on to its windows.
    ASSERT_EQ(gdlumo::GravaArquivoDeclaracao(nullptr, 'C', pasta.dados(), {}, false, false, "10032010", "101010"),
              gdlumo::GravacaoConcluida);
    // The file name is not known beforehand, so the file is found by its extension. The path stays
    // empty when none is there, and the check below stops before the analysis is given an empty
    // path.
    fs::path arquivo;
    for (const auto& e : fs::directory_iterator(pasta.pasta() / "Transmite"))
      if (e.path().extension() == ".dec") arquivo = e.path();
    ASSERT_FALSE(arquivo.empty());
    gdlumo::TAnaliseEstrutura analise;
    std::int32_t estabelecimentos = 0, vinculos = 0;
    const int r = analise.AnalisaArquivo(arquivo, 2009, {}, pasta.dados(), false, estabelecimentos, vinculos, false,
                                         false);
    // Of the result, the bits 1 and 4 alone must be clear and the others are let through: a result
    // of 2 passes (2 & 5 = 0), while 6 fails (6 & 5 = 4).
    ASSERT_EQ(r & 5, 0);
  }

  // Opens the window as a window of the program (not modally: the test
  // goes on) and looks at where it stands.
  // abaixoDoMenu: a window read beside the program's menus, centred in the
  // part of the screen below the main window's menu bar.
  void Confere(QWidget* janela, const char* nome, bool centrada = true, bool abaixoDoMenu = false) {
    // Shows the window, lets it settle, measures it against the screen and hides it again. It is
    // hidden and not closed, so the caller can show it once more afterwards, as the font test
    // does.
    SCOPED_TRACE(nome);
    janela->show();
    janela->raise();
    janela->activateWindow();
    // One pass is not enough to rely on: handling the show and layout events can post further
    // ones, which resize or move the window. Measuring earlier could catch a position that is not
    // the final one.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_TRUE(janela->isVisible());
    const QScreen* tela = janela->screen();
    const QRect area = tela->availableGeometry();
    // The frame geometry takes in the title bar and borders drawn by the window manager. Testing
    // the inner rectangle alone would let a title bar stick out of the screen unnoticed.
    const QRect moldura = janela->frameGeometry();
    const auto texto = [](const QRect& r) {
      return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at " + std::to_string(r.x()) +
             ", " + std::to_string(r.y());
    };
    EXPECT_TRUE(area.contains(moldura)) << nome << ": " << texto(moldura) << " on " << texto(area);
    // The least size at which the layout can give its controls their room. A window forced below
    // it would squeeze or cut them even while lying whole on the screen.
    const QSize minimo = janela->minimumSizeHint();
    EXPECT_GE(janela->width(), minimo.width()) << nome << ": its controls need " << minimo.width();
    EXPECT_GE(janela->height(), minimo.height()) << nome << ": its controls need " << minimo.height();
    // A window without this property yields an invalid size and skips the comparison. A maximised
    // window skips it too, since its size then comes from the screen and not from the rule.
    const QSize regra = janela->property("tamanhoRegraTela").toSize();
    if (regra.isValid() && !janela->isMaximized()) {
      EXPECT_EQ(janela->size(), regra) << nome << ": " << texto(moldura);
    }
    QRect centro = area;
    if (abaixoDoMenu)
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(w); m && m != janela && m->isVisible() && m->menuBar()->isVisible()) {
          // The lower edge of the menu bar in screen coordinates, the same system as the frame and
          // the available area it is compared with.
          const int fundo = m->menuBar()->mapToGlobal(QPoint(0, m->menuBar()->height())).y();
          EXPECT_GE(moldura.top(), fundo) << nome << ": " << texto(moldura);
          // setTop moves the upper edge and leaves the lower one, so the centre moves down. With
          // an area of rows 0 to 767 and a menu bar ending at 50, the expected centre goes from
          // row 383 to row 408.
          centro.setTop(std::max(centro.top(), fundo));
        }
    if (centrada) {
      // The pixel of tolerance covers whole-number rounding: an even width or height has no middle
      // pixel, and QRect::center rounds it.
      EXPECT_NEAR(moldura.center().x(), centro.center().x(), 1) << nome << ": " << texto(moldura);
      EXPECT_NEAR(moldura.center().y(), centro.center().y(), 1) << nome << ": " << texto(moldura);
    }
    janela->hide();
    QApplication::processEvents();
    // Reached when the window did become visible, even if a measurement failed; the ASSERT on
    // visibility returns before it.
    ++conferidas;
  }

  int conferidas = 0;
};

// Walks through the program's windows in one run. Each block destroys its windows before the next
// begins, and where a TFormulariosDoComando is used it is declared first, so that it outlives the
// windows declared after it. The contexts and keys that a window reads are set before that window
// is opened.
TEST_F(JanelasNaTelaTest, EveryWindowOpensWholeOnTheScreen) {
  // This is the full screen size, panels included, because it identifies the screen the test was
  // started on. Confere measures against the available area instead.
  const QSize tela = QGuiApplication::primaryScreen()->geometry().size();
  ASSERT_TRUE(tela == QSize(1024, 768) || tela == QSize(1280, 1024))
      << "runs on the screens of its CTest entries, not on " << tela.width() << " x " << tela.height();

  carregaArquivo(); // the import pages read the work tables too

  // The main window and the windows made at start.
  Confere(programa.principal(), "main window", false);
  {
    gdlumo::TfmSplash splash;
    Confere(&splash, "splash");
  }
  Confere(programa.dicas(), "tips");
  {
    gdlumo::TfmPesq pesquisa;
    Confere(&pesquisa, "survey");
    gdlumo::TfmGeraIndice indices;
    Confere(&indices, "index rebuild");
    gdlumo::TfmSobre sobre;
    Confere(&sobre, "about");
  }

  // New declaration, lists, deletion, the data-entry forms.
  {
    gdlumo::TFormulariosDoComando comando;
    gdlumo::TfmNovaDecl nova;
    Confere(&nova, "new declaration");
    gdlumo::TfmTipoInscricao tipo;
    Confere(&tipo, "kind of registration");
    Confere(gdlumo::fmSemEmpregados(), "without employees");
  }
  {
    gdlumo::TFormulariosDoComando comando;
    Confere(programa.listaEstabelecimentos(), "establishment list");
    gdlumo::ContextoEstabelecimento() = {"2009", "00", "EMPRESA LIMPA", "1", gdlumo_test::limpa::kInscricao,
                                         "00000000000000", false};
    Confere(gdlumo::fmConEmpreg(), "employee list");
    gdlumo::TfmExcluir exclusao;
    exclusao.DefineChave({"2009", gdlumo_test::limpa::kInscricao, "00"});
    Confere(&exclusao, "deletion");
  }
  {
    gdlumo::TFormulariosDoComando comando;
    gdlumo::TfmDadosEstab estabelecimento;
    estabelecimento.AnoBaseEstab = "2009";
    estabelecimento.InscricaoEstab = gdlumo_test::limpa::kInscricao;
    estabelecimento.PrefixoEstab = "00";
    Confere(&estabelecimento, "establishment form");
  }
  {
    gdlumo::TFormulariosDoComando comando;
    gdlumo::TChaveVinculo chave;
    chave.anoBase = "2009";
    chave.inscricao = gdlumo_test::limpa::kInscricao;
    chave.prefixo = "00";
    chave.tipoInscricao = "1";
    chave.ceiVinculado = "00000000000000";
    gdlumo::ChaveVinculo() = chave;
    gdlumo::TfmDadosEmpreg empregado;
    bool semVinculos = false;
    // Abre has to succeed before the form is looked at: the form needs the key set just above to
    // find its employee.
    ASSERT_TRUE(empregado.Abre(semVinculos));
    Confere(&empregado, "employee form");
  }

  // The pick windows.
  Confere(gdlumo::fmTb8Cnae(), "activity pick");
  Confere(gdlumo::frmT8Munic(), "municipality pick");
  // The activity table is left out of this list because its window, made at start, was looked at
  // above.
  for (const auto tabela : {gdlumo::TabelaSelecao::Cbo, gdlumo::TabelaSelecao::NaturezaJuridica,
                            gdlumo::TabelaSelecao::Instrucao, gdlumo::TabelaSelecao::TipoAdmissao,
                            gdlumo::TabelaSelecao::TipoSalario, gdlumo::TabelaSelecao::Vinculo,
                            gdlumo::TabelaSelecao::Desligamento, gdlumo::TabelaSelecao::Nacionalidade,
                            gdlumo::TabelaSelecao::Raca, gdlumo::TabelaSelecao::Afastamento,
                            gdlumo::TabelaSelecao::Deficiencia, gdlumo::TabelaSelecao::Meses}) {
    gdlumo::TfmSelecaoCodigo escolha(tabela);
    // The number serves as a label in failure messages. The temporary string lives until the whole
    // call ends, so the pointer stays valid for all of Confere.
    Confere(&escolha, ("pick of table " + std::to_string(static_cast<int>(tabela))).c_str());
  }

  // The bulk wizards.
  {
    gdlumo::TfmCopEstabRegras regras;
    Confere(&regras, "transfer rules");
    gdlumo::TfmCopEstab00 p0;
    Confere(&p0, "transfer 0");
    // The later pages are obtained from the first one, so p0 must stay alive while they are on the
    // screen.
    Confere(p0.pagina1(), "transfer 1");
    Confere(p0.pagina2(), "transfer 2");
    Confere(p0.pagina3(), "transfer 3");
  }
  {
    gdlumo::TfmExclMult00 p0;
    Confere(&p0, "multiple deletion 0");
    Confere(p0.pagina1(), "multiple deletion 1");
    Confere(p0.pagina2(), "multiple deletion 2");
    Confere(p0.pagina3(), "multiple deletion 3");
    Confere(p0.pagina4(), "multiple deletion 4");
  }
  {
    gdlumo::TfmAltVinculo00 p0;
    Confere(&p0, "bond change 0");
    Confere(p0.pagina1(), "bond change 1");
    Confere(p0.pagina2(), "bond change 2");
  }

  // Verification, analysis, import.
  {
    gdlumo::TfmVerInco00 p0;
    Confere(&p0, "verification 0");
    gdlumo::TfmVerInco02 p2;
    Confere(&p2, "verification 2");
  }
  {
    gdlumo::TfmAnalis00 p0;
    Confere(&p0, "analysis 0");
    gdlumo::TfmAnalis01 p1;
    Confere(&p1, "analysis 1");
    gdlumo::TfmAnalis02 p2;
    Confere(&p2, "analysis 2");
    gdlumo::TfmAnalisRegras regras;
    Confere(&regras, "analysis rules");
  }
  {
    gdlumo::TfmImport00 p0(QStringLiteral("2009"));
    Confere(&p0, "import 0");
    gdlumo::TfmImport01 p1(QStringLiteral("2009"), nullptr);
    Confere(&p1, "import 1");
    gdlumo::TfmImport02 p2(2009, false);
    Confere(&p2, "import 2");
    gdlumo::TfmImport03 p3(2009, nullptr);
    Confere(&p3, "import 3");
  }

  // Recording and retification.
  {
    gdlumo::TfmDadosResp responsavel;
    Confere(&responsavel, "responsible");
  }
  {
    // The first page holds the data and the list of establishments that the later pages are built
    // on. Declared first, it is destroyed last, so what they refer to does not go away under them.
    gdlumo::TfmGravaDecl00 p0;
    Confere(&p0, "recording 0");
    gdlumo::TfmGravaDecl02 p2(p0.Dados(), p0.lbEmpresas00());
    Confere(&p2, "recording 2");
    gdlumo::TfmGravaDecl01 p1(p0.Dados(), p0.lbEmpresas00(), nullptr);
    Confere(&p1, "recording 1");
    gdlumo::TfmGravaDecl03 p3(p0.Dados(), p0.lbEmpresas00());
    Confere(&p3, "recording 3");
    gdlumo::TfmGravaDecl04 p4(p0.Dados());
    Confere(&p4, "recording 4");
  }
  {
    gdlumo::TfmRetifRegras regras;
    Confere(&regras, "retification rules");
    gdlumo::TfmRetifDecl01 p1;
    Confere(&p1, "retification 1");
    gdlumo::TfmRetifDecl02 p2(p1.Dados());
    Confere(&p2, "retification 2");
  }

  // Transmission, consultation, printing.
  {
    gdlumo::TfmTransmite transmissao;
    Confere(&transmissao, "transmission");
    gdlumo::TfmTransmite protocolo;
    // The same class serves both windows. The mode is set before the window is shown, so that it
    // is measured with the contents of the print mode.
    protocolo.DefineModoImpressao();
    Confere(&protocolo, "protocol");
  }
  {
    gdlumo::TfmConsultaDisquete arquivo;
    Confere(&arquivo, "consultation file");
  }
  carregaArquivo(); // the pages read what the file put into the work tables
  {
    gdlumo::TPaginasConsulta paginas(nullptr, banco);
    Confere(paginas.Pagina1(), "consultation 1", true, true);
    Confere(paginas.Pagina2(), "consultation 2", true, true);
    Confere(paginas.Pagina3(), "consultation 3", true, true);
    // Page 4 is prepared before it is shown, here and in the font test below.
    paginas.Pagina4()->Prepara();
    Confere(paginas.Pagina4(), "consultation 4", true, true);
    Confere(paginas.Pagina5(), "consultation 5", true, true);
  }
  {
    gdlumo::TAssistenteImpressao impressao(nullptr, gdlumo::TabelasDeclaracao(), "2009");
    Confere(impressao.Pagina1(), "printing 1");
    Confere(impressao.Pagina2(), "printing 2");
    Confere(impressao.Pagina3(), "printing 3");
    Confere(impressao.Pagina4(), "printing 4");
  }
  {
    platform::report::PreviewWindow previa(programa.principal(), QString::fromUtf8("Visualização do Relatório"));
    Confere(&previa, "preview", false);
  }
  {
    gdlumo::TfmBackup00 copia;
    Confere(&copia, "backup");
    gdlumo::TfmRestore00 restauracao;
    Confere(&restauracao, "restore");
  }
  // Guards against windows dropping out quietly. The calls above add up to 75, counting the twelve
  // pick windows of the loop, so the bound of 60 leaves slack for a few to be removed.
  EXPECT_GE(conferidas, 60);
}

// The notices keep one size, so that the window manager frames them whole
// (a window that can be resized gets resize grips along its bottom edge).
TEST_F(JanelasNaTelaTest, TheNoticesKeepOneSize) {
  // In Qt a window is of fixed size when its minimum and maximum are equal, and that is what the
  // checks below compare. The casts give the two different classes one pointer type for the loop.
  gdlumo::TfmRetifRegras regras;
  for (QDialog* aviso : {static_cast<QDialog*>(&regras), static_cast<QDialog*>(gdlumo::fmSemEmpregados())}) {
    ASSERT_NE(aviso, nullptr);
    SCOPED_TRACE(aviso->objectName().toStdString());
    aviso->show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(aviso->minimumSize(), aviso->maximumSize());
    EXPECT_EQ(aviso->size(), aviso->minimumSize());
    aviso->hide();
  }
}

// The new declaration, the establishment form, the wizards and the backup
// windows keep one size too: no resize grips along their bottom edge, below
// their buttons. What they show may still grow them, never cut.
TEST_F(JanelasNaTelaTest, TheFormsAndWizardsKeepOneSize) {
  gdlumo::TFormulariosDoComando comando;
  gdlumo::TfmNovaDecl nova;
  gdlumo::TfmDadosEstab estabelecimento;
  estabelecimento.AnoBaseEstab = "2009";
  estabelecimento.InscricaoEstab = gdlumo_test::limpa::kInscricao;
  estabelecimento.PrefixoEstab = "00";
  gdlumo::TfmAnalis00 analise;
  gdlumo::TfmVerInco02 verificacao;
  gdlumo::TfmRestore00 restauracao;
  for (QWidget* janela : std::initializer_list<QWidget*>{&nova, &estabelecimento, &analise, &verificacao, &restauracao}) {
    SCOPED_TRACE(janela->objectName().toStdString());
    janela->show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(janela->minimumSize(), janela->maximumSize());
    EXPECT_EQ(janela->size(), janela->minimumSize());
    janela->hide();
    QApplication::processEvents();
  }
  // A control that appears and needs more room grows the window.
  restauracao.show();
  // The layout must have settled before the height is taken, or the growth would be measured from
  // a passing size.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  const QSize antes = restauracao.size();
  // The form is the parent and deletes this widget with itself. Asking for 100 pixels more than
  // the whole window guarantees that it cannot fit: a window 400 high has to become at least 500.
  auto* alto = new QWidget(&restauracao);
  alto->setMinimumHeight(antes.height() + 100);
  restauracao.layout()->addWidget(alto);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_GE(restauracao.height(), antes.height() + 100);
  // Growing must move both limits together, or the window would become resizable from then on.
  EXPECT_EQ(restauracao.minimumSize(), restauracao.maximumSize());
  restauracao.hide();
}

// On these screens the font grows: the boxes, the columns and the memos
// still show their values whole.
TEST_F(JanelasNaTelaTest, TextsShowWholeAtTheGrownFont) {
  // The consultation of a file, on the establishment with employees.
  carregaArquivo();
  {
    gdlumo::TPaginasConsulta paginas(nullptr, banco);
    Confere(paginas.Pagina1(), "consultation 1", true, true);
    // Confere left the page hidden, and ConfereCaixas skips boxes that are not visible, so the
    // page has to be shown again.
    paginas.Pagina1()->show();
    ConfereCaixas(paginas.Pagina1(), "consultation 1");
    paginas.Pagina1()->hide();
    gdlumo::TfmConsulta02* lista = paginas.Pagina2();
    lista->show();
    QApplication::processEvents();
    ConfereColunas(lista->grEmp(), "establishment list");
    lista->hide();
    // Chosen before pages 3 and 5 are shown, because they display the establishment held in the
    // session that the pages share.
    paginas.Sessao().estabelecimento = 1;
    for (gdlumo::TPaginaConsulta* pagina : {static_cast<gdlumo::TPaginaConsulta*>(paginas.Pagina3()),
                                            static_cast<gdlumo::TPaginaConsulta*>(paginas.Pagina5())}) {
      if (pagina == paginas.Pagina5()) {
        paginas.Pagina4()->Prepara();
        paginas.Pagina4()->show();
        QApplication::processEvents();
        ConfereColunas(paginas.Pagina4()->grEmpregados(), "employee list");
        paginas.Pagina4()->hide();
      }
      pagina->show();
      QApplication::processEvents();
      auto* abas = pagina->findChild<QTabWidget*>();
      ASSERT_NE(abas, nullptr);
      // The boxes of the other tabs count as hidden, so every tab is brought forward in turn. Each
      // must have at least one filled box of fixed width, or ConfereCaixas fails for it.
      for (int i = 0; i < abas->count(); ++i) {
        abas->setCurrentIndex(i);
        QApplication::processEvents();
        ConfereCaixas(pagina, (pagina->windowTitle() + " / " + abas->tabText(i)).toStdString().c_str());
      }
      pagina->hide();
    }
  }

  // The employee list: the PIS, the date and the CBO whole beside the name,
  // nothing behind a scroll bar.
  {
    gdlumo::TFormulariosDoComando comando;
    gdlumo::ContextoEstabelecimento() = {"2009", "00", "EMPRESA LIMPA", "1", gdlumo_test::limpa::kInscricao,
                                         "00000000000000", false};
    gdlumo::TfmConEmpreg* lista = gdlumo::fmConEmpreg();
    Confere(lista, "employee list");
    lista->show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QTableView* grade = lista->grade();
    // The two employees laid in by SetUp. With fewer rows the widths below would be checked
    // against less text than intended.
    ASSERT_EQ(grade->model()->rowCount(), 2);
    QHeaderView* cabecalho = grade->horizontalHeader();
    const int margem = grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 1;
    // A scroll bar whose maximum is 0 has nothing to scroll to, whether or not it is drawn.
    EXPECT_EQ(grade->horizontalScrollBar()->maximum(), 0);
    for (int c = 0; c < cabecalho->count(); ++c) {
      SCOPED_TRACE(c);
      // The right edge of each column, the name's included, must fall inside the visible part of
      // the grid.
      EXPECT_LE(cabecalho->sectionViewportPosition(c) + cabecalho->sectionSize(c), grade->viewport()->width());
      if (c == 1) continue; // the name takes what is left
      // The size hint covers the column's title; the loop below then covers the values, which may
      // be wider than it.
      EXPECT_GE(cabecalho->sectionSize(c), cabecalho->sectionSizeHint(c));
      for (int l = 0; l < grade->model()->rowCount(); ++l) {
        const QString texto = grade->model()->index(l, c).data().toString();
        EXPECT_GE(cabecalho->sectionSize(c), QFontMetrics(grade->font()).horizontalAdvance(texto) + 2 * margem)
            << texto.toStdString();
      }
    }
    lista->hide();
  }

  // The recording date, typed.
  {
    gdlumo::TfmGravaDecl00 p0;
    gdlumo::TfmGravaDecl03 p3(p0.Dados(), p0.lbEmpresas00());
    p3.show();
    QApplication::processEvents();
    // The page has two sets of these fields, and both are filled and measured whichever of them it
    // has in front.
    for (const auto* campos : {&p3.CamposPronto(), &p3.CamposAvisos()}) {
      campos->data->show();
      campos->data->DefineValor("25022010");
      campos->crea->setText(QStringLiteral("123456789012"));
    }
    QApplication::processEvents();
    for (const auto* campos : {&p3.CamposPronto(), &p3.CamposAvisos()}) {
      // Measured against the written-out text and not against what the box displays, so a box that
      // failed to take its value could not pass by showing less.
      EXPECT_GE(Espaco(campos->data), QFontMetrics(campos->data->font()).horizontalAdvance(QStringLiteral("25/02/2010")) + 1);
      EXPECT_GE(Espaco(campos->crea), QFontMetrics(campos->crea->font()).horizontalAdvance(QStringLiteral("123456789012")) + 1);
    }
  }

  // The number of a new declaration, a CNPJ in its mask.
  {
    gdlumo::TFormulariosDoComando comando;
    gdlumo::TfmNovaDecl nova;
    nova.show();
    QApplication::processEvents();
    // The backslashes make the separators literal, so the 14 digits 11222333000181 show as
    // 11.222.333/0001-81, 18 characters. The mask goes in before the value, and the width is then
    // checked with the separators in place.
    nova.deInscricao()->DefineMascara(QStringLiteral("99\\.999\\.999\\/9999\\-99;0;_"));
    nova.deInscricao()->DefineValor("11222333000181");
    EXPECT_EQ(nova.deInscricao()->displayText(), "11.222.333/0001-81");
    ConfereCaixas(&nova, "new declaration");
  }

  // The print instructions of the protocol window, every line.
  {
    gdlumo::TfmTransmite protocolo;
    protocolo.DefineModoImpressao();
    protocolo.show();
    QApplication::processEvents();
    QPlainTextEdit* memo = protocolo.memoImprime();
    // A new cursor stands at the start of the document, so one marks the first line and the other
    // is moved to the last. Both ends are checked: a memo scrolled down would show its last line
    // but have the first above its upper edge.
    QTextCursor inicio(memo->document());
    QTextCursor fim(memo->document());
    fim.movePosition(QTextCursor::End);
    EXPECT_GE(memo->cursorRect(inicio).top(), 0);
    EXPECT_LE(memo->cursorRect(fim).bottom(), memo->viewport()->height())
        << memo->document()->lineCount() << " lines in " << memo->viewport()->height() << " pixels";
  }
}

// The long titles of codes in the employee form (the bond, the dismissal
// cause) show whole, wrapped over the lines they need. A title cut in a
// box of one line shows whole as a tool tip on hovering; a title that fits
// has no tool tip.
TEST_F(JanelasNaTelaTest, CodeTitlesShowWholeInTheEmployeeForm) {
  {
    // The row is changed and committed before the form is opened, so that the form reads a
    // dismissal cause and has its long title to show.
    platform::table::Transaction t(banco, {"bd8vinc"});
    t.exec("update bd8vinc set CoCausaDesligamento = '11', DaDesligamentoEmpregado = '3011' where NoEmpregado = ?",
           {"MARIA SOUZA"});
    t.commit();
  }
  gdlumo::TFormulariosDoComando comando;
  const Linha maria = gdlumo_test::limpa::vinculo("12345678919", "MARIA SOUZA");
  gdlumo::TChaveVinculo chave = gdlumo_test::limpa::chave(maria);
  // The key is made from the unchanged sample row, not from the table, so it has to be given the
  // same dismissal value that the update wrote.
  chave.desligamento = "3011";
  gdlumo::ChaveVinculo() = chave;
  gdlumo::TfmDadosEmpreg empregado;
  bool semVinculos = false;
  ASSERT_TRUE(empregado.Abre(semVinculos));
  empregado.show();
  QApplication::processEvents();
  // The page of the control in front, as the clerk sees it.
  const auto traz = [&](QWidget* controle) {
    // Climbs from the control through its parents; indexOf gives -1 for anything that is not a
    // page, so just the page holding the control is brought forward. The passes of the event loop
    // let its layout finish before it is measured.
    for (QWidget* w = controle; w; w = w->parentWidget())
      if (empregado.pcEmpregados()->indexOf(w) >= 0) empregado.pcEmpregados()->setCurrentWidget(w);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  const struct {
    const char* caixa;
    const char* titulo;
  } longos[] = {
      {"edTxVinculo",
       "Trabalhador urbano vinculado a empregador pessoa jurídica por contrato regido pela CLT, por prazo indeterminado"},
      {"edTxDesligamento",
       "Rescisão de contrato de trabalho sem justa causa, por iniciativa do empregador, ou exoneração de ofício de "
       "servidor"},
  };
  for (const auto& l : longos) {
    SCOPED_TRACE(l.caixa);
    // The cast gives null for a missing control as well as for one of another class, so the check
    // below also proves that this is a box of several lines.
    auto* memo = qobject_cast<QPlainTextEdit*>(empregado.Controle(l.caixa));
    ASSERT_NE(memo, nullptr);
    traz(memo);
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf8(l.titulo));
    QTextCursor fim(memo->document());
    fim.movePosition(QTextCursor::End);
    EXPECT_LE(memo->cursorRect(fim).bottom(), memo->viewport()->height());
    // No scrolling either way means that the title is wrapped within the width and fits the
    // height, with no part left outside.
    EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
    // The box's rectangle is carried over to the form's coordinates, to show that the box itself
    // does not run past the form's edge.
    const QRect onde(memo->mapTo(&empregado, QPoint(0, 0)), memo->size());
    EXPECT_TRUE(empregado.rect().contains(onde));
  }

  // Returns the tip the box shows on hovering, or an empty text if there is none. The old tip is
  // waited out first, because hideText may take a moment and a tip still up would be taken for
  // this box's. The minute is an upper limit; the wait ends as soon as the tip is gone.
  const auto dica = [&](QLineEdit* caixa) {
    traz(caixa);
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 60000));
    const QPoint meio = caixa->rect().center();
    QHelpEvent pedido(QEvent::ToolTip, meio, caixa->mapToGlobal(meio));
    QApplication::sendEvent(caixa, &pedido);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  QLineEdit* linha = empregado.Caixa("edTxInstrucao");
  ASSERT_NE(linha, nullptr);
  // Both long titles joined, so that the text overflows a box of one line at either screen size.
  const QString longo = QString::fromUtf8(longos[1].titulo) + QStringLiteral(" ") + QString::fromUtf8(longos[0].titulo);
  linha->setText(longo);
  // setText leaves the caret at the end and the box scrolled to it; going back to 0 shows the
  // beginning of the title, as when a form is first opened.
  linha->setCursorPosition(0);
  EXPECT_TRUE(gdlumo::TextoCortado(linha));
  EXPECT_EQ(dica(linha), longo);
  // The short title comes after the long one in the same box, which also shows that the earlier
  // tip is not kept.
  linha->setText(QString::fromUtf8("Analfabeto"));
  EXPECT_FALSE(gdlumo::TextoCortado(linha));
  EXPECT_TRUE(dica(linha).isEmpty());
  QToolTip::hideText();
  empregado.hide();
}

} // namespace
