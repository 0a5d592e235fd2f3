#pragma once
// The three bulk wizards as the establishment list reaches them
// (IAssistentesVinculos, given with DefineAssistentesVinculos): each call
// makes the wizard's pages over the given window, runs them and frees them.

#include "gdlumo/ui/declaracao/JanelasCadastro.h"

#include <QPointer>
#include <QWidget>

namespace gdlumo {

class TAssistentesVinculos : public IAssistentesVinculos {
public:
  explicit TAssistentesVinculos(QWidget* janela = nullptr) : janela_(janela) {}
  void Executa(AssistenteVinculos assistente) override;

private:
  QPointer<QWidget> janela_;
};

} // namespace gdlumo
