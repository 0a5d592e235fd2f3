#pragma once
// The responsible record on screen: the one row of bd8resp in edit state,
// the boxes bound to its fields, and the field checks that the
// responsible-person window and the recording wizard's data page share.
//
// The row: the declaration tables ship empty and other windows (tips,
// survey) may have made the row; AbreRegistro edits the first row, or
// inserts one when the table has none, so there is never a second.
//
// Each check reads its fields (the boxes write them first), calls the
// field rules and, when a rule answers a message number other than
// "0000", shows it and answers false, keeping the control that must take
// the focus. The caller ends the refusal: RecusaSaida when the check ran on
// leaving a field (the form conventions bring the control forward), Aplica
// otherwise (OK, Avançar, the pick button).
//
// Texts are CP1252; the boxes show them as QString.

#include "gdlumo/ui/gravacao/ControlesResp.h"

#include <QObject>
#include <QStringList>

#include <string>
#include <vector>

class QWidget;

namespace platform::table {
class Table;
}

namespace gdlumo {

class TConvencoesFormulario;

class TEdicaoResp {
public:
  TEdicaoResp(const TControlesResp& controles, TConvencoesFormulario& convencoes, platform::table::Table& resp);

  // The row.
  // Opens bd8resp (when closed) and puts its one row in edit state, or a
  // new row in insert state.
  void AbreRegistro();
  bool Editando() const;
  // Leaves the edit without writing and closes the table.
  void FechaRegistro();
  // The street number with zeros in front to six, DDD and phone trimmed;
  // the row is written and stays current.
  void GravaRegistro();

  // Fields of the row.
  std::string Valor(const char* campo) const;
  void Define(const char* campo, const std::string& valor);
  // Every bound box into its field (before a check reads them).
  void GravaCaixas();
  // Every edit box emptied, then the bound boxes from the row; a street
  // number without its leading zeros; the registration and the CPF.
  void MostraRegistro();

  // The exits of the fields (checked through the form conventions), a
  // click on a type (stored at once), entering the registration and the CPF
  // boxes (their typing masks). `exigeTipo`: entering the registration
  // first asks for its kind (the window does, the wizard page does not).
  void RegistraSaidas(bool exigeTipo);
  // The pick button: the municipality window on the field, the button out
  // of the tab order, then the municipality check (its refusal applied).
  void EscolheMunicipio();

  // Display routines.
  void MostraInscricaoResp();
  void MostraCpfResp();
  // The type group's enter handler: the focus on the chosen type, or on the
  // first one (left unchosen).
  void EntraTipo();

  // The checks (true: accepted).
  bool pTipoInscricaoPreenchido();
  bool CriticaInscricaoResp();
  bool CriticaCpfResp();
  bool CriticaNomeArquivoResp();
  bool CriticaNomeResp();
  bool CriticaDddResp();
  void AvisaDddUfResp();
  // `primeiro` takes the focus for the phone rule, `segundo` for the
  // completeness rule.
  bool CriticaTelefoneResp(QWidget* primeiro, QWidget* segundo);
  bool CriticaLogradouroResp();
  bool CriticaNumeroResp();
  bool CriticaComplementoResp();
  bool CriticaBairroResp();
  bool CriticaCepResp();
  bool CriticaMunicipioResp();
  bool CriticaEmailResp();
  bool CriticaNascimentoResp();
  bool CriticaCpfInscricaoResp();

  // What the type and the boxes show now, to tell whether the clerk changed
  // anything since the row was shown (a masked box by its value: entering
  // it swaps its mask, which is no change).
  QStringList Mostrado() const;
  // Leaving without saving (Esc, "&Cancelar", the close box): when the
  // boxes show something other than `aoMostrar`, "As informações não
  // salvas serão perdidas. Deseja sair?"; after "Não" the keyboard goes
  // back to the field. True: leave.
  bool PodeSair(const QStringList& aoMostrar);

  // Focus tests by the name of the focused control (pending events run
  // first).
  static bool CriticaPermitida();
  static bool FocoEmAvancar();

  // The control the last refusal named.
  QWidget* FocoRecusa() const { return foco_; }
  // Ends the refusal of a check run on leaving a field; answers false.
  bool RecusaSaida();
  // Ends the refusal of a check run by a button; answers false.
  bool Aplica();
  // The focus on a control without running the check of the control left.
  void Foca(QWidget* controle);

  // The street number as the last number check read it, six digits.
  const std::string& NumeroLido() const { return numeroLido_; }

private:
  struct Ligacao {
    QLineEdit* caixa;
    const char* campo;
  };
  void mostra(const Ligacao& ligacao);
  bool recusa(const std::string& mensagem, QWidget* foco);
  // The typed digits of a masked box, trimmed.
  static std::string digitos(const TCaixaMascara* caixa);

  TControlesResp c_;
  TConvencoesFormulario& convencoes_;
  platform::table::Table& resp_;
  std::vector<Ligacao> ligacoes_;
  QWidget* foco_ = nullptr;
  std::string numeroLido_ = "000000";
  // The connections of RegistraSaidas end with this object.
  QObject contexto_;
};

} // namespace gdlumo
