#pragma once
// The automatic backup at the program's close: the whole database packed
// into "copsegauto.cmp" in the remembered backup folder, with a small window
// that shows where it writes, the progress and a Cancel button. The archive
// goes to "copsegauto.cmp.tmp" and takes the previous one's place only once
// it is complete; a file that cannot be read stops the backup with a message
// that names it.

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QPushButton;

namespace vesk {

class TGauge;

class TFormCopSegAuto : public QDialog {
  Q_OBJECT
public:
  explicit TFormCopSegAuto(QWidget* dono);
  ~TFormCopSegAuto() override;

  // Shows the window and runs the whole backup; returns when it is done,
  // failed (after its message) or was cancelled (silently).
  void Executa();
  void BotaoCancelarClick();

  // The unit's progress callback: the gauge of the window being shown.
  static void Progresso(std::int32_t percentual);

  QLabel* LbDiretorio() const { return lbDiretorio_; }
  TGauge* GaugeTotal() const { return gaugeTotal_; }
  QPushButton* BotaoCancelar() const { return botaoCancelar_; }
  // 0 failed, 1 done, 2 cancelled, -1 not run.
  int Resultado() const { return resultado_; }

protected:
  void reject() override;

private:
  void Falhou(const std::string& motivo);

  QLabel* lbDiretorio_ = nullptr;
  TGauge* gaugeTotal_ = nullptr;
  QPushButton* botaoCancelar_ = nullptr;
  int resultado_ = -1;
};

} // namespace vesk
