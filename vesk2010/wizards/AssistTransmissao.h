#pragma once
// The transmission wizard: the user chooses whether to sign with a digital
// certificate, picks recorded delivery files that have no receipt yet in
// the finder and sends them through the authority's transmission library
// (the sending frame); at the end it offers to print the delivery receipts.
//
// States and pages (state n on page n):
//   1 introduction and the certificate choice: Avançar goes to 4 when the
//     box is ticked (a warning about signing), else to 2; Concluir goes to 2
//     and on as far as no input is needed;
//   2 the finder (files without a receipt); Avançar and Concluir only with
//     a file selected; 3 the sending, then the wizard can only be closed;
//   4 the warning about the certificate, then the finder.

#include "vesk2010/wizards/FormAssist.h"

#include <functional>

class QCheckBox;
class QLabel;

namespace vesk {

class TFrPesquisaDeclaracoes;
class TFrResultTrans;

class TFoAssistTransmissao : public TFormAssist {
  Q_OBJECT
public:
  explicit TFoAssistTransmissao(QWidget* dono);

  void MostraPagina(int n) override;
  bool ExecutaEstado(int n) override;

  // What the wizard's end does: when a file was transmitted, asks whether
  // to print the receipts and on Yes runs imprimeRecibos with the print type
  // of the receipts (2); without imprimeRecibos there is nothing to offer.
  // Then the finder's selection and the sending's messages are let go.
  void Finaliza(const std::function<void()>& imprimeRecibos);

  QCheckBox* CheckCertDigi() const { return checkCertDigi_; }
  TFrPesquisaDeclaracoes* FrPesquisaDeclaracoes() const { return pesquisa_; }
  TFrResultTrans* FrResultTrans() const { return resultTrans_; }
  QLabel* LbSite() const { return lbSite_; }

protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void MudouSelecao();

  QCheckBox* checkCertDigi_ = nullptr;
  QLabel* lbSite_ = nullptr;
  QWidget* panel1_ = nullptr;
  TFrPesquisaDeclaracoes* pesquisa_ = nullptr;
  TFrResultTrans* resultTrans_ = nullptr;
  bool posicionado_ = false;
};

// The main window's command "&Transmitir via internet ...": shows the wizard
// modally over dono; answers -1 at once when it is already open, else its
// modal result. imprimeRecibos: the main window's print command (the print
// dispatch), run after TipoImpressao is set to 2; empty while the program
// has none.
int ExecutaAssistTransmissao(QWidget* dono, const std::function<void()>& imprimeRecibos);

} // namespace vesk
