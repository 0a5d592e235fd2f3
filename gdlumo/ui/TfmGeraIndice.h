#pragma once
// "Indexar Arquivos": rebuilds the indexes of every table after an
// interrupted run. Each step closes the data-module tables that use the
// table, rebuilds the index with exclusive access and opens them again; the
// first step that fails ends the rebuild with a warning.

#include "gdlumo/ui/TBarraProgresso.h"

#include <QDialog>

#include <functional>
#include <string>
#include <string_view>

class QLabel;
class QProgressBar;
class QPushButton;

namespace gdlumo {

class TfmGeraIndice : public QDialog {
  Q_OBJECT
public:
  explicit TfmGeraIndice(QWidget* parent = nullptr);

  // "&Iniciar": the 24 steps; the window closes afterwards in every case.
  void Inicia();

  QPushButton* btIniciar() const { return iniciar_; }
  QPushButton* btCancelar() const { return cancelar_; }
  QProgressBar* pbProgresso() const { return barra_; }
  QLabel* lbIndexando() const { return indexando_; }

  // The index rebuild of one step (RecriaIndice by default); tests put a
  // failing one in.
  using Recriador = std::function<bool(std::string_view arquivo, std::string_view nome, unsigned opcoes,
                                       std::string_view campos)>;
  void DefineRecriador(Recriador recriador) { recriador_ = std::move(recriador); }

  // Positions the bar took, in order (for tests).
  const std::vector<int>& Posicoes() const { return posicoes_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  QPushButton* iniciar_;
  QPushButton* cancelar_;
  QProgressBar* barra_;
  QLabel* indexando_;
  TBarraProgresso progresso_;
  Recriador recriador_;
  std::vector<int> posicoes_;
};

} // namespace gdlumo
