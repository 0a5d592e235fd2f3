#pragma once
// The unpacking of one recorded delivery file into a work folder of its own
// (never the data folder), behind a small dialog with a progress bar, so
// that the reports fed from a declaration text can read its DECLAR.TXT.

#include "vesk2010/model/trabalho/PastaDados.h"

#include <QDialog>
#include <QTimer>

#include <string>

namespace vesk {

class TGauge;

class TFoDescomprimeDeclaracao : public QDialog {
  Q_OBJECT
public:
  TFoDescomprimeDeclaracao(QWidget* dono, std::string arquivo, TPastaDados::TDescompactacao& pasta);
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
  TPastaDados::TDescompactacao& pasta_;
  TGauge* gauge_ = nullptr;
  QTimer timer_;
};

// Unpacks arquivo (drive-letter path, CP1252) into pasta, made anew for it:
// true when its DECLAR.TXT and RECIBO.INI are there (pasta.Entrada) and
// nothing else is. False when the unpacking failed (the library has told
// the user why), when the file holds anything else (told here, naming
// it), or when the dialog is already open.
bool DescomprimeDeclaracao(const std::string& arquivo, TPastaDados::TDescompactacao& pasta, QWidget* dono = nullptr);

} // namespace vesk
