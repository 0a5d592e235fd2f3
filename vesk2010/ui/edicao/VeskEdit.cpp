/*
 * Ties a text field to one observable value by registering the field as its observer, so a change
 * in the value comes back through Atualiza and refreshes the text. Typed or dropped text goes the
 * other way through AtribuiTexto. The destructor deregisters the field, and LiberaObservavel
 * forgets the pointer when the bound value is released.
 */
#include "vesk2010/ui/edicao/VeskEdit.h"

#include "platform/text/Cp1252.h"
#include "platform/forms/Dragging.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/valores/Texto.h"

#include <QMimeData>
#include <QMouseEvent>

namespace vesk {
namespace {
constexpr int kDistanciaArrasto = 20;
} // namespace

TVeskEdit::TVeskEdit(QWidget* parent) : TVeskCustomEdit(parent) {}

TVeskEdit::~TVeskEdit() {
  if (dado_) dado_->RemoveObservador(this);
}

// Binding the same value again only renews the registration and refreshes the text.
void TVeskEdit::AssociaDado(TDadoBasico* dado) {
  if (dado != dado_) {
    if (dado_) dado_->RemoveObservador(this);
    dado_ = dado;
  }
  if (dado_) {
    // Exactly one registration, whether or not it was bound before.
    dado_->RemoveObservador(this);
    dado_->AdicionaObservador(this);
  }
  MostraValor(!hasFocus());
}

QString TVeskEdit::ObtemTexto(bool exibicao) const {
  if (!dado_) return {};
  return platform::cp1252ToQString(exibicao ? dado_->ObtemTextoFormatado() : dado_->ObtemTexto());
}

void TVeskEdit::AtribuiTexto(const QString& texto) {
  if (dado_) dado_->AtribuiTexto(TTexto::DaTela(texto));
}

// A value the program changed while the clerk is in the field (a name
// filled in from a number) is selected: what is typed next replaces it.
void TVeskEdit::Atualiza(IObservavel*) {
  const bool foco = hasFocus();
  MostraValor(!foco);
  if (foco && AutoSelect()) selectAll();
}

void TVeskEdit::LiberaObservavel(IObservavel* valor) {
  if (valor == dado_) dado_ = nullptr;
}

void TVeskEdit::mousePressEvent(QMouseEvent* event) {
  // The press is kept from the base class, so it neither moves the text cursor nor extends the
  // selection.
  arrastando_ = TipoDeDado() == TTipoDeDado::Numerico && event->button() == Qt::LeftButton &&
                (event->modifiers() & Qt::ShiftModifier);
  if (arrastando_) {
    inicioArrasto_ = event->position().toPoint();
    event->accept();
    return;
  }
  TVeskCustomEdit::mousePressEvent(event);
}

void TVeskEdit::mouseMoveEvent(QMouseEvent* event) {
  if (!arrastando_) {
    TVeskCustomEdit::mouseMoveEvent(event);
    return;
  }
  const QPoint d = event->position().toPoint() - inicioArrasto_;
  // A move of 19 by 19 pixels is still a press; 20 along either axis starts the drag.
  if (qAbs(d.x()) < kDistanciaArrasto && qAbs(d.y()) < kDistanciaArrasto) return;
  arrastando_ = false;
  QMimeData* dados = nullptr;
  try {
    dados = CriaDragMonetario(text());
  } catch (const TErro& erro) {
    erro.Mostra();
    return;
  }
  platform::forms::startDrag(this, dados);
}

bool TVeskEdit::AceitaDragMonetario(const QMimeData*) const {
  return TipoDeDado() == TTipoDeDado::Numerico && !isReadOnly();
}

void TVeskEdit::SoltaDragMonetario(const QString& texto) {
  // QLineEdit::setText clears the modified flag, so it is set again before ValidaSaida runs and
  // cleared once that is done.
  setText(texto);
  setModified(true);
  ValidaSaida();
  setModified(false);
}

} // namespace vesk
