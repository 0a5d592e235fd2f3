/*
 * Takes one recorded declaration through transmission, consultation and protocol printing by
 * driving the program's own windows, and returns what was seen on the way. The transmission
 * program and the receipt library are installed first, then two menu commands run in turn, each
 * with a script of steps that acts on the windows it opens. What the first command leaves, the
 * receipt file and the list's columns, is what the second one's printed protocol is compared with,
 * so their order matters. Most checks are non-fatal, so a result partly filled still comes back
 * after a failure.
 */
#include "PassoTransmissao.h"

#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/assistentes/Roteiro.h"
#include "gdlumo/ui/consulta/PaginasConsulta.h"
#include "gdlumo/ui/transmissao/ListagemTransmissao.h"
#include "gdlumo/ui/transmissao/ReciboTransmissao.h"
#include "gdlumo/ui/transmissao/TfmTransmite.h"
#include "platform/text/Cp1252.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "platform/printing/PrintJob.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/ReportTestSupport.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace passo_transmissao {

namespace fs = std::filesystem;
using assistentes_teste::aberta;
using assistentes_teste::Roteiro;
using gdlumo::TfmTransmite;
using platform::report::PreviewWindow;

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// An environment variable set for the step (the programs it starts inherit
// it) and put back as it was afterwards.
class Variavel {
public:
  // The old state is read in the initializers, before the body overwrites it. Whether the variable
  // existed is kept apart from its value, so that one set to an empty text is put back empty
  // instead of being removed.
  Variavel(const char* nome, const QByteArray& valor)
      : nome_(nome), tinha_(qEnvironmentVariableIsSet(nome)), antigo_(qgetenv(nome)) {
    qputenv(nome, valor);
  }
  ~Variavel() {
    if (tinha_)
      qputenv(nome_, antigo_);
    else
      qunsetenv(nome_);
  }
  // A copy would restore the variable a second time, and the first of the two to go would do so
  // while the step still needs the new value.
  Variavel(const Variavel&) = delete;
  Variavel& operator=(const Variavel&) = delete;

private:
  // Only the pointer is kept, so the name must outlive the object; a string literal or a constant
  // does.
  const char* nome_;
  bool tinha_;
  QByteArray antigo_;
};

// The drive table as SUITE_DRIVES spells it, so that the transmission
// program started from the step sees the drives the program sees.
QByteArray TabelaDrives() {
  // Builds entries such as "C=/tmp/disco:fixed", joined by ";" with none at the end. Letters
  // without a drive are left out, and a type other than removable or CD-ROM is written as "fixed".
  QByteArray r;
  for (char l = 'A'; l <= 'Z'; ++l) {
    const auto d = platform::DriveTable::instance().drive(l);
    if (!d) continue;
    const char* tipo = d->type == platform::DriveType::Removable ? "removable"
                       : d->type == platform::DriveType::CdRom   ? "cdrom"
                                                                 : "fixed";
    if (!r.isEmpty()) r += ';';
    // The letter is made a one-character array first: l + '=' on two chars would add their codes
    // as integers.
    r += QByteArray(1, l) + '=' + QByteArray::fromStdString(d->folder.string()) + ':' + tipo;
  }
  return r;
}

// The transmission program where the program's settings point (on the
// drive table's C:) and the receipt library in the program folder.
fs::path InstalaSubstitutos(const fs::path& pastaPrograma) {
  const gdlumo::TParametrosPrograma& p = gdlumo::ParametrosPrograma();
  // The setting holds a Windows path in code page 1252, so it is converted to UTF-8 before the
  // drive table maps it to a real folder. The drive table must therefore be set before this runs.
  const fs::path programa = platform::toLocalPath(platform::cp1252ToUtf8(p.CaminhoTransmissor));
  fs::create_directories(programa.parent_path());
  fs::copy_file(LUMONET_ARQUIVO, programa, fs::copy_options::overwrite_existing);
  // The program logs each start beside itself.
  fs::remove(programa.parent_path() / "Substituto.log");
  fs::copy_file(TERVOX32_ARQUIVO, pastaPrograma / gdlumo::kBibliotecaRecibo, fs::copy_options::overwrite_existing);
  // The caller needs this path to find the log, which lies in the same folder.
  return programa;
}

