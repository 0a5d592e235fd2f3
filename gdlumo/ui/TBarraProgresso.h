#pragma once
// The progress sink of the long operations: moves a bar, lets pending window
// messages run after each step, and stops at the next step once the Cancel
// button has set the flag and the user confirms "Deseja interromper?".
// Positions above the maximum leave the bar full.

#include "platform/windows/EventPump.h"

#include <QPointer>
#include <QProgressBar>

#include <functional>

class QAbstractButton;

namespace gdlumo {

class TBarraProgresso {
public:
  // The Cancel button, when given, sets the flag.
  explicit TBarraProgresso(QProgressBar* barra, QAbstractButton* cancelar = nullptr);

  // Bar from 0 to maximo, at 0, shown.
  void Inicia(long long maximo);
  void Posiciona(long long posicao);
  long long Posicao() const { return posicao_; }
  void Esconde();

  // True when Cancel was pressed and the user confirmed; a refused
  // confirmation clears the flag and the work goes on.
  bool Interrompido();
  platform::CancelFlag& Cancelamento() { return cancelamento_; }

  // A (done, total) callback for the engines that report progress.
  std::function<void(long long, long long)> Funcao();

private:
  QPointer<QProgressBar> barra_;
  platform::CancelFlag cancelamento_;
  long long maximo_ = 0;
  long long posicao_ = 0;
};

} // namespace gdlumo
