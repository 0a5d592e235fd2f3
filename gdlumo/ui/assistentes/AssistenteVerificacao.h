#pragma once
// "Assistente para Verificar Inconsistências das Declarações": the stored
// declaration checked before recording. Page 1 introduces it, page 2 lists
// the establishments of the base year to tick and runs the consistency run
// over the ticked ones (Cancel interrupts it; an interrupted run goes back
// to the ticks as they were), page 3 says whether errors, warnings or nothing
// were found and prints the log's errors or warnings ("rptErros").

#include "gdlumo/ui/assistentes/TPaginaAssistente.h"

#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace gdlumo {

class TfmVerInco01;
class TfmVerInco02;

// True while page 2's run is working.
bool VerificacaoEmCurso();

class TfmVerInco00 : public TPaginaAssistente {
  Q_OBJECT
public:
  explicit TfmVerInco00(QWidget* parent = nullptr);
  void DefineProxima(TfmVerInco01* pagina) { proxima_ = pagina; }

  QLabel* lbAno() const { return ano_; }
  QPushButton* btVoltar() const { return voltar_; }
  QPushButton* btAvancar() const { return avancar_; }
  QPushButton* btCancelar() const { return cancelar_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  TfmVerInco01* proxima_ = nullptr;
  QLabel* ano_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
};

class TfmVerInco01 : public TPaginaAssistente {
  Q_OBJECT
public:
  explicit TfmVerInco01(QWidget* parent = nullptr);
  void DefineProxima(TfmVerInco02* pagina) { proxima_ = pagina; }

  QWidget* PMarca() const { return marca_; }
  QWidget* PInicial() const { return inicial_; }
  QListWidget* LEmpresas() const { return empresas_; }
  QCheckBox* cbTodas() const { return todas_; }
  QProgressBar* BarraProgress() const { return barra_; }
  QPushButton* btVoltar() const { return voltar_; }
  QPushButton* btAvancar() const { return avancar_; }
  QPushButton* btCancelar() const { return cancelar_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void avanca();
  void cancela();
  void mostraSelecao();

  TfmVerInco02* proxima_ = nullptr;
  QWidget* marca_;
  QWidget* inicial_;
  QListWidget* empresas_;
  QCheckBox* todas_;
  QProgressBar* barra_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
};

class TfmVerInco02 : public TPaginaAssistente {
  Q_OBJECT
public:
  explicit TfmVerInco02(QWidget* parent = nullptr);

  // SituacaoAnalise of the run ("0" warnings, "1" errors, "2" both, "3"
  // neither).
  void DefineSituacao(std::string situacao) { situacao_ = std::move(situacao); }
  const std::string& Situacao() const { return situacao_; }

  QWidget* POk() const { return ok_; }
  QWidget* PInco() const { return inco_; }
  QWidget* PDist() const { return dist_; }
  QLabel* lbLinhaAvisos() const { return linhaAvisos_; }
  QPushButton* btAvisosInco() const { return avisosInco_; }
  QPushButton* btErros() const { return erros_; }
  QPushButton* btAvisosDist() const { return avisosDist_; }
  QPushButton* btFechar() const { return fechar_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void imprime(bool avisos, QPushButton* botao);

  std::string situacao_;
  QWidget* ok_;
  QWidget* inco_;
  QWidget* dist_;
  QLabel* linhaAvisos_;
  QPushButton* avisosInco_;
  QPushButton* erros_;
  QPushButton* avisosDist_;
  QPushButton* fechar_;
};

// The main window's command: makes the three pages, shows the first and
// frees them when the wizard ends.
void ExecutaVerificacaoInconsistencias(QWidget* parent);

} // namespace gdlumo
