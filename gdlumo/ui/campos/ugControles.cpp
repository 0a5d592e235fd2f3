#include "gdlumo/ui/campos/ugControles.h"

#include "platform/text/Cp1252.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>
#include <QValidator>
#include <QWidget>

#include <algorithm>

namespace gdlumo {

void LimpaEdicoes(QWidget* controle) {
  if (!controle) return;
  for (auto* edicao : controle->findChildren<QLineEdit*>()) {
    // The editor inside a combo or spin box belongs to that box, not to the form.
    auto* dono = edicao->parentWidget();
    if (qobject_cast<QComboBox*>(dono) || qobject_cast<QAbstractSpinBox*>(dono)) continue;
    edicao->clear();
  }
}

QString Maiusculas(const QString& texto) {
  QString saida;
  saida.reserve(texto.size());
  for (QChar c : texto) {
    QChar m = c.toUpper();
    // Latin-1 and the few CP1252 capitals above it (Š, Œ, Ž, Ÿ).
    bool cabe = m.unicode() <= 0xFF || m == QChar(0x160) || m == QChar(0x152) || m == QChar(0x17D) ||
                m == QChar(0x178);
    saida += cabe ? m : c;
  }
  return saida;
}

namespace {

// Turns the text into capitals before the box takes it, so that the box
// changes once per keystroke.
class ValidadorMaiusculas : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& texto, int&) const override {
    texto = Maiusculas(texto);
    return Acceptable;
  }
};

class LimiteDigitacao : public QValidator {
public:
  LimiteDigitacao(int limite, QObject* pai) : QValidator(pai), limite_(limite) {}
  State validate(QString& texto, int&) const override { return texto.size() <= limite_ ? Acceptable : Invalid; }

private:
  int limite_;
};

class ValidadorMinusculas : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& texto, int&) const override {
    texto = texto.toLower();
    return Acceptable;
  }
};

const char* const kEstados[] = {"editavel", "bloqueada", "faceBotao"};

} // namespace

namespace {

// Keeps a box as wide as its sample at whatever font it gets.
class LarguraTexto : public QObject {
public:
  LarguraTexto(QLineEdit* caixa, const QString& amostra) : QObject(caixa), caixa_(caixa), amostra_(amostra) {
    setObjectName(QStringLiteral("larguraTexto"));
    caixa->installEventFilter(this);
    ajusta();
  }
  bool eventFilter(QObject*, QEvent* evento) override {
    if (evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange) ajusta();
    return false;
  }

private:
  void ajusta() { caixa_->setFixedWidth(LarguraParaTexto(caixa_, amostra_)); }
  QLineEdit* caixa_;
  QString amostra_;
};

// Keeps a memo as tall as its wrapped text, or as a sample text when that
// needs more.
class AlturaTexto : public QObject {
public:
  AlturaTexto(QPlainTextEdit* memo, const QString& amostra) : QObject(memo), memo_(memo), amostra_(amostra) {
    setObjectName(QStringLiteral("alturaTexto"));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->installEventFilter(this);
    connect(memo->document(), &QTextDocument::contentsChanged, this, [this] { ajusta(); });
    ajusta();
  }
  bool eventFilter(QObject*, QEvent* evento) override {
    const auto tipo = evento->type();
    if (tipo == QEvent::Resize || tipo == QEvent::FontChange || tipo == QEvent::Show) ajusta();
    return false;
  }

private:
  // The height of the paragraphs wrapped at the memo's width.
  qreal altura(const QStringList& paragrafos, qreal largura) const {
    qreal total = 0;
    for (const QString& paragrafo : paragrafos) {
      QTextLayout leiaute(paragrafo, memo_->font());
      leiaute.setTextOption(memo_->document()->defaultTextOption());
      leiaute.beginLayout();
      for (QTextLine linha = leiaute.createLine(); linha.isValid(); linha = leiaute.createLine()) {
        linha.setLineWidth(largura);
        total += linha.height();
      }
      leiaute.endLayout();
    }
    return total;
  }
  void ajusta() {
    const QTextDocument* documento = memo_->document();
    const qreal margem = documento->documentMargin();
    const qreal largura = memo_->viewport()->width() - 2 * margem;
    QStringList paragrafos;
    for (QTextBlock bloco = documento->begin(); bloco.isValid(); bloco = bloco.next()) paragrafos << bloco.text();
    qreal alturaTexto = altura(paragrafos, largura);
    // The sample only at the width the memo is shown at: wrapped at the
    // width of a memo not yet laid out it would ask for many lines, and the
    // window would grow for them.
    if (!amostra_.isEmpty() && memo_->isVisible())
      alturaTexto = std::max(alturaTexto, altura(amostra_.split(QLatin1Char('\n')), largura));
    // The frame around the text's area.
    const QMargins borda = memo_->contentsMargins();
    memo_->setFixedHeight(static_cast<int>(alturaTexto + 2 * margem) + 1 + borda.top() + borda.bottom());
  }
  QPlainTextEdit* memo_;
  QString amostra_;
};

} // namespace

