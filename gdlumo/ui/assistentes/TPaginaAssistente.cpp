/*
 * Gives wizard pages their frame, their chaining and their keyboard rules. MontaPagina lays out
 * the picture strip, the content and the buttons; AplicaTamanho then settles the size. Avanca runs
 * the next page modally from inside the current page's handler, so open pages are nested calls,
 * and the answer of Executa decides whether this page comes back or ends too. Closing is routed
 * through reject() to the Cancel button, so a page's own cancel handler decides what happens.
 */
#include "gdlumo/ui/assistentes/TPaginaAssistente.h"

#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/RegraTela.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace gdlumo {

namespace {

const QColor kVerdeAzulado(0, 128, 128);

// The strip on the left of every page: the program's colour, fading down,
// with the emblem at the top. Its width follows the page's font, which the
// screen rule scales.
class TFaixaFigura : public QWidget {
public:
  explicit TFaixaFigura(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imFigura"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  }
  QSize sizeHint() const override { return QSize(fontMetrics().height() * 7, fontMetrics().height() * 12); }
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 0, height());
    fundo.setColorAt(0, kVerdeAzulado);
    fundo.setColorAt(1, QColor(190, 222, 222));
    p.fillRect(rect(), fundo);
    const QPixmap figura = TPaginaAssistente::FiguraAssistente();
    // The picture shrinks with the strip but never grows past its own width: a strip 90 wide gives
    // a side of 74, one 140 wide gives 96 with 22 free on each side.
    const int lado = std::min(width() - 16, figura.width());
    p.drawPixmap(QRect((width() - lado) / 2, 16, lado, lado), figura);
  }
};

} // namespace

// A QPixmap needs the GUI application, so the first call must come after that is created; later
// calls share the same image.
QPixmap TPaginaAssistente::FiguraAssistente() {
  // A form with its lines and a magnifying glass over it, drawn once.
  static const QPixmap figura = [] {
    QPixmap imagem(96, 96);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(14, 8, 54, 70), 4, 4);
    p.setPen(QPen(kVerdeAzulado, 3));
    for (int y = 22; y <= 62; y += 10) p.drawLine(QPointF(22, y), QPointF(60, y));
    p.setPen(QPen(QColor(40, 40, 40), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(72, 72), QPointF(88, 88));
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(62, 62), 15, 15);
    p.setPen(QPen(QColor(0, 150, 0), 4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath visto;
    visto.moveTo(55, 62);
    visto.lineTo(60, 68);
    visto.lineTo(70, 55);
    p.setBrush(Qt::NoBrush);
    p.drawPath(visto);
    return imagem;
  }();
  return figura;
}

TPaginaAssistente::TPaginaAssistente(const QString& titulo, QWidget* parent)
    : TDialogoCadeia(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(titulo);
  setModal(true);
}

void TPaginaAssistente::AplicaTamanho(QSize desenho, QSize largo) {
  resize(desenho);
  AplicaRegraTela(this, largo);
  // The size is fixed last, so that what gets locked is the size after the screen rule and not the
  // design size.
  TamanhoFixo(this);
}

// With the design size passed as the wide size too, a wide screen brings no other proportions.
void TPaginaAssistente::AplicaEscala(QSize desenho) { AplicaTamanho(desenho, desenho); }

QPushButton* TPaginaAssistente::NovoBotao(const QString& texto, const char* nome) {
  auto* b = new QPushButton(texto, this);
  b->setObjectName(QString::fromLatin1(nome));
  b->setAutoDefault(false);
  return b;
}

void TPaginaAssistente::MontaPagina(QLayout* conteudo, std::initializer_list<QAbstractButton*> botoes) {
  // This becomes the page's layout, and a widget takes only one, so MontaPagina is called once per
  // page. The content layout passes to the page with it.
  auto* coluna = new QVBoxLayout(this);
  auto* corpo = new QHBoxLayout;
  corpo->setSpacing(14);
  corpo->addWidget(new TFaixaFigura(this));
  corpo->addLayout(conteudo, 1);
  coluna->addLayout(corpo, 1);
  auto* linha = new QFrame(this);
  linha->setFrameShape(QFrame::HLine);
  linha->setFrameShadow(QFrame::Sunken);
  coluna->addWidget(linha);
  auto* rodape = new QHBoxLayout;
  rodape->addStretch(1);
  QWidget* anterior = nullptr;
  for (QAbstractButton* b : botoes) {
    rodape->addWidget(b);
    // Links each button to the one before it, so Tab follows the order of the list even if the
    // buttons were created in another.
    if (anterior) setTabOrder(anterior, b);
    anterior = b;
  }
  coluna->addLayout(rodape);
}

int TPaginaAssistente::Avanca(TPaginaAssistente* proxima, bool ocultaEsta) {
  if (ocultaEsta) hide();
  const int fim = proxima->Executa();
  // Blocks until the next page ends. CadeiaFechada is passed on by ending this page as well, which
  // unwinds the nested calls one by one; whatever else comes back counts as Voltou.
  if (fim == CadeiaFechada) {
    FechaCadeia();
    return fim;
  }
  show();
  raise();
  activateWindow();
  return Voltou;
}

void TPaginaAssistente::reject() {
  // The base reject() is not called, so with no usable Cancel button the page stays open.
  // Disabling the button is thus enough to block Esc.
  if (cancelar_ && cancelar_->isEnabled() && cancelar_->isVisible()) cancelar_->click();
}

bool TPaginaAssistente::event(QEvent* evento) {
  if (evento->type() == QEvent::WindowActivate) CentraJanela(this);
  return TDialogoCadeia::event(evento);
}

void TPaginaAssistente::showEvent(QShowEvent* evento) {
  // Buttons made after the page was laid out must not take Enter either.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  TDialogoCadeia::showEvent(evento);
  CentraJanela(this);
}

void TPaginaAssistente::keyPressEvent(QKeyEvent* evento) {
  const int tecla = evento->key();
  if (EhEnter(evento)) {
    evento->accept();
    // A focused button was pressed by the application. A check box or any
    // other field is left as Tab leaves it, on every page: Enter never
    // reaches a button the clerk is not on.
    QWidget* foco = QApplication::focusWidget();
    // Focus in another window, or none, does not count as a field; a command button does not
    // either.
    const bool campo = foco && isAncestorOf(foco) && !EhBotaoComando(foco);
    if (enterAvanca_ || campo) {
      focusNextChild();
      return;
    }
    // Reached only with enterAvanca_ off and the focus on no field: the first default button that
    // is visible and enabled is pressed. With none, Enter is swallowed and does not reach the base
    // class.
    for (QPushButton* b : findChildren<QPushButton*>())
      if (b->isDefault() && b->isVisible() && b->isEnabled()) {
        b->click();
        return;
      }
    return;
  }
  if (tecla == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
    evento->accept();
    reject();
    return;
  }
  TDialogoCadeia::keyPressEvent(evento);
}

} // namespace gdlumo
