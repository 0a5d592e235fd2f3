#pragma once
// The editor's page "&Resumo": the open declaration's totals (bound to its
// total and volume count), the date of the last recording, the withholding
// codes the declaration uses with their descriptions, and, for declarations
// with fund or court annexes, the totals of each paying source, whose
// amounts can be dragged onto a money field. Its two lists are read afresh
// every time the page is entered.

#include "vesk2010/ui/FDeclaracao.h"

#include <QTableView>

#include <memory>
#include <string>
#include <vector>

class QGroupBox;
class QTabWidget;

namespace platform::fb {
class Query;
class Transaction;
} // namespace platform::fb

namespace vesk {

class TCampoData;
class TModeloLinhas;
class TVeskEdit;

// The detail grid: a press on an amount and a move of 20 pixels drags it.
class TGradeResumo : public QTableView {
  Q_OBJECT
public:
  using QTableView::QTableView;
  // Whether the column holds amounts that can be dragged.
  std::function<bool(int coluna)> ColunaMonetaria;
  // The amount of a cell as the drag carries it.
  std::function<QString(int linha, int coluna)> ValorArrastado;

protected:
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseMoveEvent(QMouseEvent* evento) override;

private:
  QModelIndex origem_;
  QPoint inicio_;
};

class TFrResumo : public TPaginaEditor {
  Q_OBJECT
public:
  explicit TFrResumo(QWidget* parent = nullptr);
  ~TFrResumo() override;

  // The editor binds and frees the page with the declaration.
  void Inicializa(TVesk& vesk, TColecaoVesk* catalogo, int modo, bool processo) override;
  void Finaliza() override;
  // Focuses the inner page control; entering the page refreshes it.
  void FocaInicial() override;

  void AssociaTotais();
  void LiberaTotais();
  void DefineMostraFundos(bool flag) { mostraFundos_ = flag; }
  void DefineMostraJudicial(bool flag) { mostraJudicial_ = flag; }
  bool MostraFundos() const { return mostraFundos_; }
  bool MostraJudicial() const { return mostraJudicial_; }
  // Arranges the groups and reads both lists again.
  void FrameEnter();

  // Controls, for the editor and for tests.
  QTabWidget* PgResumo() const { return pgResumo_; }
  QWidget* TsGeral() const { return tsGeral_; }
  QWidget* TsDiscriminado() const { return tsDiscriminado_; }
  QGroupBox* GbTotais() const { return gbTotais_; }
  QGroupBox* GbCompensacao() const { return gbCompensacao_; }
  QGroupBox* GbSubJudice() const { return gbSubJudice_; }
  QGroupBox* GbGravacao() const { return gbGravacao_; }
  QGroupBox* GbCodigos() const { return gbCodigos_; }
  TCampoData* DtpDataGera() const { return dtpDataGera_; }
  TVeskEdit* Edit(const char* nome) const;
  QTableView* DbgCodigos() const { return dbgCodigos_; }
  TGradeResumo* DbgDiscriminado() const { return dbgDiscriminado_; }
  TModeloLinhas* ModeloCodigos() const { return modeloCodigos_; }
  TModeloLinhas* ModeloDiscriminado() const { return modeloDiscriminado_; }
  // The detail query's text as last set.
  std::string TextoDiscriminado() const;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void MontaGeral();
  void MontaDiscriminado();
  void AplicaDataGeracao();
  void Posiciona();
  void AbreCodigos();
  void AbreDiscriminado();
  void MostraColunasJudiciais(bool mostra);

  TVesk* vesk_ = nullptr;
  bool mostraFundos_ = false;
  bool mostraJudicial_ = false;
  bool judiciais_ = false;  // the total has amounts of court decisions
  std::unique_ptr<platform::fb::Transaction> ibTransResumo_;
  std::unique_ptr<platform::fb::Query> ibQryCodDec_;
  std::unique_ptr<platform::fb::Query> ibQryDetResumo_;

  QTabWidget* pgResumo_ = nullptr;
  QWidget* tsGeral_ = nullptr;
  QWidget* tsDiscriminado_ = nullptr;
  QGroupBox* gbTotais_ = nullptr;
  QGroupBox* gbCompensacao_ = nullptr;
  QGroupBox* gbSubJudice_ = nullptr;
  QGroupBox* gbGravacao_ = nullptr;
  QGroupBox* gbCodigos_ = nullptr;
  TCampoData* dtpDataGera_ = nullptr;
  std::vector<TVeskEdit*> edits_;
  QTableView* dbgCodigos_ = nullptr;
  TGradeResumo* dbgDiscriminado_ = nullptr;
  TModeloLinhas* modeloCodigos_ = nullptr;
  TModeloLinhas* modeloDiscriminado_ = nullptr;
};

} // namespace vesk
