#pragma once
// "Assistente para Importação de Estabelecimentos": establishments and their
// employee links come from a declaration file of the base year, or of the
// previous base year (carried into the base year), into the stored
// declaration. The file page chooses the file, refuses one of more than
// 50,000 records, runs the structure check in import mode (which loads the
// work tables) and hands over to the error page (TfmImport01) or to the
// selection page (TfmImport02). When it closes, the work tables and the
// import report go with it.

#include "gdlumo/ui/assistentes/TPaginaAssistente.h"

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace gdlumo {

class TDigitacao;

class TAnaliseEstrutura;

// The caption of every page: "Assistente para Importação de
// Estabelecimentos (Declaração Ano-Base " + year label + ")".
QString TituloImportacao(const QString& rotuloAno);
// "Anterior - Ano 2008" or "Atual - Ano 2009".
QString RotuloAnoImportacao(bool anoAnterior);

class TfmImport00 : public TPaginaAssistente {
  Q_OBJECT
public:
  explicit TfmImport00(const QString& rotuloAno, QWidget* parent = nullptr);
  ~TfmImport00() override;

  // The year of the file and whether it is the previous one, from the label.
  int AnoArquivo() const;
  bool AnoAnterior() const;

  QWidget* pnArquivo() const { return painelArquivo_; }
  QWidget* pnProgresso() const { return painelProgresso_; }
  QLabel* lbAno() const { return ano_; }
  QLineEdit* edArquivo() const { return arquivo_; }
  QProgressBar* pbEstrutura() const { return barra_; }
  QPushButton* btLocalizar() const { return localizar_; }
  QPushButton* btVoltar() const { return voltar_; }
  QPushButton* btAvancar() const { return avancar_; }
  QPushButton* btCancelar() const { return cancelar_; }

protected:
  void showEvent(QShowEvent* evento) override;
  bool event(QEvent* evento) override;
  void done(int resultado) override;

private:
  void localiza();
  void avanca();
  void cancela();
  void voltaAoArquivo();
  void removeTabelasTrabalho();

  QString rotuloAno_;
  bool ocupado_ = false;
  TDigitacao* digitacao_;
  std::unique_ptr<TAnaliseEstrutura> analise_;
  QWidget* painelArquivo_;
  QWidget* painelProgresso_;
  QLabel* ano_;
  QLineEdit* arquivo_;
  QProgressBar* barra_;
  QPushButton* localizar_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
};

// The main window's two import commands.
void ExecutaImportacao(QWidget* parent, bool anoAnterior);
// The selection page over a file the analysis wizard loaded (of the base
// year); the import report goes when it closes.
void ImportaArquivoAnalisado(QWidget* parent, int anoBase);

} // namespace gdlumo
