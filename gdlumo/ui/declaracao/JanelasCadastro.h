#pragma once
// The windows of later steps that the new-declaration window and the lists
// open, reached through small interfaces so that those windows plug in
// without these knowing them (tests plug in recording fakes):
//
// - IFormulariosCadastro: the establishment form and the employee form of
//   one "&Nova..." or "&Abrir..." command. The commands make them through the
//   factory given to DefineFabricaFormulariosCadastro at the start of the
//   command and free them at its end (TFormulariosDoComando); in between
//   FormulariosCadastro() answers them.
// - IAssistentesVinculos: the three bulk wizards over an establishment's
//   links, program-wide.
//
// Without a factory or wizards the windows that would open them do nothing.

#include "gdlumo/data/cadastro/ChavesCadastro.h"

#include <functional>
#include <memory>

namespace gdlumo {

// What the window that opened a form does once the form returns: show
// itself again, or end (the form closed it).
enum class AposFormulario { Reexibe, Fecha };

class IFormulariosCadastro {
public:
  virtual ~IFormulariosCadastro() = default;
  // Shows the establishment form modally on that establishment. novo: the
  // new-declaration window has just stored its row (the form's
  // NovoEstabelecimento).
  virtual AposFormulario ExibeEstabelecimento(const TChaveEstabelecimento& chave, bool novo) = 0;
  // Shows the employee form modally on the link of ChaveVinculo() (an empty
  // PIS: a new link of that establishment). When the establishment form
  // opens it for a first link, Reexibe goes on in the employee list and
  // Fecha closes the establishment form as well.
  virtual AposFormulario ExibeVinculo(const TChaveVinculo& chave) = 0;
  // The employee list deleted the establishment's last link (the
  // establishment form's SemVinculos becomes true).
  virtual void SemVinculos() = 0;
};

enum class AssistenteVinculos {
  Transferencia,     // Alt+F3: transfer links to another establishment
  ExclusaoMultipla,  // Alt+F4: delete several links
  AlteracaoVinculo,  // Alt+F5: change the bond code of every link
};

class IAssistentesVinculos {
public:
  virtual ~IAssistentesVinculos() = default;
  // Creates the wizard's pages, shows its first page modally and frees them.
  virtual void Executa(AssistenteVinculos assistente) = 0;
};

using FabricaFormulariosCadastro = std::function<std::unique_ptr<IFormulariosCadastro>()>;
void DefineFabricaFormulariosCadastro(FabricaFormulariosCadastro fabrica);
// The forms of the command under way, or null.
IFormulariosCadastro* FormulariosCadastro();

// Not owned; null removes them.
void DefineAssistentesVinculos(IAssistentesVinculos* assistentes);
IAssistentesVinculos* AssistentesVinculos();

// The forms of one command: made by the factory when the command starts,
// freed when it ends.
class TFormulariosDoComando {
public:
  TFormulariosDoComando();
  ~TFormulariosDoComando();
  TFormulariosDoComando(const TFormulariosDoComando&) = delete;
  TFormulariosDoComando& operator=(const TFormulariosDoComando&) = delete;

private:
  std::unique_ptr<IFormulariosCadastro> formularios_;
  IFormulariosCadastro* anteriores_;
};

} // namespace gdlumo
