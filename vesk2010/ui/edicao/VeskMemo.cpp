/*
 * Connects a plain-text box to a text value it observes but does not own. With the focus it shows
 * the editable text, otherwise the formatted one. Leaving drops blank lines, stores the text if it
 * was modified, and then shows the formatted form; a refused value keeps the user in the box. The
 * document's modified flag decides what is stored, so steps that reset the text must mind it.
 */
#include "vesk2010/ui/edicao/VeskMemo.h"

#include "platform/text/Cp1252.h"
#include "platform/forms/FocusRouting.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/valores/Texto.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace vesk {

TVeskMemo::TVeskMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  platform::forms::setEnterHandler(this, [this] { Entra(); });
  platform::forms::setExitHandler(this, [this] { return Sai(); });
}

TVeskMemo::~TVeskMemo() {
  // Without this the value would go on notifying a destroyed memo.
  if (dado_) dado_->RemoveObservador(this);
}

void TVeskMemo::AssociaDado(TTexto* dado) {
  if (dado != dado_) {
    if (dado_) dado_->RemoveObservador(this);
    dado_ = dado;
  }
  if (dado_) {
    // Removing before adding keeps a single registration when the same value is associated again.
    dado_->RemoveObservador(this);
    dado_->AdicionaObservador(this);
  }
  MostraTexto(ObtemTexto(!hasFocus()));
}

QString TVeskMemo::ObtemTexto(bool exibicao) const {
  if (!dado_) return toPlainText();
  return platform::cp1252ToQString(exibicao ? dado_->ObtemTextoFormatado() : dado_->ObtemTexto());
}

void TVeskMemo::AtribuiTexto(const QString& texto) {
  if (dado_) dado_->AtribuiTexto(TTexto::DaTela(texto));
}

bool TVeskMemo::Modificado() const { return document()->isModified(); }
void TVeskMemo::DefineModificado(bool modificado) { document()->setModified(modificado); }

void TVeskMemo::MostraTexto(const QString& texto) {
  // The memo's texts break lines with CR LF; one break on screen.
  QString t = texto;
  // Pairs go before lone CRs; otherwise "A\r\nB" would turn into two line breaks.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace('\r', '\n');
  setPlainText(t);  // also clears the modified flag
}

void TVeskMemo::Atualiza(IObservavel*) { MostraTexto(ObtemTexto(!hasFocus())); }

void TVeskMemo::LiberaObservavel(IObservavel* valor) {
  // Only the pointer is dropped, so neither the destructor nor a later association touches the
  // released value.
  if (valor == dado_) dado_ = nullptr;
}

bool TVeskMemo::ValidaSaida() {
  // Leaving towards a cancel button stores nothing, so a bad text cannot block cancelling.
  if (!TemDado() || !Modificado() || platform::forms::isCancelButton(window()->focusWidget())) return true;
  try {
    QString texto = toPlainText();
    texto.replace('\n', QLatin1String("\r\n"));
    AtribuiTexto(texto);
  } catch (const TErro& erro) {
    setFocus(Qt::OtherFocusReason);
    erro.Mostra();
    return false;
  }
  return true;
}

void TVeskMemo::Entra() {
  // Text still marked modified, as after a refused exit, is kept for correction instead of being
  // reloaded.
  if (!Modificado() && TemDado()) {
    MostraTexto(ObtemTexto(false));
    selectAll();
  }
  if (OnEnter) OnEnter(this);
}

bool TVeskMemo::Sai() {
  // Blank lines go first; the modified flag stays as it was.
  const QStringList linhas = toPlainText().split('\n');
  QStringList cheias;
  for (const QString& linha : linhas)
    if (!linha.trimmed().isEmpty()) cheias.append(linha);
  if (cheias.size() != linhas.size()) {
    const bool modificado = Modificado();
    setPlainText(cheias.join('\n'));
    // setPlainText cleared the flag; without restoring it, ValidaSaida would take typed text as
    // unchanged and not store it.
    DefineModificado(modificado);
  }
  if (!ValidaSaida()) return false;
  if (TemDado()) MostraTexto(ObtemTexto(true));
  if (OnExit) OnExit(this);
  return true;
}

int TVeskMemo::Espaco() const {
  if (maxLength_ <= 0) return -1;
  const int selecionado = static_cast<int>(textCursor().selectedText().size());
  // The selection counts as free because typing replaces it: a limit of 100 with 98 characters, 5
  // of them selected, leaves 7. Text already over the limit gives 0, and -1 means no limit.
  return std::max(0, maxLength_ - static_cast<int>(toPlainText().size()) + selecionado);
}

void TVeskMemo::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !wantReturns_) {
    event->ignore();
    return;
  }
  const QString texto = event->text();
  const bool comando = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // Only keys that add text are stopped when full; Backspace, arrows and shortcuts still work.
  if (!comando && !texto.isEmpty() && (texto[0].unicode() >= 32 || texto[0] == '\r') && Espaco() == 0) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TVeskMemo::insertFromMimeData(const QMimeData* source) {
  const int espaco = Espaco();
  if (espaco < 0 || !source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  // A paste is cut to the free space, not refused.
  textCursor().insertText(source->text().left(espaco));
}

} // namespace vesk
