#pragma once
// "Consulta Arquivo do Ano-Base": the user names a declaration file (typed
// or found with Localizar); it is checked and loaded into the work tables,
// then consulted on the five pages (PaginasConsulta.h). A file with
// structure faults is not shown: the window offers the report of its
// faults instead. Cancel stops a running check, else closes the window.
//
// The transmission window checks its file itself: a sound one goes to
// ExibeConsultaCarregada; for a broken one it sets ConsultaViaTransmissao
// and runs ExecutaConsultaArquivo, which then opens on the error panel.

#include "gdlumo/file/AnaliseEstrutura.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace gdlumo {

class TDigitacao;

class TfmConsultaDisquete : public QDialog {
  Q_OBJECT
public:
  explicit TfmConsultaDisquete(QWidget* parent = nullptr);
  ~TfmConsultaDisquete() override;

  // Checks and loads the file; opens the pages or the error panel.
  void CarregaArquivo(const QString& caminho);

  QLineEdit* edArquivo() const { return arquivo_; }
  QPushButton* bbLocalizar() const { return localizar_; }
  QProgressBar* prCarregarArq() const { return barra_; }
  QLabel* laStatus() const { return status_; }
  QFrame* paConsDisquete() const { return consulta_; }
  QFrame* paRelatorio() const { return relatorio_; }
  QPushButton* bbVisualizar() const { return visualizar_; }
  QPushButton* bbCancelar() const { return cancelar_; }
  QPushButton* bbVoltar() const { return voltar_; }
  bool VerificacaoEmCurso() const { return emCurso_; }

protected:
  void showEvent(QShowEvent* evento) override;
  void reject() override;

private:
  void localiza();
  bool saiArquivo();
  void visualizaErros();
  void volta();
  void cancela();

  TAnaliseEstrutura analise_;
  QLineEdit* arquivo_;
  QPushButton* localizar_;
  QProgressBar* barra_;
  QLabel* status_;
  QFrame* consulta_;
  QFrame* relatorio_;
  QPushButton* visualizar_;
  QPushButton* cancelar_;
  QPushButton* voltar_;
  bool emCurso_ = false;
  TDigitacao* digitacao_;
};

// "&Consulta Arquivo do Ano": a fresh file window, modal.
void ExecutaConsultaArquivo(QWidget* pai);
// The pages over a file the caller has loaded into the work tables.
void ExibeConsultaCarregada(QWidget* pai);

} // namespace gdlumo
