/*
 * Holds the factory, the current forms and the wizards for the whole program, and swaps the
 * current forms for as long as a TFormulariosDoComando lives.
 */
#include "gdlumo/ui/declaracao/JanelasCadastro.h"

namespace gdlumo {

namespace {

// Built at first use, so it exists even when it is set during static initialisation.
FabricaFormulariosCadastro& fabrica() {
  static FabricaFormulariosCadastro f;
  return f;
}

IFormulariosCadastro* atuais = nullptr;
IAssistentesVinculos* assistentesAtuais = nullptr;

} // namespace

void DefineFabricaFormulariosCadastro(FabricaFormulariosCadastro f) { fabrica() = std::move(f); }
IFormulariosCadastro* FormulariosCadastro() { return atuais; }

void DefineAssistentesVinculos(IAssistentesVinculos* assistentes) { assistentesAtuais = assistentes; }
IAssistentesVinculos* AssistentesVinculos() { return assistentesAtuais; }

// The previous pointer is kept, so a command started inside another gives the outer forms back at
// its end. Without a factory the current forms are null meanwhile.
TFormulariosDoComando::TFormulariosDoComando() : anteriores_(atuais) {
  if (fabrica()) formularios_ = fabrica()();
  atuais = formularios_.get();
}

// Runs before formularios_ is freed, so atuais does not point to destroyed forms.
TFormulariosDoComando::~TFormulariosDoComando() { atuais = anteriores_; }

} // namespace gdlumo
