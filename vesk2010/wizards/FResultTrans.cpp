/*
 * Sends the chosen delivery files one by one through a separately installed transmission library
 * and shows the outcome of each. Transmite prepares the panels and calls EnviaDeclaracoes, which
 * checks the installation, loads the library and runs the loop; what it throws comes back to
 * Transmite. The state is held in two parallel sequences: linhas_, where a two-character status is
 * put in front of the path, and mensagensEnvio_, with the text for the same index. The list's
 * delegate draws the status as an icon, and selecting a row shows its message. Unpacking progress
 * arrives through a free function and the global GaugeTransmissao, which is set only around a
 * library call.
 */
#include "vesk2010/wizards/FResultTrans.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "platform/files/IniFile.h"
#include "platform/processes/Library.h"
#include "platform/files/Paths.h"
#include "vesk2010/model/comum/Formatacao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/ui/Gauge.h"
#include "vesk2010/ui/Janelas.h"
#include "vesknet10/Vesknet10.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cstring>
#include <filesystem>
#include <limits>

namespace vesk {

namespace fs = std::filesystem;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Stands for several failures: no ini file, no library file in the folder it names, a library that
// does not load, or one without the expected export.
const char* const kNaoInstalado =
    "O Pondavix não está instalado no seu computador. Faça a cópia do programa da página da Secretaria da Tolvane "
    "do Brasil e instale-o.";
const char* const kDesatualizado =
    "A versão do Pondavix instalada no seu computador está desatualizada. Faça a cópia da versão correta da página "
    "da Secretaria da Tolvane do Brasil e instale-o.";
// Compared with "Versao" of the ini file. A missing entry is read as "0" and so falls below it,
// which gives the outdated message.
constexpr int kVersaoMinima = 200801;

// The status of a result line, or none for a file not sent yet.
QString Status(const QString& linha) {
  // "20C:\A.dec" gives "20", while a bare "C:\A.dec" starts with "C:" and gives an empty string,
  // so the delegate draws it without an icon and uncut.
  const QString s = linha.left(2);
  return s == QLatin1String("10") || s == QLatin1String("20") || s == QLatin1String("30") ||
                 s == QLatin1String("40")
             ? s
             : QString();
}

// Each line: the status icon at the left edge and the path 30 pixels on.
class TDelegadoResultado : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& i) const override {
    const QString linha = i.data(Qt::DisplayRole).toString();
    const QString status = Status(linha);
    const bool selecionada = opcao.state & QStyle::State_Selected;
    p->save();
    p->fillRect(opcao.rect, opcao.palette.brush(selecionada ? QPalette::Highlight : QPalette::Base));
    const QStyle* estilo = opcao.widget ? opcao.widget->style() : QApplication::style();
    // SP_CustomBase serves as "no icon": it stays when the line has no status, and the drawing
    // below is then skipped.
    QStyle::StandardPixmap figura = QStyle::SP_CustomBase;
    if (status == QLatin1String("30")) figura = QStyle::SP_BrowserReload;
    else if (status == QLatin1String("20")) figura = QStyle::SP_DialogApplyButton;
    else if (status == QLatin1String("40")) figura = QStyle::SP_MessageBoxWarning;
    else if (status == QLatin1String("10")) figura = QStyle::SP_MessageBoxCritical;
    // The icon shrinks with low rows: a height of 20 gives 16 pixels with 2 above and below, a
    // height of 14 gives 12 with 1.
    const int lado = std::min(16, opcao.rect.height() - 2);
    if (figura != QStyle::SP_CustomBase)
      estilo->standardIcon(figura).paint(p, QRect(opcao.rect.left() + 4, opcao.rect.top() + (opcao.rect.height() - lado) / 2, lado, lado));
    p->setPen(opcao.palette.color(selecionada ? QPalette::HighlightedText : QPalette::Text));
    // The icon covers at most pixels 4 to 20 from the left, so text starting at 30 never touches
    // it. Files without a status are indented as well, which keeps the paths aligned.
    const QRect texto = opcao.rect.adjusted(30, 0, -2, 0);
    p->drawText(texto, Qt::AlignVCenter | Qt::AlignLeft, status.isEmpty() ? linha : linha.mid(2));
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& i) const override {
    QSize s = QStyledItemDelegate::sizeHint(opcao, i);
    // At least 20 pixels, so that the 16-pixel icon is drawn in full size even with a small font.
    s.setHeight(std::max(s.height(), 20));
    return s;
  }
};

