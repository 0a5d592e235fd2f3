#pragma once
// Page 2 of the file analysis and partition wizard: the outcome of the
// analysis by SituacaoAnalise. A clean file ("3") or one with only warnings
// ("0") can be written again to a chosen drive (a retification with its
// CREA); a file with errors ("1", "2") offers only its reports and the way to
// correct it in the program (the rules page, then the import). In partition
// mode the page writes the loaded declaration to the delivery folder, where
// the writer divides it. A successful write leads to page 3 (TfmAnalis02).

#include "gdlumo/ui/assistentes/TPaginaAssistente.h"

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace gdlumo {

bool GravacaoAnaliseEmCurso();

class TfmAnalis01 : public TPaginaAssistente {
  Q_OBJECT
public:
  explicit TfmAnalis01(QWidget* parent = nullptr);

  void DefineSituacao(std::string situacao) { situacao_ = std::move(situacao); }
  const std::string& Situacao() const { return situacao_; }

  QWidget* POk() const { return ok_; }
  QWidget* PDist() const { return dist_; }
  QWidget* PInco() const { return inco_; }
  QLabel* lbOk() const { return textoOk_; }
  QLabel* lbParticao() const { return textoParticao_; }
  QWidget* PDriveOk() const { return driveOk_; }
  QComboBox* cbDrive() const { return cbDrive_; }
  QLineEdit* edCrea() const { return edCrea_; }
  QLabel* lbCrea() const { return lbCrea_; }
  QComboBox* cbDriveAvisos() const { return cbDriveAvisos_; }
  QLineEdit* edCreaAvisos() const { return edCreaAvisos_; }
  QLabel* lbCreaAvisos() const { return lbCreaAvisos_; }
  QLabel* lbIncoTexto() const { return textoInco_; }
  QLabel* lbLinhaAvisos() const { return linhaAvisos_; }
  QPushButton* btAvisosDist() const { return avisosDist_; }
  QPushButton* btAvisosInco() const { return avisosInco_; }
  QPushButton* btErros() const { return erros_; }
  QPushButton* btCorrigir() const { return corrigir_; }
  QProgressBar* pbGravacao() const { return barra_; }
  QPushButton* btGravar() const { return gravar_; }
  QPushButton* btCancelar() const { return cancelar_; }

protected:
  void showEvent(QShowEvent* evento) override;
  void done(int resultado) override;

private:
  void grava();
  void cancela();
  void corrige();
  void imprime(bool avisos, QPushButton* botao);
  static void preparaCrea(QLineEdit* caixa, QLabel* rotulo, bool retificacao);

  std::string situacao_;
  std::vector<std::string> drives_;
  QString textoIncoBase_;
  QWidget* ok_;
  QWidget* dist_;
  QWidget* inco_;
  QLabel* textoOk_;
  QLabel* textoParticao_;
  QWidget* driveOk_;
  QComboBox* cbDrive_;
  QLineEdit* edCrea_;
  QLabel* lbCrea_;
  QComboBox* cbDriveAvisos_;
  QLineEdit* edCreaAvisos_;
  QLabel* lbCreaAvisos_;
  QLabel* textoInco_;
  QLabel* linhaAvisos_;
  QPushButton* avisosDist_;
  QPushButton* avisosInco_;
  QPushButton* erros_;
  QPushButton* corrigir_;
  QProgressBar* barra_;
  QPushButton* gravar_;
  QPushButton* cancelar_;
};

} // namespace gdlumo