// Runs a command of the main window while the steps drive the windows it
// opens. Windows left up after the limit are named in the failure and
// closed, so that a stall ends the step.
void ExecutaComando(gdlumo::TfmGDLUMO& principal, gdlumo::Comando comando, Roteiro& roteiro) {
  // The ASSERTs here leave this function only; the caller goes on after a failure.
  QAction* acao = principal.acao(comando);
  ASSERT_NE(acao, nullptr);
  ASSERT_TRUE(acao->isEnabled()) << acao->text().toStdString();
  constexpr int kLimiteSegundos = 90;
  QTimer vigia;
  int segundos = 0;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    // One tick a second: the first 89 do nothing, and the 90th reports and starts closing.
    if (++segundos < kLimiteSegundos) return;
    std::string abertas;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w != &principal) abertas += w->metaObject()->className() + std::string(" ");
    // Equality makes the failure appear once, while the closing below is repeated on each later
    // tick, for windows that were still up or opened since.
    if (segundos == kLimiteSegundos) ADD_FAILURE() << acao->text().toStdString() << ": windows left up: " << abertas;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w != &principal) {
        if (auto* d = qobject_cast<QDialog*>(w))
          d->reject();
        else
          w->close();
      }
  });
  // Started before the trigger, because the command may stay inside its windows' event loops until
  // they close, and only there can the timer fire.
  vigia.start(1000);
  acao->trigger();
  // Steps still due after the command returned get up to 100 short rounds of events, about two
  // seconds at the most.
  for (int i = 0; i < 100 && !roteiro.concluido(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(roteiro.concluido()) << acao->text().toStdString() << ": steps done " << roteiro.feitos();
}

// The row of the file in the window's list, -1 when it is not listed.
int LinhaDe(TfmTransmite* j, const fs::path& arquivo) {
  // The position in ArquivosListados is used as the row of the tree, so the two must stay in the
  // same order. Paths are compared as spelled, not resolved on disk.
  const auto& listados = j->ArquivosListados();
  for (size_t i = 0; i < listados.size(); ++i)
    if (listados[i] == arquivo) return static_cast<int>(i);
  return -1;
}

// The row must be a listed one: topLevelItem returns null for any other, -1 included.
int Figura(TfmTransmite* j, int linha) {
  return j->EasyListview1()->topLevelItem(linha)->data(0, Qt::UserRole).toInt();
}

// The file's row clicked; false (and a failure) when it is not listed.
bool Seleciona(TfmTransmite* j, const fs::path& arquivo) {
  // An EXPECT with a return stands here since ASSERT cannot be used in a function that returns a
  // value.
  const int linha = LinhaDe(j, arquivo);
  EXPECT_GE(linha, 0) << arquivo << " is not listed";
  if (linha < 0) return false;
  j->EasyListview1()->setFocus(Qt::MouseFocusReason);
  j->EasyListview1()->setCurrentItem(j->EasyListview1()->topLevelItem(linha));
  return true;
}

std::string Texto(const QString& s) { return s.toStdString(); }

// The pages of the consultation, while one is up.
bool ConsultaAberta() { return aberta<gdlumo::TPaginaConsulta>() != nullptr; }

} // namespace

// Only the searched text has its white space collapsed here, so the lines must come in already
// simplified, as the protocol's do. A text that runs over two lines is not found.
bool Contem(const QStringList& linhas, const char* texto) {
  const QString procurado = u(texto).simplified();
  for (const QString& l : linhas)
    if (l.contains(procurado)) return true;
  return false;
}

