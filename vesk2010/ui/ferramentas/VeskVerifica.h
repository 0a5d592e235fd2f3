#pragma once
// The pending-issues frame: it runs the whole-declaration check over the
// declarations of its key list, each loaded afresh from the databases, and
// lists what the check reports: headers of declarations, funds and court
// sources, sections with and without problems, errors and warnings. It
// counts errors, warnings and items checked, lets the user stop the run, go
// to the field of a listed problem and print the list. The rows of the last
// run are kept in Verifica.xml of the data folder; a run that cannot write
// them there checks nothing, says why, and never counts as a check without
// errors.
//
// It sits in the pending-issues window (ModoJanela and PermiteLocalizar on)
// and in the wizards, which clear both: the Stop and go-to buttons are then
// hidden.

#include "vesk2010/model/comum/ListaPendencias.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;

namespace vesk {

class TModeloPendencias;
class TFrVeskVerifica;

// The pending-issues report of the reports (ImprimeRelPendencias), given at
// the program's start: preview flag, the frame with its rows and counters.
// Unset, the print button does nothing.
inline std::function<void(bool visualizar, TFrVeskVerifica& frame)> ImprimeRelatorioPendencias;

class TFrVeskVerifica : public QWidget, public ListaPendencias {
  Q_OBJECT
public:
  explicit TFrVeskVerifica(QWidget* parent = nullptr);
  ~TFrVeskVerifica() override;

  // --- set by the caller before a run -----------------------------------------------------
  // The declarations: calendar year (4 characters) followed by the
  // declarant's CPF or CNPJ without check digits.
  std::vector<std::string> ListaChaves;
  // Go to a listed problem: owner key, person key, object kind.
  std::function<void(const std::string&, const std::string&, int)> AoLocalizar;
  bool PermiteLocalizar = true;
  // Print to the preview (true) or straight to the printer.
  bool Visualizar = true;

  // --- the run ------------------------------------------------------------------------------
  // Runs the check over ListaChaves; contador receives the items checked.
  void Executa(int& contador);
  // The last run checked, counted no error and was not stopped.
  bool SemPendencias() const { return realizada_ && !(QtdErros() > 0 || Interrompida()); }
  // The last run checked: its list was written and it went to its end (or
  // to the user's stop). A run that could not, or none yet, checked nothing.
  bool Realizada() const { return realizada_; }
  // Why the last run did not check, for the clerk (CP1252); empty when it
  // did.
  const std::string& FalhaVerificacao() const { return falha_; }
  // Silent-partnership flag of the last declaration checked (kept when the
  // run was stopped).
  bool ScpUltima = false;
  // A run is in progress (Executa has not returned).
  bool Executando() const { return executando_; }

  void SetaConcluida(bool concluida) override;
  void SetaInterrompida(bool interrompida);
  void MostraVerificados(int n) override;

  // --- handlers --------------------------------------------------------------------------------
  void BbStopClick();
  // Also the click of BbLocalizar.
  void DbgErrosEncontradosDblClick();
  void BbImprimirClick();
  void CdsVerificaAfterScroll();

  // --- controls ------------------------------------------------------------------------------------
  QTableView* DbgErrosEncontrados() const { return grade_; }
  QLabel* LabelStop() const { return labelStop_; }
  QLabel* LabelFalha() const { return labelFalha_; }
  QLabel* LabelMens() const { return labelMens_; }
  QLabel* PanelNumErros() const { return numErros_; }
  QLabel* PanelNumAvisos() const { return numAvisos_; }
  QLabel* PnVerificados() const { return verificados_; }
  QCheckBox* CkbAvisos() const { return ckbAvisos_; }
  QPushButton* BbStop() const { return bbStop_; }
  QPushButton* BbLocalizar() const { return bbLocalizar_; }
  QPushButton* BbImprimir() const { return bbImprimir_; }
  // The row under the grid's cursor, -1 for none.
  int LinhaAtual() const;
  // Shows the rows added so far (the grid catches up at the next event).
  void AtualizaGrade();

protected:
  void Atualiza() override;
  void keyPressEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void Monta();
  void MostraContadores();
  void DefineTabStop(QPushButton* botao, bool sim);
  void RemoveUltimaLinhaVazia();
  // The frame as after a run that did not check: no count, nothing to
  // print or to go to, the reason's label in place of the explanation.
  void MostraNaoRealizada(const QString& rotulo);
  void VaiParaUltima();

  TModeloPendencias* modelo_ = nullptr;
  QTableView* grade_ = nullptr;
  QLabel* labelStop_ = nullptr;
  QLabel* labelFalha_ = nullptr;
  QLabel* labelMens_ = nullptr;
  QLabel* numErros_ = nullptr;
  QLabel* numAvisos_ = nullptr;
  QLabel* verificados_ = nullptr;
  QCheckBox* ckbAvisos_ = nullptr;
  QPushButton* bbStop_ = nullptr;
  QPushButton* bbLocalizar_ = nullptr;
  QPushButton* bbImprimir_ = nullptr;
  QTimer* sincronia_ = nullptr;
  bool executando_ = false;
  bool realizada_ = false;
  std::string falha_;
  // No count shown: "0000000" until the first run, nothing after one that did
  // not check.
  bool contadoresIniciais_ = true;
  int errosMostrados_ = -1, avisosMostrados_ = -1, verificadosMostrados_ = -1;
};

} // namespace vesk
