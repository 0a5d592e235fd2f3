#include "vesk2010/ui/edicao/VeskCustomEdit.h"

#include "platform/forms/FocusRouting.h"
#include "platform/keys/KeyboardRules.h"
#include "platform/keys/PasteRule.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/valores/Monetario.h"
#include "vesk2010/model/valores/Texto.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

namespace vesk {
namespace {

constexpr const char* kMimeMonetario = "application/x-vesk-monetario";
constexpr int kMaxInteiros = 11;
constexpr int kSemLimite = 32767;

bool SoDigitos(const QString& texto) {
  for (QChar c : texto)
    if (c < '0' || c > '9') return false;
  return true;
}

// A default button of the window takes Enter before the field does.
bool TemBotaoPadrao(const QWidget* janela) {
  for (const QPushButton* b : janela->findChildren<QPushButton*>())
    if (b->isDefault() && b->isVisible() && b->isEnabled()) return true;
  return false;
}

// Refuses any text wider than the visible part of the field.
class LimiteVisivel : public QValidator {
public:
  explicit LimiteVisivel(QLineEdit* edit) : QValidator(edit), edit_(edit) {}
  State validate(QString& texto, int&) const override {
    QStyleOptionFrame opcao;
    opcao.initFrom(edit_);
    opcao.rect = edit_->rect();
    opcao.lineWidth = edit_->hasFrame() ? edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, edit_) : 0;
    QRect area = edit_->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, edit_);
    area = area.marginsRemoved(edit_->textMargins());
    const int largura = area.width() - 2 * 2;  // the field's own margin on each side
    return edit_->fontMetrics().horizontalAdvance(texto) <= largura ? Acceptable : Invalid;
  }

private:
  QLineEdit* edit_;
};

} // namespace

TFiltroNumerico FiltraNumerico(const QString& texto, int inicio, int tamanho, QChar& c) {
  const int s = inicio;
  const int e = inicio + tamanho;
  int p = static_cast<int>(texto.indexOf(',')) + 1;  // one-based, 0 when absent
  if (p == 0 || (s <= p && p < e)) p = static_cast<int>(texto.size()) + 1;
  const int q = s + p - e;
  if (c == '.' || c == ',') {
    if (q > s && s <= kMaxInteiros) {
      c = ',';
      return TFiltroNumerico::Aceita;
    }
    return TFiltroNumerico::Recusa;
  }
  if (c >= '0' && c <= '9') {
    if (q > s) return (s >= kMaxInteiros || q > kMaxInteiros) ? TFiltroNumerico::Recusa : TFiltroNumerico::Aceita;
    if (q == s) return TFiltroNumerico::Aceita;
    if (s == q + 1) return TFiltroNumerico::AceitaEAvanca;
    return TFiltroNumerico::Recusa;
  }
  return TFiltroNumerico::Recusa;
}

QMimeData* CriaDragMonetario(const QString& texto) {
  TDragMonetario drag(TTexto::DaTela(texto));
  auto* dados = new QMimeData;
  dados->setData(kMimeMonetario, QByteArray::fromStdString(drag.Monetario.ObtemTexto()));
  return dados;
}

bool LeDragMonetario(const QMimeData* data, QString& texto) {
  if (!data || !data->hasFormat(kMimeMonetario)) return false;
  texto = QString::fromLatin1(data->data(kMimeMonetario));
  return true;
}

TVeskCustomEdit::TVeskCustomEdit(QWidget* parent) : QLineEdit(parent) {
  platform::forms::setEnterHandler(this, [this] { Entra(); });
  platform::forms::setExitHandler(this, [this] { return Sai(); });
}

TVeskCustomEdit::~TVeskCustomEdit() = default;

void TVeskCustomEdit::DefineLimitado(bool limitado) {
  if (limitado == limitado_) return;
  limitado_ = limitado;
  delete validator();
  setValidator(limitado ? new LimiteVisivel(this) : nullptr);
}

void TVeskCustomEdit::setMaxLength(int tamanho) {
  tamanhoMaximo_ = tamanho;
  if (!TemDado() || hasFocus()) QLineEdit::setMaxLength(tamanho);
}

void TVeskCustomEdit::MostraValor(bool exibicao) {
  // The line edit cuts any text longer than its limit, set in code or typed.
  QLineEdit::setMaxLength(exibicao && TemDado() ? kSemLimite : tamanhoMaximo_);
  setText(ObtemTexto(exibicao));
}

QString TVeskCustomEdit::ObtemTexto(bool) const { return text(); }

void TVeskCustomEdit::AtribuiTexto(const QString&) {}

bool TVeskCustomEdit::SaidaPorCancelamento() const {
  return platform::forms::isCancelButton(window()->focusWidget());
}

void TVeskCustomEdit::AvancaControle() { platform::forms::postFocusNextControl(window()); }

bool TVeskCustomEdit::ValidaSaida() {
  if (!TemDado() || !isModified() || SaidaPorCancelamento()) return true;
  try {
    AtribuiTexto(text());
    if (AposModificar) AposModificar(this);
  } catch (const TErro& erro) {
    ErroNaSaida = true;
    setFocus(Qt::OtherFocusReason);
    // Coming back counts as the entry that keeps the refused text.
    ErroNaSaida = false;
    erro.Mostra();
    selectAll();
    setModified(false);
    return false;
  }
  return true;
}

