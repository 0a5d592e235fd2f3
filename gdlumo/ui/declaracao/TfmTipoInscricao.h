#pragma once
// "Tipo de Inscrição": asks whether a number valid both as a CNPJ and as a
// CEI is to be taken as a CNPJ or as a CEI. The answer lands in
// TipoInscricaoEscolhida ("CNPJ" or "CEI"); Ok without a choice keeps a
// "CNPJ" or "CEI" left there before, and gives "CNPJ" otherwise. The
// new-declaration window keeps the answers of its number check in the same
// variable, so it holds a choice only right after the dialog.

#include <QDialog>

#include <string>

class QPushButton;
class QRadioButton;

namespace gdlumo {

std::string& TipoInscricaoEscolhida();

class TfmTipoInscricao : public QDialog {
  Q_OBJECT
public:
  explicit TfmTipoInscricao(QWidget* parent = nullptr);

  QRadioButton* rbCgc() const { return cgc_; }
  QRadioButton* rbCei() const { return cei_; }
  QRadioButton* rbCnpj() const { return cnpj_; }
  QPushButton* btOk() const { return ok_; }

  void reject() override {} // only Ok closes it

protected:
  void showEvent(QShowEvent* evento) override;

private:
  QRadioButton* cgc_;
  QRadioButton* cei_;
  QRadioButton* cnpj_;
  QPushButton* ok_;
};

} // namespace gdlumo
