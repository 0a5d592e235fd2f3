#pragma once
// The unpacking of one recorded delivery file into the data folder, behind a
// small dialog with a progress bar, so that the reports fed from a
// declaration text can read Declar.txt (and the receipt its Recibo.ini).

#include <QDialog>
#include <QTimer>

#include <string>

namespace vesk {

class TGauge;

class TFoDescomprimeDeclaracao : public QDialog {
  Q_OBJECT
public:
  TFoDescomprimeDeclaracao(QWidget* dono, std::string arquivo);
  ~TFoDescomprimeDeclaracao() override;

  TGauge* Gauge1() const { return gauge_; }
  QTimer* Timer1() { return &timer_; }

protected:
  void showEvent(QShowEvent* evento) override;
  // The library has no way to be stopped from here: Esc and the close box
  // wait for it.
  void reject() override {}

private:
  void Timer1Timer();

  std::string arquivo_;
  TGauge* gauge_ = nullptr;
  QTimer timer_;
};

// Unpacks arquivo (drive-letter path, CP1252) into the data folder: true
// when Declar.txt and Recibo.ini there are the file's own. Every spelling
// of those two names is removed first, so a stale file under another case
// is never read as the new one. False when the unpacking failed (the
// library has told the user why) or when the dialog is already open.
bool DescomprimeDeclaracao(const std::string& arquivo, QWidget* dono = nullptr);

} // namespace vesk
