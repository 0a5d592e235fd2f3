#pragma once
// "Assistente para Retificação de Declaração", page 1. It makes the
// wizard's data module with the retification flag set and the work tables
// Te8resp, Te8emp and Te8vinc afresh (a failure ends the wizard before the
// page shows); Avançar lists the establishments of the base year and opens
// the choice of establishments and links.

#include "gdlumo/ui/gravacao/TPaginaGravacao.h"

class QLabel;
class QPushButton;

namespace gdlumo {

// The registry's help desk, for corrections of an establishment's own data.
extern const char* const kTelefoneCentralAtendimento;

class TfmRetifDecl01 : public TPaginaGravacao {
  Q_OBJECT
public:
  explicit TfmRetifDecl01(QWidget* parent = nullptr);
  ~TfmRetifDecl01() override;

  // False when the work tables could not be made: the wizard is over.
  bool Iniciado() const { return iniciado_; }

  QLabel* lblAno() const { return ano_; }
  QLabel* meTexto() const { return texto_; }
  QListWidget* lbEmpresas00() const { return empresas_; }
  QPushButton* bbVoltar() const { return voltar_; }
  QPushButton* bbAvancar() const { return avancar_; }
  QPushButton* bbCancelar() const { return cancelar_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void avanca();

  bool iniciado_ = false;
  QLabel* ano_;
  QLabel* texto_;
  QListWidget* empresas_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
};

// The main window's "Gravar &Retificação da Declaração..." command: the
// rules, then the wizard.
void ExecutaRetificacao(QWidget* parent);

} // namespace gdlumo
