#pragma once
// "Assistente para Analisar um arquivo LUMO" and "Assistente para Particionar
// Arquivo": a declaration file made by another program is checked and, in
// analysis mode, run through the consistency rules, or, in partition mode,
// rewritten as several delivery files. Page 1 chooses the file, tests its
// trailer against the 50,000-record limit, runs the structure check that
// loads the work tables (its faults on a panel with their report) and then
// the consistency run, and hands the outcome to page 2 (TfmAnalis01). When
// page 1 closes, the work tables and the logs of the analysis go with it.

#include "gdlumo/ui/assistentes/TPaginaAssistente.h"

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace gdlumo {

class TAnaliseEstrutura;
class TDigitacao;
class TfmAnalis01;

// The wizard's flags. Partition mode is the writer's own flag
// (ParticionamentoAtivo): one flag for both.
bool ModoParticao();
void DefineModoParticao(bool ativo);
// Started from the transmission window with the path preset.
bool AnaliseViaTransmissao();
void DefineAnaliseViaTransmissao(bool ativo);
// The loaded file's header declares a retification.
bool ArquivoRetificacao();
bool EstruturaEmCurso();
bool ConsistenciaEmCurso();

class TfmAnalis00 : public TPaginaAssistente {
  Q_OBJECT
public:
  explicit TfmAnalis00(QWidget* parent = nullptr);
  ~TfmAnalis00() override;
  void DefineProxima(TfmAnalis01* pagina) { proxima_ = pagina; }

  QWidget* PLocalizar() const { return localizar_; }
  QWidget* PEstrutura() const { return estrutura_; }
  QWidget* paErroEstrut() const { return erroEstrut_; }
  QLabel* lbLocalizacao() const { return rotuloArquivo_; }
  QLineEdit* arquivo() const { return arquivo_; }
  QPushButton* btLocalizar() const { return localizarBt_; }
  QLabel* meTexto() const { return memo_; }
  QLabel* lbNome() const { return nome_; }
  QProgressBar* pbEstrutura() const { return barraEstrutura_; }
  QProgressBar* pbConsistencia() const { return barraConsistencia_; }
  QPushButton* btRelatorioErros() const { return relatorio_; }
  QPushButton* btVoltar() const { return voltar_; }
  QPushButton* btAvancar() const { return avancar_; }
  QPushButton* btCancelar() const { return cancelar_; }

protected:
  void showEvent(QShowEvent* evento) override;
  void done(int resultado) override;

private:
  void localiza();
  void avanca();
  void cancela();
  void voltaDasFalhas();
  void imprimeFalhas();
  void reiniciaEscolha();
  void mostraEscolha();
  bool testaTrailer(const std::string& caminho);
  void removeTabelasTrabalho();

  TfmAnalis01* proxima_ = nullptr;
  TDigitacao* digitacao_;
  std::unique_ptr<TAnaliseEstrutura> analise_;
  QWidget* localizar_;
  QWidget* estrutura_;
  QWidget* erroEstrut_;
  QLabel* rotuloArquivo_;
  QLineEdit* arquivo_;
  QPushButton* localizarBt_;
  QLabel* memo_;
  QLabel* nome_;
  QLabel* rotuloConsistencia_;
  QProgressBar* barraEstrutura_;
  QProgressBar* barraConsistencia_;
  QPushButton* relatorio_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
};

// The main window's commands: "&Analisador" (or the transmission window's
// "A&nalisar Arquivo" with `arquivo` preset) and "&Particionar Arquivo".
void ExecutaAnalisador(QWidget* parent, const QString& arquivo = QString());
void ExecutaParticao(QWidget* parent);

} // namespace gdlumo