// The buffers handed to the library, zeroed for every file.
struct TBuffers {
  // Plain character arrays only: the sending loop clears the whole structure with memset, which a
  // member with a constructor, such as std::string, would not survive.
  char caminho[TFrResultTrans::TamanhoCaminho];
  char mensagem[TFrResultTrans::TamanhoMensagem];
  char retorno[TFrResultTrans::TamanhoRetorno];
};

// The file of the compression library the program links (loading it by that
// path gives the same instance).
fs::path ArquivoVesknet() {
  fs::path arquivo = platform::libraryFileOf(reinterpret_cast<const void*>(&::SetaGaugeTransmissao));
  return arquivo.empty() ? platform::programFolder() / "libvesknet10.so" : arquivo;
}

} // namespace

const char* const TFrResultTrans::MensagemCaminhoLongo =
    "O caminho do arquivo tem mais de 255 caracteres e não pode ser entregue ao Pondavix. Mova a declaração para "
    "uma pasta de nome mais curto e transmita-a novamente.";

// A free function, because the callback type has no parameter for an object; the gauge is found
// through the global. Calls outside a sending find it null and do nothing. Values are held within
// the gauge's range: with a maximum of 100, 130 shows as 100. The repaint is immediate because the
// sending loop does not return to the event loop between steps.
void ProgressoTransmissao(std::int32_t percentual) {
  if (!GaugeTransmissao) return;
  GaugeTransmissao->SetProgress(std::clamp<std::int64_t>(percentual, GaugeTransmissao->MinValue(),
                                                         GaugeTransmissao->MaxValue()));
  GaugeTransmissao->repaint();
  platform::pumpEvents();
}

TFrResultTrans::TFrResultTrans(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrResultTrans"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  pnTrans_ = new QWidget(this);
  pnTrans_->setObjectName(QStringLiteral("PnTrans"));
  auto* lt = new QVBoxLayout(pnTrans_);
  lt->setContentsMargins(4, 4, 4, 4);
  auto* divisor = new QSplitter(Qt::Vertical, pnTrans_);
  auto* pnResultado = new QWidget(divisor);
  pnResultado->setObjectName(QStringLiteral("PnResultado"));
  auto* lr = new QVBoxLayout(pnResultado);
  lr->setContentsMargins(0, 0, 0, 0);
  auto* titulo = new QLabel(u(" Resultados da transmissão"), pnResultado);
  QFont negrito = titulo->font();
  negrito.setBold(true);
  titulo->setFont(negrito);
  lr->addWidget(titulo);
  lbxResultado_ = new QListWidget(pnResultado);
  lbxResultado_->setObjectName(QStringLiteral("LbxResultado"));
  // The view does not take ownership of a delegate; the list as its parent is what deletes it.
  lbxResultado_->setItemDelegate(new TDelegadoResultado(lbxResultado_));
  lbxResultado_->setUniformItemSizes(true);
  DefineContextoAjuda(lbxResultado_, 16000);
  lr->addWidget(lbxResultado_, 1);
  auto* pnErros = new QWidget(divisor);
  pnErros->setObjectName(QStringLiteral("PnErros"));
  auto* le = new QVBoxLayout(pnErros);
  le->setContentsMargins(0, 0, 0, 0);
  auto* linhaGauge = new QHBoxLayout;
  lbDescomp_ = new QLabel(u("Descompactando a declaração... "), pnErros);
  lbDescomp_->setObjectName(QStringLiteral("LbDescomp"));
  lbDescomp_->hide();
  ggDescomp_ = new TGauge(pnErros);
  ggDescomp_->setObjectName(QStringLiteral("GgDescomp"));
  ggDescomp_->SetForeColor(QColor(0, 0, 255));
  ggDescomp_->setFixedHeight(18);
  ggDescomp_->hide();
  linhaGauge->addWidget(lbDescomp_);
  linhaGauge->addWidget(ggDescomp_, 1);
  le->addLayout(linhaGauge);
  meErro_ = new QPlainTextEdit(pnErros);
  meErro_->setObjectName(QStringLiteral("MeErro"));
  meErro_->setReadOnly(true);
  meErro_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DefineContextoAjuda(meErro_, 16000);
  le->addWidget(meErro_, 1);
  divisor->setStretchFactor(0, 3);
  divisor->setStretchFactor(1, 2);
  lt->addWidget(divisor);
  // Both panels start hidden. Transmite and the methods it calls decide which one appears, the
  // results or the notice with the site.
  pnTrans_->hide();
  layout->addWidget(pnTrans_, 1);

  pnDownLoad_ = new QWidget(this);
  pnDownLoad_->setObjectName(QStringLiteral("PnDownLoad"));
  pnDownLoad_->setMouseTracking(true);
  auto* ld = new QVBoxLayout(pnDownLoad_);
  ld->setContentsMargins(16, 16, 16, 16);
  lbPondavix_ = new QLabel(pnDownLoad_);
  lbPondavix_->setObjectName(QStringLiteral("LbPondavix"));
  lbPondavix_->setWordWrap(true);
  QFont grande(QStringLiteral("Arial"));
  grande.setPixelSize(14);
  grande.setBold(true);
  lbPondavix_->setFont(grande);
  ld->addWidget(lbPondavix_);
  lbSite_ = new QLabel(QString::fromLatin1(SiteOZT), pnDownLoad_);
  lbSite_->setObjectName(QStringLiteral("LbSite"));
  QFont sublinhado = lbSite_->font();
  sublinhado.setUnderline(true);
  lbSite_->setFont(sublinhado);
  lbSite_->setCursor(Qt::PointingHandCursor);
  lbSite_->setMouseTracking(true);
  lbSite_->setStyleSheet(QStringLiteral("color: #000080;"));
  ld->addWidget(lbSite_);
  ld->addStretch(1);
  // A QLabel has no click signal, so the filter supplies the click and the change of colour. Mouse
  // tracking on label and panel is what delivers moves with no button pressed.
  lbSite_->installEventFilter(this);
  pnDownLoad_->installEventFilter(this);
  pnDownLoad_->hide();
  layout->addWidget(pnDownLoad_, 1);

  // Two signals for one action: currentRowChanged covers the keyboard and new rows, itemClicked a
  // click on the row that is already current, which changes no row and would otherwise leave the
  // box as it is.
  connect(lbxResultado_, &QListWidget::currentRowChanged, this, [this](int linha) { MostraMensagem(linha); });
  connect(lbxResultado_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { MostraMensagem(lbxResultado_->row(item)); });
}

