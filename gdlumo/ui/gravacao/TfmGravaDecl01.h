#pragma once
// "Assistente para Gravação", the data page: the responsible record with
// the controls and checks of the responsible-person window, then the
// consistency run over the chosen establishments (in a retification, over
// the work tables the selection is copied into). Cancel during the run asks
// it to stop; a stopped run gives the data back in edit state. After the
// run the result page opens. At the program's end the record is stored
// through the page's checks, as "&Avançar >" stores it before the run.

#include "gdlumo/ui/fim/FormularioNoFim.h"
#include "gdlumo/ui/gravacao/ControlesResp.h"
#include "gdlumo/ui/gravacao/TPaginaGravacao.h"

#include <QStringList>

#include <memory>

class QProgressBar;
class QPushButton;

namespace gdlumo {

class TConvencoesFormulario;
class TEdicaoResp;
class TSelecaoRetificacao;

class TfmGravaDecl01 : public TPaginaGravacao, public IFormularioNoFim {
  Q_OBJECT
public:
  // `lbEmpresas00`: the chosen establishments (recording); `selecao`: the
  // retification's choice, copied before the run (its data module has the
  // retification flag set).
  TfmGravaDecl01(TdmDadosResp& dados, QListWidget* lbEmpresas00, TSelecaoRetificacao* selecao,
                 QWidget* parent = nullptr);
  ~TfmGravaDecl01() override;

  const TControlesResp& Controles() const { return c_; }
  QWidget* paDados() const { return dadosPainel_; }
  QWidget* paVerificando() const { return verificando_; }
  QProgressBar* pbAnalise() const { return barra_; }
  QPushButton* bbVoltar() const { return voltar_; }
  QPushButton* bbAvancar() const { return avancar_; }
  QPushButton* bbCancelar() const { return cancelar_; }
  bool Analisando() const { return analisando_; }

  // The program's end, on the data page shown: the record stored as
  // "&Avançar >" stores it; the run and the pages after do not come.
  bool AbertoNoFim() const override;
  bool DigitadoNoFim() const override;
  FimDaJanela GuardaNoFim() override;
  TFormularioPendente Pendente() const override;
  // "Dados do Responsável (Assistente para Gravação)".
  QString NomeNoFim() const override;

protected:
  void showEvent(QShowEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;

private:
  void avanca();
  bool confereDados();
  void analisa();
  void mostraDados();
  void cancela();
  void volta();

  QListWidget* lbEmpresas00_;
  TSelecaoRetificacao* selecao_;
  TConvencoesFormulario* convencoes_;
  TControlesResp c_;
  std::unique_ptr<TEdicaoResp> edicao_;
  QWidget* dadosPainel_;
  QWidget* verificando_;
  QProgressBar* barra_;
  QStringList aoMostrar_;
  QPushButton* voltar_;
  QPushButton* avancar_;
  QPushButton* cancelar_;
  bool analisando_ = false;
  // Shown and not hidden by the clerk's step (a display that went hides
  // it, and the page still holds what was typed).
  bool aberta_ = false;
};

} // namespace gdlumo
