#pragma once
// "Informações do Responsável pela Declaração da Lumo": the one row of
// bd8resp, the one responsible for the file and the person responsible for
// the declaration. Each field is checked on leaving it (TEdicaoResp); "&Ok"
// checks them all in a fixed order, writes the row and closes; "&Cancelar",
// Esc and the title bar's close box close without writing, and ask first
// after a change, as the data-entry forms do. The window makes its own
// TdmDadosResp and frees it when it goes.

#include "gdlumo/ui/fim/FormularioNoFim.h"
#include "gdlumo/ui/gravacao/ControlesResp.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QPushButton;

namespace gdlumo {

class TConvencoesFormulario;
class TEdicaoResp;
class TdmDadosResp;

class TfmDadosResp : public QDialog, public IFormularioNoFim {
  Q_OBJECT
public:
  explicit TfmDadosResp(QWidget* parent = nullptr);
  ~TfmDadosResp() override;

  const TControlesResp& Controles() const { return c_; }
  QPushButton* bbOk() const { return ok_; }
  QPushButton* bbCancelar() const { return cancelar_; }
  TdmDadosResp& Dados() const { return *dados_; }

  void Ok();
  void reject() override;
  void done(int resultado) override;

  // The program's end: the row stored as "&Ok" stores it, the window
  // closed; nothing to store while nothing changed since it showed.
  bool AbertoNoFim() const override { return aberta_; }
  bool DigitadoNoFim() const override;
  FimDaJanela GuardaNoFim() override;
  TFormularioPendente Pendente() const override;

protected:
  void showEvent(QShowEvent* evento) override;
  bool event(QEvent* evento) override;

private:
  // Every check in order, then the row written; false: a check refused.
  bool Confirma();

  std::unique_ptr<TdmDadosResp> dados_;
  TConvencoesFormulario* convencoes_;
  TControlesResp c_;
  std::unique_ptr<TEdicaoResp> edicao_;
  QPushButton* ok_;
  QPushButton* cancelar_;
  QStringList aoMostrar_;
  // Shown and not yet ended (a window that let go of a display that went
  // is no longer visible, and still holds what was typed).
  bool aberta_ = false;
};

// The main window's "&Dados Responsável ..." command.
void ExecutaDadosResponsavel(QWidget* parent);

} // namespace gdlumo
