#pragma once
// The notice shown when a declaration without employees is chosen: such a
// declaration is quicker to make on the registry's site. Its check box
// "Não mostrar este quadro novamente" is InDicasSemEmpregados of bd8resp.
// The new-declaration window and the establishment form make a fresh one
// each time (MostraAvisoSemEmpregados); one also exists from start.

#include "platform/table/Database.h"
#include "platform/table/Table.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace gdlumo {

class TfmSemEmpregados : public QDialog {
  Q_OBJECT
public:
  explicit TfmSemEmpregados(const platform::table::Database& banco, QWidget* parent = nullptr);
  ~TfmSemEmpregados() override;

  // Whether the notice is to be shown: yes while the user has not answered
  // the check box, else unless ticked. Also sets the caption.
  bool DeveExibir();

  QCheckBox* cbNaoMostrar() const { return naoMostrar_; }
  QPushButton* btOk() const { return ok_; }
  QLabel* lbEndereco() const { return endereco_; }

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void confirma();

  platform::table::Table taResp_;
  QCheckBox* naoMostrar_;
  QPushButton* ok_;
  QLabel* endereco_;
};

// The latest notice made, or null.
TfmSemEmpregados* fmSemEmpregados();

// A fresh notice over the program's tables, shown modally when its test says
// so, then freed.
void MostraAvisoSemEmpregados(QWidget* parent);

} // namespace gdlumo