TFrResultTrans::~TFrResultTrans() {
  // Only this frame's own gauge is withdrawn; if the global points to another one, it stays.
  // Without this a late progress call would reach a deleted widget.
  if (GaugeTransmissao == ggDescomp_) GaugeTransmissao = nullptr;
}

// A move over the label brightens it and a move over the surrounding panel restores it, so no
// leave event is needed. The event is passed on to the base class, not consumed. Transmite
// disables the label when nothing was selected, and a release on it then has no effect.
bool TFrResultTrans::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::MouseMove) {
    if (objeto == lbSite_) lbSite_->setStyleSheet(QStringLiteral("color: #0000FF;"));
    else if (objeto == pnDownLoad_) lbSite_->setStyleSheet(QStringLiteral("color: #000080;"));
  } else if (objeto == lbSite_ && evento->type() == QEvent::MouseButtonRelease && lbSite_->isEnabled()) {
    NavegadorDisponivel(true);
  }
  return QWidget::eventFilter(objeto, evento);
}

// Clears the texts but not the list. With mensagensEnvio_ empty, MostraMensagem rejects any row,
// so clicking a remaining one leaves the box empty.
void TFrResultTrans::Limpa() {
  meErro_->clear();
  mensagensEnvio_.clear();
}

void TFrResultTrans::MostraMensagem(int linha) {
  // Row -1 comes from a list without a current row, and the list may hold rows before any message
  // exists. In both cases the box keeps its text.
  if (linha < 0 || linha >= static_cast<int>(mensagensEnvio_.size())) return;
  meErro_->setPlainText(platform::cp1252ToQString(mensagensEnvio_[static_cast<std::size_t>(linha)]));
}

void TFrResultTrans::MostraDownload(const QString& mensagem) {
  lbPondavix_->setText(mensagem);
  pnTrans_->hide();
  pnDownLoad_->show();
}

// One item per entry of linhas_, in the same order: AtualizaLinha and MostraMensagem use the row
// number as the index into the vectors.
void TFrResultTrans::AtualizaLista() {
  lbxResultado_->clear();
  for (const std::string& l : linhas_) lbxResultado_->addItem(platform::cp1252ToQString(l));
}

void TFrResultTrans::AtualizaLinha(int linha) {
  if (QListWidgetItem* item = lbxResultado_->item(linha))
    item->setText(platform::cp1252ToQString(linhas_[static_cast<std::size_t>(linha)]));
  // Painted at once, not queued: the next step may be a long library call during which a queued
  // paint would wait.
  lbxResultado_->viewport()->repaint();
}

