#pragma once
// The window "Reparar banco de dados de declaração": the catalogue's
// declarations (of the years after 2003) in a grid, the log of the repair
// under a splitter, "&Iniciar" (or a double click on the grid) to repair the
// selected declaration's database file (TReparoBanco), "&Fechar" to stop a
// running repair and close. "&Iniciar" stays disabled while no row is
// selected; the engine's failures are shown in an error box and the log
// keeps what was written. The log takes the lines that came together (the
// engine writes thousands, one a line) in one go, each time the repair lets
// the window's events run and at its end: one at a time, the log alone took
// seconds of a repair.

#include "vesk2010/wizards/manutencao/ReparoBanco.h"

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace vesk {

class TColecaoVesk;
class TGradeCatalogo;

class TFoRepararBanco : public QDialog {
  Q_OBJECT
public:
  explicit TFoRepararBanco(QWidget* dono);
  ~TFoRepararBanco() override;

  // Points the grid's query at the control database and opens it; false
  // (the database has told why) when it cannot be read.
  bool AbreConsulta();

  void OKBtnClick();
  // The repair of the selected row; EReparoBanco and the engine's errors
  // pass on.
  void Iniciar();
  void BitBtn2Click();
  bool Cancelado() const { return cancelado_; }

  TGradeCatalogo* DBGrDeclaracao() const { return grade_; }
  QPlainTextEdit* Memo1() const { return memo_; }
  QPushButton* OKBtn() const { return okBtn_; }
  QPushButton* BitBtn2() const { return bitBtn2_; }

protected:
  void showEvent(QShowEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void reject() override;

private:
  void Registra(const std::string& linha);
  void MostraRegistradas();
  void HabilitaIniciar();

  TGradeCatalogo* grade_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QPushButton* okBtn_ = nullptr;
  QPushButton* bitBtn2_ = nullptr;
  QStringList registradas_;  // lines not in the log yet
  bool cancelado_ = false;
  bool executando_ = false;
  bool posicionado_ = false;
};

// The main window's repair command: false at once while the window exists;
// otherwise it lists the catalogue, disconnects the declaration database,
// runs modally and answers false (its buttons never close it with OK).
// False also when the list cannot be read.
bool ExecutaRepararBanco(TColecaoVesk& catalogo, QWidget* dono);

} // namespace vesk
