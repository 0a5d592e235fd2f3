#pragma once
// The edit bound to one observable value: it shows the value (the editing
// text while focused, the display text otherwise) and follows its changes;
// a typed text goes through the value's strict setter when the field is
// left. A money field can be dragged (Shift + left button) onto another
// money field or a value grid.

#include "vesk2010/model/valores/DadoBasico.h"
#include "vesk2010/ui/edicao/VeskCustomEdit.h"

namespace vesk {

class TVeskEdit : public TVeskCustomEdit, public IObservador {
  Q_OBJECT
public:
  explicit TVeskEdit(QWidget* parent = nullptr);
  ~TVeskEdit() override;

  // Binds the value (not owned) or, with nullptr, unbinds and empties the
  // field. The value holds one registration of the field at most.
  void AssociaDado(TDadoBasico* dado);
  TDadoBasico* Dado() const { return dado_; }

  bool TemDado() const override { return dado_ != nullptr; }
  QString ObtemTexto(bool exibicao) const override;
  void AtribuiTexto(const QString& texto) override;

  void Atualiza(IObservavel* valor) override;
  void LiberaObservavel(IObservavel* valor) override;

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool AceitaDragMonetario(const QMimeData* data) const override;
  void SoltaDragMonetario(const QString& texto) override;

private:
  TDadoBasico* dado_ = nullptr;
  bool arrastando_ = false;
  QPoint inicioArrasto_;
};

} // namespace vesk
