#pragma once
// The changes of a program's environment, noted by the preloaded
// AMBIENTE_MUDADO library (support/preload/AmbienteMudadoPreload.cpp) as the
// program ran: Ambiente() starts it with the library, Mudancas() reads what it
// noted and ComOutrasLinhas() keeps those made while another thread ran,
// which race that thread's reads of the environment.

#include "support/TestSupport.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fora {

class MudancasAmbiente {
public:
  explicit MudancasAmbiente(std::filesystem::path lista) : lista_(std::move(lista)) {}

  // The program's environment for it (biblioteca: AMBIENTE_MUDADO).
  std::vector<std::pair<std::string, std::string>> Ambiente(const std::string& biblioteca) const {
    return {{"LD_PRELOAD", biblioteca}, {"AMBIENTE_LISTA", lista_.string()}};
  }

  // One line each: "setenv NOME linhas=N arquivo", after the library's own
  // "carregada" (the list is empty when the library was not loaded).
  std::vector<std::string> Mudancas() const {
    std::vector<std::string> linhas;
    std::istringstream texto(std::filesystem::exists(lista_) ? testsupport::readFile(lista_) : std::string());
    for (std::string l; std::getline(texto, l);) linhas.push_back(l);
    return linhas;
  }

  // Mudancas() as one text, a line each, for a failure's message.
  std::string Texto() const {
    std::string texto;
    for (const std::string& l : Mudancas()) texto += l + "\n";
    return texto;
  }

  std::vector<std::string> ComOutrasLinhas() const {
    std::vector<std::string> r;
    for (const std::string& l : Mudancas())
      if (l.find(" linhas=1 ") == std::string::npos) r.push_back(l);
    return r;
  }

private:
  std::filesystem::path lista_;
};

} // namespace fora
