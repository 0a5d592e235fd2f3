#pragma once
// "Assistente para Gravação", page 1: the introduction. It makes the
// wizard's data module (freed with it), and Avançar lists the
// establishments of the base year into its hidden list lbEmpresas00, whose
// selection the later pages set and read, before the choice page opens.

#include "gdlumo/ui/gravacao/TPaginaGravacao.h"

class QLabel;
class QPushButton;

namespace gdlumo {

class TfmGravaDecl00 : public TPaginaGravacao {
  Q_OBJECT
public:
  explicit TfmGravaDecl00(QWidget* parent = nullptr);
  ~TfmGravaDecl00() override;

  QLabel* lbAno() const { return ano_; }
  QListWidget* lbEmpresas00() const { return empresas_; }
  QPushButton* bbAvancar() const { return avancar_; }
  QPushButton* bbCancelar() const { return cancelar_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void avanca();

  QLabel* ano_;
  QListWidget* empresas_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
};

// The main window's "&Gravar Declaração..." command.
void ExecutaGravacaoDeclaracao(QWidget* parent);

} // namespace gdlumo
