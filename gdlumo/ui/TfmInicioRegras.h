#pragma once
// The start-up tips window "GDLumo - Informações úteis": a notice on digital
// certification shown at the main window's first activation unless the user
// ticked "Não mostrar este quadro novamente" (InDicas of bd8resp), and on
// demand. At the first showing its Ok button stays disabled for six
// seconds; the window has no title-bar buttons, so it cannot be closed
// before. Once Ok is enabled it has the focus and Enter closes the notice;
// Esc closes it too, without storing the choice of the box.
// It lives for the whole run.

#include "platform/table/Database.h"
#include "platform/table/Table.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace gdlumo {

class TfmInicioRegras : public QDialog {
  Q_OBJECT
public:
  explicit TfmInicioRegras(const platform::table::Database& banco, QWidget* parent = nullptr);
  ~TfmInicioRegras() override;

  // First activation: shows the window modally with the countdown, unless
  // turned off; answers whether it was shown.
  bool AbreNaPrimeiraAtivacao();
  // "&Informações Úteis": Ok enabled at once, no countdown.
  void MostraInformacoes();

  // One second of the countdown.
  void TimerTick();

  QTimer* tmContagem() const { return timer_; }
  QPushButton* btOk() const { return ok_; }
  QCheckBox* cbNaoMostrar() const { return naoMostrar_; }
  QLabel* lbSegundos() const { return segundos_; }
  QLabel* lbContador() const { return contador_; }

protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void reject() override;

private:
  void abreTabela();
  void confirma();

  platform::table::Table taResp_;
  QTimer* timer_;
  QPushButton* ok_;
  QCheckBox* naoMostrar_;
  QLabel* aguarde_;
  QLabel* contador_;
  QLabel* segundos_;
};

TfmInicioRegras* fmInicioRegras();

} // namespace gdlumo