void TVeskCustomEdit::Entra() {
  if (!ErroNaSaida && TemDado()) {
    MostraValor(false);
    if (autoSelect_) selectAll();
  }
  ErroNaSaida = false;
  if (OnEnter) OnEnter(this);
}

bool TVeskCustomEdit::Sai() {
  if (!ValidaSaida()) return false;
  if (TemDado()) MostraValor(true);
  QWidget* destino = QApplication::focusWidget();
  if (OnExit) OnExit(this);
  setModified(false);
  // A handler that sent the focus back to a field to correct keeps the user
  // there: the click that was leaving is dropped.
  return QApplication::focusWidget() == destino;
}

void TVeskCustomEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape: {
      // The first Esc gives the field its stored value back (a field with
      // no value keeps its own text); with nothing to give back it is the
      // window's (it closes).
      const QString guardado = TemDado() ? ObtemTexto(false) : text();
      if (!isModified() && text() == guardado) break;
      setText(guardado);
      setModified(false);
      selectAll();
      event->accept();
      return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (TemBotaoPadrao(window())) {
        event->ignore();
        return;
      }
      event->accept();
      if (OnPressEnter)
        OnPressEnter(this);
      else if (autoAvanco_)
        AvancaControle();
      return;
    default: break;
  }
  const QString texto = event->text();
  const bool comando = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (tipo_ != TTipoDeDado::AlfaNumerico && !comando && texto.size() == 1 && texto[0].unicode() >= 32) {
    FiltraCaractere(event);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TVeskCustomEdit::FiltraCaractere(QKeyEvent* event) {
  event->accept();
  if (isReadOnly()) return;
  QChar c = event->text()[0];
  if (tipo_ == TTipoDeDado::ApenasNumeros) {
    if (c >= '0' && c <= '9') insert(QString(c));
    return;
  }
  const int inicio = hasSelectedText() ? selectionStart() : cursorPosition();
  const TFiltroNumerico r = FiltraNumerico(text(), inicio, static_cast<int>(selectedText().size()), c);
  if (r == TFiltroNumerico::Recusa) return;
  insert(QString(c));
  if (r != TFiltroNumerico::AceitaEAvanca) return;
  // On to the next control after the digit; a Tab the clerk presses right
  // after it does not move again.
  QPointer<QWidget> janela = window();
  platform::forms::advanceByItself(this, [janela] {
    if (janela && janela->focusWidget()) platform::forms::focusNextControl(janela->focusWidget());
  });
}

bool TVeskCustomEdit::AceitaTextoExterno(const QString& texto) const {
  return tipo_ != TTipoDeDado::ApenasNumeros || SoDigitos(texto);
}

void TVeskCustomEdit::DefineTipoDeDado(TTipoDeDado tipo) {
  tipo_ = tipo;
  using platform::keyboard::PasteKind;
  platform::keyboard::setPasteKind(this, tipo == TTipoDeDado::Numerico        ? PasteKind::Money
                                         : tipo == TTipoDeDado::ApenasNumeros ? PasteKind::Digits
                                                                              : PasteKind::Text);
}

void TVeskCustomEdit::DefineAutoSelect(bool seleciona) {
  autoSelect_ = seleciona;
  platform::keyboard::setKeepsCaret(this, !seleciona);
}

void TVeskCustomEdit::ColaTexto() { platform::keyboard::pasteInto(this); }

bool TVeskCustomEdit::AceitaDragMonetario(const QMimeData*) const { return false; }

void TVeskCustomEdit::SoltaDragMonetario(const QString&) {}

// A money drag is taken or refused whole; outside text must pass the filter.
// True when the event was decided here.
bool TVeskCustomEdit::DecideArraste(QDropEvent* event) {
  QString valor;
  if (LeDragMonetario(event->mimeData(), valor)) {
    if (AceitaDragMonetario(event->mimeData()))
      event->acceptProposedAction();
    else
      event->ignore();
    return true;
  }
  if (event->mimeData()->hasText() && !AceitaTextoExterno(event->mimeData()->text())) {
    event->ignore();
    return true;
  }
  return false;
}

void TVeskCustomEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (!DecideArraste(event)) QLineEdit::dragEnterEvent(event);
}

void TVeskCustomEdit::dragMoveEvent(QDragMoveEvent* event) {
  if (!DecideArraste(event)) QLineEdit::dragMoveEvent(event);
}

void TVeskCustomEdit::dropEvent(QDropEvent* event) {
  QString valor;
  if (LeDragMonetario(event->mimeData(), valor)) {
    if (AceitaDragMonetario(event->mimeData())) {
      event->acceptProposedAction();
      SoltaDragMonetario(valor);
    } else {
      event->ignore();
    }
    return;
  }
  if (event->mimeData()->hasText() && !AceitaTextoExterno(event->mimeData()->text())) {
    event->ignore();
    return;
  }
  QLineEdit::dropEvent(event);
}

} // namespace vesk