void AlturaDoTexto(QPlainTextEdit* memo, const QString& amostra) {
  delete memo->findChild<QObject*>(QStringLiteral("alturaTexto"), Qt::FindDirectChildrenOnly);
  new AlturaTexto(memo, amostra);
}

int LarguraParaTexto(const QLineEdit* caixa, const QString& texto) {
  QStyleOptionFrame opcao;
  opcao.initFrom(caixa);
  opcao.lineWidth = caixa->hasFrame() ? caixa->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, caixa) : 0;
  opcao.midLineWidth = 0;
  opcao.state |= QStyle::State_Sunken;
  opcao.features = QStyleOptionFrame::None;
  // The box's own margin of 2 each side, the caret, and the margins set on it.
  const QMargins margens = caixa->textMargins() + caixa->contentsMargins();
  const int largura = QFontMetrics(caixa->font()).horizontalAdvance(texto) + 2 * 2 + 1 + margens.left() + margens.right();
  return caixa->style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, QSize(largura, caixa->sizeHint().height()), caixa)
      .width();
}

namespace {

// Shows the whole text of a box too narrow for it as its tool tip.
class DicaTextoCortado : public QObject {
public:
  explicit DicaTextoCortado(QLineEdit* caixa) : QObject(caixa), caixa_(caixa) {
    setObjectName(QStringLiteral("dicaTextoCortado"));
    caixa->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* evento) override {
    if (evento->type() != QEvent::ToolTip || !TextoCortado(caixa_)) return false;
    QToolTip::showText(static_cast<QHelpEvent*>(evento)->globalPos(), caixa_->text(), caixa_);
    return true;
  }

private:
  QLineEdit* caixa_;
};

} // namespace

bool TextoCortado(const QLineEdit* caixa) {
  return !caixa->text().isEmpty() && LarguraParaTexto(caixa, caixa->text()) > caixa->width();
}

void DicaQuandoCortado(QLineEdit* caixa) {
  if (!caixa->findChild<QObject*>(QStringLiteral("dicaTextoCortado"), Qt::FindDirectChildrenOnly))
    new DicaTextoCortado(caixa);
}

void LarguraDoTexto(QLineEdit* caixa, const QString& amostra) {
  delete caixa->findChild<QObject*>(QStringLiteral("larguraTexto"), Qt::FindDirectChildrenOnly);
  new LarguraTexto(caixa, amostra);
}

void ForcaMaiusculas(QLineEdit* caixa) { caixa->setValidator(new ValidadorMaiusculas(caixa)); }
void ForcaMinusculas(QLineEdit* caixa) { caixa->setValidator(new ValidadorMinusculas(caixa)); }

void LimitaDigitacao(QLineEdit* caixa, int limite) { caixa->setValidator(new LimiteDigitacao(limite, caixa)); }

void DefineEstadoCaixa(QLineEdit* caixa, EstadoCaixa estado) {
  const QPalette paleta = QApplication::palette(caixa);
  QPalette p = caixa->palette();
  QColor fundo = paleta.color(QPalette::Base);
  if (estado == EstadoCaixa::Bloqueada) fundo = paleta.color(QPalette::Window);
  if (estado == EstadoCaixa::FaceBotao) fundo = paleta.color(QPalette::Button);
  p.setColor(QPalette::Base, fundo);
  caixa->setPalette(p);
  caixa->setReadOnly(estado != EstadoCaixa::Editavel);
  // Only a box the clerk types into is a stop of Tab; a locked one still
  // takes a click (its text can be copied), one set aside nothing.
  caixa->setFocusPolicy(estado == EstadoCaixa::Editavel ? Qt::StrongFocus
                        : estado == EstadoCaixa::Bloqueada ? Qt::ClickFocus
                                                            : Qt::NoFocus);
  caixa->setProperty("estadoCaixa", kEstados[static_cast<int>(estado)]);
}

EstadoCaixa EstadoDe(const QLineEdit* caixa) {
  const QString nome = caixa->property("estadoCaixa").toString();
  for (int i = 0; i < 3; ++i)
    if (nome == kEstados[i]) return static_cast<EstadoCaixa>(i);
  return caixa->isReadOnly() ? EstadoCaixa::Bloqueada : EstadoCaixa::Editavel;
}

std::string TextoDaCaixa(const QString& texto) {
  std::string r;
  for (char32_t c : texto.normalized(QString::NormalizationForm_C).toUcs4()) {
    const int b = platform::unicodeToCp1252(c);
    r += static_cast<char>(b < 0 ? 0x7F : b);
  }
  return r;
}

} // namespace gdlumo
