#pragma once
// "Assistente para Gravação", the last page: the file was written. The
// summary of the establishments written ("rptProtocolo") on screen or saved
// as a PDF, the label, and the way on to the transmission through the main
// window's hidden transmission box.

#include "gdlumo/ui/gravacao/TPaginaGravacao.h"

class QPushButton;

namespace gdlumo {

class TfmGravaDecl04 : public TPaginaGravacao {
  Q_OBJECT
public:
  explicit TfmGravaDecl04(TdmDadosResp& dados, QWidget* parent = nullptr);

  QPushButton* bbResumo() const { return resumo_; }
  QPushButton* bbEtiqueta() const { return etiqueta_; }
  QPushButton* bbSalvar() const { return salvar_; }
  QPushButton* bbTransmitir() const { return transmitir_; }
  QPushButton* bbFechar() const { return fechar_; }

  void VisualizaResumo();
  void Etiqueta();
  void SalvaResumo();
  void Transmite();

protected:
  void showEvent(QShowEvent* evento) override;

private:
  bool exibido_ = false;
  QPushButton* resumo_;
  QPushButton* etiqueta_;
  QPushButton* salvar_;
  QPushButton* transmitir_;
  QPushButton* fechar_;
};

} // namespace gdlumo
