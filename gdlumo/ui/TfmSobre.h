#pragma once
// The about box "Sobre o GDLUMO": version, build date (the program file's
// last-write date) and mode.

#include <QDialog>

class QLabel;

namespace gdlumo {

class TfmSobre : public QDialog {
  Q_OBJECT
public:
  explicit TfmSobre(QWidget* parent = nullptr);

  QLabel* lbVersao() const { return versao_; }
  QLabel* lbBuild() const { return build_; }
  QLabel* lbModo() const { return modo_; }
  QLabel* lbEndereco() const { return endereco_; }

protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  QLabel* versao_;
  QLabel* build_;
  QLabel* modo_;
  QLabel* endereco_;
};

// "Build " + the last-write date of the file, dd/mm/yyyy.
QString TextoBuild(const QString& arquivoPrograma);

} // namespace gdlumo
