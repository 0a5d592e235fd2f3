#pragma once
// The selection page of the import wizard: the establishments of the loaded
// file, one per line in fixed columns, ticked by the user ("Selecionar
// Todos", "Limpar Todos"); an establishment whose prefix is not two
// characters cannot be ticked. "Concluir" imports the ticked ones
// (TImportacaoEstabelecimentos) with the bar moving, then shows the result
// page (TfmImport03).

#include "gdlumo/ui/assistentes/TPaginaAssistente.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace gdlumo {

class TfmImport02 : public TPaginaAssistente {
  Q_OBJECT
public:
  // `anoArquivo` the loaded file's year; `anoAnterior` a carry from the
  // previous base year.
  TfmImport02(int anoArquivo, bool anoAnterior, QWidget* parent = nullptr);

  QWidget* pnSelecao() const { return selecao_; }
  QWidget* pnImportacao() const { return importacao_; }
  QLabel* lbStatus() const { return status_; }
  QListWidget* lbEstabelecimentos() const { return lista_; }
  QRadioButton* rbSelecionarTodos() const { return todos_; }
  QRadioButton* rbLimparTodos() const { return nenhum_; }
  QProgressBar* pbImportacao() const { return barra_; }
  QPushButton* btConcluir() const { return concluir_; }
  QPushButton* btCancelar() const { return cancelar_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void preenche();
  void clicado(QListWidgetItem* item);
  void selecionaTodos();
  void limpaTodos();
  void conclui();
  void desmarcaOpcoes();

  int anoArquivo_;
  bool anoAnterior_;
  QWidget* selecao_;
  QWidget* importacao_;
  QLabel* status_;
  QListWidget* lista_;
  QRadioButton* todos_;
  QRadioButton* nenhum_;
  QProgressBar* barra_;
  QPushButton* concluir_;
  QPushButton* cancelar_;
};

} // namespace gdlumo
