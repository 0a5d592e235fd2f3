#pragma once
// Data of declaration files that had no name left when their connections
// ended and that no place could take: the files are held open (a removed
// file lives while a descriptor has it) and tried again at every save and
// every end of the declaration's connection, so that the clerk can free a
// place; at the program's end, until a place takes them or the clerk
// chooses to end without them. And what the end could not tell as it
// happened: data written where no record names them, which the end itself
// must tell.

#include "vesk2010/model/banco/RecuperaArquivo.h"

#include <string>
#include <vector>

namespace vesk {

// Holds r, whose data no place took.
void RetemDados(TArquivoRecuperado r);
bool HaDadosRetidos();
// Each held file tried again (GravaDados): those a place took now, no
// longer held.
std::vector<TArquivoRecuperado> TentaDadosRetidos();
// What the held files' messages say (CP1252), one after the other.
std::string MensagemDadosRetidos();
// The clerk chose to end without them: the files are let go.
void DescartaDadosRetidos();

// A message the program's end must show itself (CP1252): where data went
// that nothing else will name.
void AvisaNoFim(std::string mensagem);
// Those messages, taken.
std::vector<std::string> AvisosDoFim();

} // namespace vesk