void TFrResultTrans::Transmite() {
  platform::BusyCursor ampulheta;
  meErro_->clear();
  mensagensEnvio_.clear();
  algumaTransmitida_ = false;
  AtualizaLista();
  if (linhas_.empty()) {
    lbSite_->hide();
    lbSite_->setEnabled(false);
    MostraDownload(u("Nenhuma declaração foi selecionada."));
    return;
  }
  lbSite_->show();
  lbSite_->setEnabled(true);
  // Events are pumped during the sending, so a click could otherwise replace the message on
  // display. The list is enabled again after the try block, on success and on failure alike.
  lbxResultado_->setEnabled(false);
  try {
    EnviaDeclaracoes();
  } catch (const std::exception& e) {
    // The list is usable again and tells what happened; the line being sent
    // counts as failed.
    const QString texto = QString::fromLocal8Bit(e.what());
    // Only the line still marked "30" was interrupted: "30C:\A.dec" becomes "10C:\A.dec". Files
    // already finished keep their status and message.
    for (std::size_t i = 0; i < linhas_.size(); ++i)
      if (linhas_[i].starts_with("30")) {
        linhas_[i] = "10" + linhas_[i].substr(2, 1021);
        if (mensagensEnvio_.size() <= i) mensagensEnvio_.resize(i + 1);
        mensagensEnvio_[i] = platform::qstringToCp1252(texto);
        AtualizaLinha(static_cast<int>(i));
      }
    // The failure may come before the results panel was shown, for example when the library's
    // folder cannot be entered, so the panels are switched here too.
    pnDownLoad_->hide();
    pnTrans_->show();
    meErro_->setPlainText(texto);
  }
  lbxResultado_->setEnabled(true);
}

