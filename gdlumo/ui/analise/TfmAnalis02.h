#pragma once
// Page 3 of the file analysis and partition wizard: the file was written.
// In analysis mode it offers the summary (preview and PDF), the diskette
// label and the way to transmission; in partition mode it only says how the
// parts go on. Several files written are told once the page is up. Closing
// it removes the protocol tables.

#include "gdlumo/ui/assistentes/TPaginaAssistente.h"

class QLabel;
class QPushButton;

namespace gdlumo {

// The line with the addresses the transmission program is obtained from.
QString EnderecosTransmissor();

class TfmAnalis02 : public TPaginaAssistente {
  Q_OBJECT
public:
  explicit TfmAnalis02(QWidget* parent = nullptr);

  QLabel* lbAnalise() const { return analise_; }
  QLabel* lbParticao() const { return particao_; }
  QPushButton* btResumo() const { return resumo_; }
  QPushButton* btEtiqueta() const { return etiqueta_; }
  QPushButton* btSalvar() const { return salvar_; }
  QPushButton* btTransmitir() const { return transmitir_; }
  QPushButton* btFechar() const { return fechar_; }

protected:
  void showEvent(QShowEvent* evento) override;
  void done(int resultado) override;

private:
  void transmite();

  bool exibido_ = false;
  QLabel* analise_;
  QLabel* particao_;
  QLabel* rotuloResumo_;
  QPushButton* resumo_;
  QPushButton* etiqueta_;
  QPushButton* salvar_;
  QPushButton* transmitir_;
  QPushButton* fechar_;
};

} // namespace gdlumo
