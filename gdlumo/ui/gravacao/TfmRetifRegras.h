#pragma once
// "Retificação da Declaração": the rules of a retification, shown before
// the retification wizard. Ok accepts it (the wizard follows); Esc and the
// window's close reject it (the command is given up).

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace gdlumo {

class TfmRetifRegras : public QDialog {
  Q_OBJECT
public:
  explicit TfmRetifRegras(QWidget* parent = nullptr);

  QPlainTextEdit* meRegras() const { return regras_; }
  QPushButton* btOk() const { return ok_; }

protected:
  void showEvent(QShowEvent* evento) override;
  bool event(QEvent* evento) override;

private:
  QPlainTextEdit* regras_;
  QPushButton* ok_;
};

} // namespace gdlumo
