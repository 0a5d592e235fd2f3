#pragma once
// The wizard "Alteração de indicação de matriz do CNPJ": the user picks a
// stored company declaration of a year after 2004 and types a new order
// number and check digits for its CNPJ, keeping the eight-digit root; the
// result page saves the header (catalogue and declaration database), which
// leaves the declaration marked for the main window to give its database
// file the new name.
//
// States and pages (state n on page n): 1 notice; 2 the list (type-ahead);
// 3 the new number, checked as it is typed and when the field is left
// (check digits, the strict setter, no other declaration of that number
// and year, no fund of the declarant with it); 4 the result. Avançar and
// Concluir are enabled on page 3 only while the typed number passed every
// check.

#include "vesk2010/wizards/FormAssist.h"

#include <string>

class QLabel;

namespace vesk {

class TColecaoVesk;
class TGradeCatalogo;
class TVesk;
class TVeskEdit;

class TFoAssistAlteracao : public TFormAssist {
  Q_OBJECT
public:
  TFoAssistAlteracao(QWidget* dono, TColecaoVesk& catalogo, TVesk& vesk);
  ~TFoAssistAlteracao() override;

  void MostraPagina(int n) override;
  bool ExecutaEstado(int n) override;

  void DeCpfCnpj2Change();
  void DeCpfCnpj2Exit();
  // A 14-character number masked "99.999.999/9999-99"; any other text as
  // it is.
  static std::string DevolveFormatadoNi(const std::string& ni);

  TGradeCatalogo* DBGrDeclaracao() const { return grade_; }
  TVeskEdit* DeCpfCnpj1() const { return deCpfCnpj1_; }
  TVeskEdit* DeCpfCnpj2() const { return deCpfCnpj2_; }
  TVeskEdit* DeAnoRet() const { return deAnoRet_; }
  TVeskEdit* DeNome() const { return deNome_; }
  TVeskEdit* DeCpfCnpjOriginal() const { return deCpfCnpjOriginal_; }
  TVeskEdit* DeCPFCNPJNovo() const { return deCpfCnpjNovo_; }
  TVeskEdit* DeNomeNovo() const { return deNomeNovo_; }
  QLabel* LabelBase() const { return labelBase_; }

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void ListaDeclaracoes();
  void CarregaDeclaracao();
  void MostraResultado();
  void BloqueiaAvanco();
  std::string CnpjDigitado() const;

  TColecaoVesk& catalogo_;
  TVesk& vesk_;
  TGradeCatalogo* grade_ = nullptr;
  TVeskEdit* deCpfCnpj1_ = nullptr;
  TVeskEdit* deCpfCnpj2_ = nullptr;
  TVeskEdit* deAnoRet_ = nullptr;
  TVeskEdit* deNome_ = nullptr;
  TVeskEdit* deCpfCnpjOriginal_ = nullptr;
  TVeskEdit* deCpfCnpjNovo_ = nullptr;
  TVeskEdit* deNomeNovo_ = nullptr;
  QLabel* labelBase_ = nullptr;
  std::string cnpjCarregado_;
  bool posicionado_ = false;
};

// The main window's head-office change: the wizard over dono, modal, with
// the catalogue and the main window's declaration object (reused and
// cleared); answers its modal result, or -1 at once while it is open.
int ExecutaAssistAlteracao(TColecaoVesk& catalogo, TVesk& vesk, QWidget* dono);

} // namespace vesk
