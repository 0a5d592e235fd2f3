#pragma once
// A window that holds what the clerk typed at the program's end (SIGTERM,
// SIGHUP, a logout, the display gone). What it holds is first kept in the
// pending-forms record (FormulariosPendentes.h), on the disk, before any box
// of the end; then a data-entry form stores it through its own checks, as
// its "&Ok" stores it, and the record forgets it. A value a check refuses
// keeps the program up, the form with it and the check's box in front,
// which says the program was asked to end and waits for the clerk; whatever
// comes next (the clerk's answer, SIGKILL, a power loss), the next start
// offers back what was kept.

#include <map>
#include <string>

class QString;
class QWidget;

namespace gdlumo {

// What a window held and did not store: its kind, the key of its record
// and each named box's text (CP1252).
struct TFormularioPendente {
  // "Estabelecimento", "Vinculo", "Responsavel", "NovaDeclaracao"
  std::string tipo;
  // the record's key, by field; "assistente": the wizard whose page it was
  std::map<std::string, std::string> chave;
  std::map<std::string, std::string> caixas;  // box name -> text
  bool operator==(const TFormularioPendente&) const = default;
};

// How a window ended its part of the program's end.
enum class FimDaJanela {
  Gravado,   // stored (or nothing typed to store): the record forgets it
  Guardado,  // not stored, by design: kept in the record for the next start
  Recusado,  // a check refused (its box said why, unless no one could answer)
};

class IFormularioNoFim {
public:
  virtual ~IFormularioNoFim() = default;
  // Up and holding a record (a chain window hidden under the one it opened
  // counts).
  virtual bool AbertoNoFim() const = 0;
  // Something typed since it showed that an end would lose.
  virtual bool DigitadoNoFim() const { return true; }
  // Stores what the window holds through its checks, as "&Ok" does, and
  // closes it; or leaves it as it is, kept in the record (Guardado).
  virtual FimDaJanela GuardaNoFim() = 0;
  // What the window holds, to be offered back at the next start.
  virtual TFormularioPendente Pendente() const = 0;
  // The window as the clerk knows it, in the end's boxes and lines
  // ("Informações do Responsável pela Declaração da Lumo"): its title.
  virtual QString NomeNoFim() const;
  // Forms opened from another come first at the end (the employee form
  // before the establishment form that opened it).
  virtual int OrdemNoFim() const { return 0; }
};

// The named boxes of a window (line edits, masked boxes by their value,
// multi-line texts, check boxes, radio buttons, choice groups, lists) with
// their texts (CP1252): what it shows, to tell whether the clerk typed
// since, and to keep it.
std::map<std::string, std::string> CaixasDaJanela(const QWidget* janela);
// The boxes given back their texts (those the window has by these names).
void DefineCaixasDaJanela(QWidget* janela, const std::map<std::string, std::string>& caixas);

} // namespace gdlumo