// The program folder must already be pastaPrograma and the declaration must have no receipt yet;
// both are checked before a window is opened.
ResultadoTransmissao TransmiteDeclaracao(gdlumo::TfmGDLUMO& principal, const fs::path& pastaPrograma,
                                         const fs::path& gravado, platform::ScriptedDialogs& dialogos) {
  ResultadoTransmissao r;
  const fs::path transmissor = InstalaSubstitutos(pastaPrograma);
  EXPECT_EQ(platform::programFolder(), pastaPrograma);
  const fs::path recibo = gdlumo::CaminhoRecibo(gravado);
  EXPECT_FALSE(fs::exists(recibo)) << "transmitted already";
  // Marks where this step's boxes begin, so that those shown earlier stay out of the result.
  const size_t caixasAntes = dialogos.shown().size();
  testsupport::TempDir saida;
  const fs::path pdf = saida.path() / "protocolo.pdf";
  Variavel drives("SUITE_DRIVES", TabelaDrives());
  // The printer the preview prints on writes this file.
  Variavel impressora(platform::kPrintToPdfVariable, QByteArray::fromStdString(pdf.string()));

  // "&Transmitir Declaração": the recorded file listed, sent, listed as
  // transmitted, then consulted.
  Roteiro envio;
  envio.em<TfmTransmite>("transmissão", [&](TfmTransmite* j) {
    EXPECT_EQ(j->windowTitle(), u("Transmissão via Internet"));
    EXPECT_FALSE(j->btnTransmite()->isEnabled());  // nothing listed yet
    j->BitBtnC()->click();
    int linha = LinhaDe(j, gravado);
    ASSERT_GE(linha, 0) << gravado << " is not listed";
    EXPECT_EQ(Figura(j, linha), gdlumo::FiguraGravada);
    EXPECT_EQ(j->EasyListview1()->topLevelItem(linha)->text(1), "");
    if (!Seleciona(j, gravado)) return;
    EXPECT_TRUE(j->btnTransmite()->isEnabled());
    j->btnTransmite()->click();
    // The row is looked up again, as sending may have changed the list. The check also relies on
    // the click above returning only when the sending is over.
    linha = LinhaDe(j, gravado);
    ASSERT_GE(linha, 0) << gravado << " is no longer listed";
    EXPECT_EQ(Figura(j, linha), gdlumo::FiguraTransmitida);
    const QTreeWidgetItem* item = j->EasyListview1()->topLevelItem(linha);
    // Read while the window is still up; these texts are compared later with the receipt, the
    // consultation and the printed protocol.
    r.numero = Texto(item->text(1));
    r.inscricao = Texto(item->text(2));
    r.prefixo = Texto(item->text(3));
    r.estabelecimentos = Texto(item->text(5));
    r.vinculos = Texto(item->text(6));
    Seleciona(j, gravado);
    r.janela = j->grab().toImage();
    j->btnConsulta()->click();
  });
  envio.em<gdlumo::TfmConsulta01>("consulta: responsável", [&](gdlumo::TfmConsulta01* p) {
    if (auto* c = p->findChild<QLineEdit*>(QStringLiteral("edInscricao"))) r.responsavel = Texto(c->text());
    p->bbDisquete()->click();
  });
  envio.em<gdlumo::TfmConsulta02>("consulta: estabelecimentos", [&](gdlumo::TfmConsulta02* p) {
    const QTableWidget* g = p->grEmp();
    for (int i = 0; i < g->rowCount(); ++i) {
      QStringList celulas;
      // A cell never filled has no item, and counts as empty text. The first two columns, joined
      // by " | ", are later matched against the listed inscription and prefix.
      for (int c = 0; c < g->columnCount(); ++c) celulas << (g->item(i, c) ? g->item(i, c)->text().trimmed() : "");
      r.estabelecimentosConsultados << celulas.join(" | ");
    }
    p->bbFechar()->click();
  });
  // This condition also holds before a consultation page opens, so the step has to stay after the
  // two that drive those pages.
  envio.quando("transmissão: cancelar", [] { return aberta<TfmTransmite>() && !ConsultaAberta(); },
               [] { aberta<TfmTransmite>()->btnCancelar()->click(); });
  ExecutaComando(principal, gdlumo::Comando::Transmitir, envio);

  // The hand-off named the file; the program was started once, with its
  // path alone, and left the receipt beside the file.
  const std::string entrega = testsupport::readFile(platform::toLocalPath("C:\\Lumonet.ini"));
  const std::string nome = gravado.filename().string();
  // The separator before the name makes sure that the whole file name matches, not the tail of a
  // longer one. For "X.dec" the text must end in "\X.dec2" or "/X.dec2" and a line break.
  EXPECT_TRUE(entrega.ends_with("\\" + nome + "2\r\n") || entrega.ends_with("/" + nome + "2\r\n")) << entrega;
  const std::string registro = testsupport::readFile(transmissor.parent_path() / "Substituto.log");
  // The log was removed at installation, so its single line break stands for a start made by this
  // step.
  EXPECT_EQ(std::count(registro.begin(), registro.end(), '\n'), 1) << registro;
  EXPECT_TRUE(registro.starts_with("argc=1 ")) << registro;
  const std::string linha = testsupport::readFile(recibo);
  // Without the line break 100 characters remain, just enough for the last field read below, ten
  // characters from offset 90.
  EXPECT_TRUE(linha.size() == 102 && linha.ends_with("\r\n")) << linha;
  r.recibo = linha.substr(0, std::min<size_t>(linha.size(), gdlumo::kTamanhoRecibo));
  // A receipt of another length was reported above if its line was not 102 bytes; the guard keeps
  // the field checks from reading past the end of a short one.
  if (r.recibo.size() == static_cast<size_t>(gdlumo::kTamanhoRecibo)) {
    EXPECT_EQ(r.numero, gdlumo::NumeroCrea(r.recibo.substr(0, 9)));
    EXPECT_EQ(r.numero.size(), 12u);
    // The receipt names the file's first establishment.
    const std::string cabecalho = testsupport::readFile(gravado).substr(0, 550);
    EXPECT_EQ(r.recibo.substr(9, 14), cabecalho.substr(6, 14));
  }
  EXPECT_FALSE(r.estabelecimentosConsultados.isEmpty());
  if (!r.estabelecimentosConsultados.isEmpty()) {
    EXPECT_TRUE(r.estabelecimentosConsultados[0].startsWith(QString::fromStdString(r.inscricao + " | " + r.prefixo)))
        << Texto(r.estabelecimentosConsultados[0]);
  }

  // "&Imprimir..." > "Protocolo de Transmissão": the transmitted row's
  // protocol previewed and printed.
  Roteiro impressao;
  impressao.em<TfmTransmite>("protocolo", [&](TfmTransmite* j) {
    EXPECT_EQ(j->windowTitle(), u("Imprimir Protocolo de Transmissão"));
    j->BitBtnC()->click();
    const int l = LinhaDe(j, gravado);
    ASSERT_GE(l, 0) << gravado << " is not listed";
    EXPECT_EQ(Figura(j, l), gdlumo::FiguraTransmitida);
    EXPECT_EQ(Texto(j->EasyListview1()->topLevelItem(l)->text(1)), r.numero);
    if (!Seleciona(j, gravado)) return;
    j->btnImprime()->click();
  });
  impressao.quando(
      "visualização",
      [] {
        // There is no current preview until the report opens one, and printing waits until its
        // pages have all been generated.
        PreviewWindow* w = PreviewWindow::current();
        return w && w->isVisible() && w->generationEnded();
      },
      [&] {
        PreviewWindow* w = PreviewWindow::current();
        r.visualizacao = w->grab().toImage();
        // The print dialog takes what it proposes: every page.
        w->setPrintDialog([](const platform::report::PrintChoice& proposta, int) { return std::optional(proposta); });
        auto* imprimir = w->findChild<QToolButton*>(QStringLiteral("Print"));
        ASSERT_NE(imprimir, nullptr);
        EXPECT_TRUE(imprimir->isEnabled());
        imprimir->click();
        w->findChild<QToolButton*>(QStringLiteral("ToolButton2"))->click();
      },
      true);
  impressao.quando("protocolo: cancelar", [] { return aberta<TfmTransmite>() && !PreviewWindow::current(); },
                   [] { aberta<TfmTransmite>()->btnCancelar()->click(); });
  ExecutaComando(principal, gdlumo::Comando::ImprimirProtocolo, impressao);

  // Without the PDF the protocol's lines stay empty, and the text checks below fail instead of the
  // reading.
  EXPECT_TRUE(fs::exists(pdf)) << "the protocol was not printed";
  if (fs::exists(pdf))
    for (const QString& pagina : reporttest::pdfPages(QString::fromStdString(pdf.string())))
      for (const QString& l : pagina.split('\n'))
        if (!l.simplified().isEmpty()) r.protocolo << l.simplified();
  const std::string protocolo = Texto(r.protocolo.join('\n'));
  EXPECT_TRUE(Contem(r.protocolo, "PROTOCOLO DE TRANSMISSÃO DA DECLARAÇÃO LUMO")) << protocolo;
  EXPECT_TRUE(Contem(r.protocolo, ("Número do recibo: " + r.numero).c_str())) << protocolo;
  EXPECT_TRUE(Contem(r.protocolo, ("Inscrição do estabelecimento: " + r.inscricao).c_str())) << protocolo;
  EXPECT_TRUE(Contem(r.protocolo, ("Estabelecimentos declarados: " + r.estabelecimentos).c_str())) << protocolo;
  EXPECT_TRUE(Contem(r.protocolo, ("Vínculos declarados: " + r.vinculos).c_str())) << protocolo;
  if (r.recibo.size() == static_cast<size_t>(gdlumo::kTamanhoRecibo)) {
    const std::string& l = r.recibo;
    // With "12022010" at offset 44 and "1015" at 52, this gives "12/02/2010 às 10:15".
    const std::string recebida = l.substr(44, 2) + "/" + l.substr(46, 2) + "/" + l.substr(48, 4) + " às " +
                                 l.substr(52, 2) + ":" + l.substr(54, 2);
    for (const std::string& esperado : {"Recebida em: " + recebida, "Código de controle do arquivo: " + l.substr(23, 10),
                                        "Código de controle do recibo: " + l.substr(90, 10)})
      EXPECT_TRUE(Contem(r.protocolo, esperado.c_str())) << esperado << "\n" << protocolo;
  }

  // Boxes of both commands are returned, in the order shown.
  for (size_t i = caixasAntes; i < dialogos.shown().size(); ++i) r.caixas << dialogos.shown()[i].text;
  return r;
}

} // namespace passo_transmissao
