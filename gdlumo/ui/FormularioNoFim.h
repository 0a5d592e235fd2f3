#pragma once
// A data-entry form at the program's end (SIGTERM, SIGHUP, the display
// gone): what it holds is stored through its own checks, as its "&Ok"
// stores it, before the program ends. A value a check refuses keeps the
// program up, the form with it and the check's box in front; with no one to
// answer (the display went), what was typed is kept in a file of the
// program folder and the next start offers it back (FormulariosPendentes.h).


#include <map>
#include <string>

class QWidget;

namespace gdlumo {

// What a form held and could not store: its kind, the key of its record
// and each named box's text (CP1252).
struct TFormularioPendente {
  std::string tipo;                          // "Estabelecimento", "Vinculo", "Responsavel"
  std::map<std::string, std::string> chave;  // the record's key, by field
  std::map<std::string, std::string> caixas;  // box name -> text
  bool operator==(const TFormularioPendente&) const = default;
};

class IFormularioNoFim {
public:
  virtual ~IFormularioNoFim() = default;
  // Up and holding a record (a chain window hidden under the one it opened
  // counts).
  virtual bool AbertoNoFim() const = 0;
  // Stores what the form holds through its checks, as "&Ok" does, and
  // closes it; true when that was done or nothing was typed that the close
  // would keep. False: a check refused (it said why, unless no one could
  // answer) and the form stays with what was typed.
  virtual bool GuardaNoFim() = 0;
  // What the form holds, to be offered back at the next start.
  virtual TFormularioPendente Pendente() const = 0;
  // Forms opened from another come first at the end (the employee form
  // before the establishment form that opened it).
  virtual int OrdemNoFim() const { return 0; }
};

// The named boxes of a window (line edits, masked boxes by their value,
// multi-line texts, check boxes, choice groups, lists) with their texts
// (CP1252): what it shows, to tell whether the clerk typed since, and to
// keep it.
std::map<std::string, std::string> CaixasDaJanela(const QWidget* janela);
// The boxes given back their texts (those the window has by these names).
void DefineCaixasDaJanela(QWidget* janela, const std::map<std::string, std::string>& caixas);

} // namespace gdlumo
