#pragma once
// The new declaration dialog: the declarant's CPF or CNPJ, the calendar year
// and the name. On OK it refuses a second declaration of the same company in
// the cases fixed by year, then has the catalogue create the declaration (its
// catalogue row and its own database file made from the template).

#include <QComboBox>
#include <QDialog>

class QPushButton;

namespace vesk {

class TVesk;
class TColecaoVesk;
class TVeskEdit;

// The year box: its list stays closed until a CPF/CNPJ was typed.
class TComboAno : public QComboBox {
  Q_OBJECT
public:
  using QComboBox::QComboBox;
  bool ListaHabilitada = false;
  void showPopup() override {
    if (ListaHabilitada) QComboBox::showPopup();
  }
};

class TFoNovaDeclaracao : public QDialog {
  Q_OBJECT
public:
  TFoNovaDeclaracao(TVesk& vesk, TColecaoVesk& catalogo, QWidget* dono);

  void BbOkClick();

  TVeskEdit* DeCpfCnpj() const { return deCpfCnpj_; }
  TComboAno* CbAnoRet() const { return cbAnoRet_; }
  TVeskEdit* DeNome() const { return deNome_; }
  QPushButton* BbOk() const { return bbOk_; }
  QPushButton* BbCancel() const { return bbCancel_; }
  QPushButton* HelpBtn() const { return helpBtn_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void CbAnoRetChange();
  void CbAnoRetCloseUp();
  void DeCpfCnpjExit();
  bool saindoParaCancelarOuAjuda() const;
  bool exigeNumero();

  TVesk& vesk_;
  TColecaoVesk& catalogo_;
  TVeskEdit* deCpfCnpj_ = nullptr;
  TComboAno* cbAnoRet_ = nullptr;
  TVeskEdit* deNome_ = nullptr;
  QPushButton* bbOk_ = nullptr;
  QPushButton* bbCancel_ = nullptr;
  QPushButton* helpBtn_ = nullptr;
  bool nomeVisitado_ = false;
  bool preenchendo_ = false;
  bool mostrado_ = false;
};

bool ExecutaNovaDeclaracao(TVesk& vesk, TColecaoVesk& catalogo, QWidget* dono);

} // namespace vesk