// Each check that fails shows its notice and returns before any file is touched. Once past them,
// the local guards do the cleaning up on return or exception, in reverse order of declaration: the
// callback and the libraries go first, the previous current folder comes back last.
void TFrResultTrans::EnviaDeclaracoes() {
  const fs::path ini = platform::resolveNoCase(platform::windowsFolder() / "pon-dax.ini");
  std::error_code erro;
  if (!fs::is_regular_file(ini, erro)) {
    MostraDownload(u(kNaoInstalado));
    return;
  }
  const platform::IniFile ponDax(ini);
  const std::int64_t numero =
      InteiroAte(ponDax.read("Pon-Dax", "Versao", "0"), std::numeric_limits<std::int32_t>::max()).value_or(0);
  if (numero < kVersaoMinima) {
    MostraDownload(u(kDesatualizado));
    return;
  }
  const fs::path pasta =
      platform::resolveNoCase(platform::toLocalPath(platform::cp1252ToUtf8(ponDax.read("Pon-Dax", "Path"))));
  const fs::path dll = platform::resolveNoCase(pasta / "VIXCOR21.DLL");
  if (!fs::is_regular_file(dll, erro)) {
    MostraDownload(u(kNaoInstalado));
    return;
  }
  // The library may look for its own files in the current folder. Every
  // relative path of the program resolves in the folder that was current
  // before, so that one is current again once the library is gone, however
  // the sending ends.
  std::error_code semPasta;
  // If the current folder cannot be read, the path stays empty and the destructor below restores
  // nothing.
  const fs::path pastaAnterior = fs::current_path(semPasta);
  struct VoltaPasta {
    const fs::path& pasta;
    ~VoltaPasta() {
      // The error code overload matters here: an exception leaving a destructor would end the
      // program.
      std::error_code e;
      if (!pasta.empty()) fs::current_path(pasta, e);
    }
  } voltaPasta{pastaAnterior};
  // This overload throws when the folder cannot be entered; Transmite catches it and shows the
  // text.
  fs::current_path(pasta);
  platform::Library biblioteca;
  if (!biblioteca.load(dll)) {
    MostraDownload(u(kNaoInstalado));
    return;
  }
  pnTrans_->show();
  pnTrans_->repaint();
  pnDownLoad_->hide();
  platform::pumpEvents(true);
  const auto envia = biblioteca.function<TEnviarDeclaracaoEx>("EnviarDeclaracaoEx");
  if (!envia) {
    biblioteca.free();
    MostraDownload(u(kNaoInstalado));
    return;
  }
  // The transmission library unpacks the file through the compression
  // library of this process; its progress moves the frame's gauge. Without
  // that library or export there is only no progress.
  platform::Library vesknet(ArquivoVesknet());
  using TSetaGauge = VeskProgresso (*)(VeskProgresso);
  const auto setaGauge = vesknet.function<TSetaGauge>("SetaGaugeTransmissao");
  if (setaGauge) setaGauge(&ProgressoTransmissao);
  // Whatever happens, the library keeps no call-back into this frame, and
  // the transmission library goes before the compression library.
  struct Libera {
    TSetaGauge setaGauge;
    platform::Library& biblioteca;
    platform::Library& vesknet;
    ~Libera() {
      if (setaGauge) setaGauge(nullptr);
      // Freed explicitly because the locals alone would go the other way round: vesknet, declared
      // later, would be destroyed before biblioteca. The callback is withdrawn before both, while
      // the code of setaGauge is still loaded.
      biblioteca.free();
      vesknet.free();
    }
  } libera{setaGauge, biblioteca, vesknet};

  auto buffers = std::make_unique<TBuffers>();
  void* janela = reinterpret_cast<void*>(window()->winId());
  // One empty slot per line before the first call, so that the index of a line is valid in both
  // vectors throughout the loop.
  mensagensEnvio_.assign(linhas_.size(), std::string());
  for (std::size_t i = 0; i < linhas_.size(); ++i) {
    platform::pumpEvents(true);
    // A copy, since linhas_[i] is overwritten below with the status in front.
    const std::string caminho = linhas_[i];
    // Clears the previous file's answer, and also supplies the zero that ends the path: the memcpy
    // below copies only its characters.
    std::memset(buffers.get(), 0, sizeof(TBuffers));
    std::int32_t resultado = -1;
    std::string mensagem;
    // Equal length is refused as well, because the ending zero needs the last place in the buffer.
    if (caminho.size() >= TamanhoCaminho) {
      // It would not fit the library's buffer: refused without calling it.
      linhas_[i] = "10" + caminho.substr(0, 1021);
      mensagem = platform::utf8ToCp1252(MensagemCaminhoLongo);
    } else {
      std::memcpy(buffers->caminho, caminho.data(), caminho.size());
      // Marked before the call, so that the row shows the busy icon meanwhile and the handler in
      // Transmite can recognise an interrupted line.
      linhas_[i] = "30" + caminho;
      AtualizaLinha(static_cast<int>(i));
      ggDescomp_->SetMaxValue(100);
      ggDescomp_->SetProgress(0);
      GaugeTransmissao = ggDescomp_;
      lbDescomp_->show();
      ggDescomp_->show();
      struct Esconde {
        TFrResultTrans* f;
        // Runs after the call and on an exception, so that the global never keeps pointing to the
        // gauge between files.
        ~Esconde() {
          f->LbDescomp()->hide();
          f->GgDescomp()->hide();
          GaugeTransmissao = nullptr;
        }
      } esconde{this};
      resultado = envia(janela, buffers->caminho, TransmiteComCertificado ? 1 : 0, buffers->mensagem, buffers->retorno);
      // Counted at once: a later failure must not hide a file already sent.
      if (resultado == 0 || resultado == 2) algumaTransmitida_ = true;
      const std::string texto = linhas_[i].substr(2);
      // 0 becomes "20"; 2, 1004, 4896 and 6200 become "40"; all other results become "10". Of the
      // "40" group only 2 also counts as transmitted. The path is taken without its "30", so the
      // new status replaces the old one.
      if (resultado == 0)
        linhas_[i] = "20" + texto.substr(0, 252);
      else if (resultado == 2 || resultado == 1004 || resultado == 4896 || resultado == 6200)
        linhas_[i] = "40" + texto.substr(0, 252);
      else
        linhas_[i] = "10" + texto.substr(0, 1021);
      // The length is bounded by the buffer, so a message that fills it without an ending zero is
      // still read within its limits.
      mensagem.assign(buffers->mensagem, strnlen(buffers->mensagem, TamanhoMensagem));
      // The text is kept on one line: "a\nb" becomes "a  b". The loop ends because the replacement
      // contains no line break.
      for (std::size_t p; (p = mensagem.find('\n')) != std::string::npos;) mensagem.replace(p, 1, "  ");
    }
    mensagensEnvio_[i] = mensagem;
    meErro_->setPlainText(platform::cp1252ToQString(mensagem));
    AtualizaLinha(static_cast<int>(i));
  }
  // Leaves the first file selected and its message shown, in place of the last one sent. The
  // direct call covers the case where row 0 is already current and no signal is emitted.
  lbxResultado_->setCurrentRow(0);
  MostraMensagem(0);
}

} // namespace vesk
