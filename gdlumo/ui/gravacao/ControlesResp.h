#pragma once
// The controls of the two people the declaration names, as the
// responsible-person window and the recording wizard's data page both show
// them: the one responsible for the file (registration of any kind, name,
// address, phone, e-mail) and the natural person responsible for the
// declaration (name, CPF, birth date). The names are those the checks and
// the help speak of; the boxes are in the order of the checks, which is
// also their tab order.

#include <QString>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace gdlumo {

class TCaixaMascara;
class TGrupoEscolha;

struct TControlesResp {
  TGrupoEscolha* dbrTipoInscr = nullptr;    // "1" CNPJ, "3" CEI, "4" CPF
  TCaixaMascara* mdInscricao = nullptr;     // not bound: the checks store it
  QLineEdit* edTipodeInscricao = nullptr;   // hidden: "CNPJ", "CEI", "CPF" or empty
  QLineEdit* deNome = nullptr;
  QLineEdit* deLogradouro = nullptr;
  QLineEdit* deNumero = nullptr;
  QLineEdit* deComplemento = nullptr;
  QLineEdit* deBairro = nullptr;
  TCaixaMascara* deCep = nullptr;
  TCaixaMascara* deCodMunicipio = nullptr;
  QPushButton* bbMunicipio = nullptr;       // the municipality pick window
  QLineEdit* deNomeMunicipio = nullptr;     // filled by the municipality check
  QLineEdit* deUF = nullptr;
  QLineEdit* deDDD = nullptr;
  QLineEdit* deTelefone = nullptr;
  QLineEdit* deEmail = nullptr;
  QLineEdit* deNomeResp = nullptr;
  TCaixaMascara* deCpfResponsavel = nullptr; // not bound: the checks store it
  TCaixaMascara* deDataNascResp = nullptr;
};

// Masks of the registration box: while typing, and once a kind was
// accepted.
extern const QString kMascaraDigitacaoInscricao;
extern const QString kMascaraCnpj;
extern const QString kMascaraCei;
extern const QString kMascaraCpf;
extern const QString kMascaraDigitacaoCpf;

// Makes the controls inside `pai` and lays them out in two frames;
// `nomeBotaoMunicipio` names the pick button ("bbCodMunicipio" in the
// window, "bbMunicipios" in the wizard).
QWidget* MontaControlesResp(QWidget* pai, TControlesResp& c, const char* nomeBotaoMunicipio);

} // namespace gdlumo
