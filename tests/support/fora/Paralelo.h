#pragma once
// Scenarios of one case run at once, each on a thread of its own with its
// own display and program: the ends mostly wait (8 s after a key, a program
// ending), so many of them fit in the time of one on a machine of 2 cores.

#include <functional>
#include <string>
#include <vector>

namespace fora {

struct Cenario {
  std::string nome;
  std::function<void()> corpo;  // makes its own Tela, Instalacao and Programa
};

// Runs every scenario, at most aoMesmoTempo at once (0: the number
// SUITE_FORA_PARALELO gives, else 4), and returns when all ended. A
// scenario's failed assertion or exception fails the case, with its name.
void EmParalelo(const std::vector<Cenario>& cenarios, int aoMesmoTempo = 0);

// Each scenario's wall time printed as it ends, so that the slow ones show
// in the run's output; nothing is decided by it.
void ComTempos(std::vector<Cenario>& cenarios);

} // namespace fora
