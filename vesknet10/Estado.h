#pragma once
// Process-wide state of the library: one operation runs at a time.

#include "vesknet10/Vesknet10.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vesknet {

struct Estado {
  std::vector<std::string> listaArquivos;  // queued paths, upper case
  std::int32_t qtdVolumes = 0;
  std::uint32_t ultimoCRCDeclaracao = 0;
  std::int32_t flagCancelamento = 0;
  std::int32_t flagErro = 0;
  VeskProgresso callbackProgresso = nullptr;
  std::uint64_t tamanhoTotal = 0;
  std::uint64_t bytesProcessados = 0;
  bool modoDisquete = false;
  bool modoCabecalhoExterno = false;
  void* moduloBiblioteca = nullptr;
  bool emOperacao = false;  // a packing, unpacking or validation export is running
};

Estado& estado();

// One packing, unpacking or validation at a time. The callbacks pump events,
// so a second click in the caller's windows could start another export that
// would share this run's state; the guard of the running export makes that
// one refused (it answers false) and touches nothing.
class OperacaoUnica {
public:
  OperacaoUnica();
  ~OperacaoUnica();
  OperacaoUnica(const OperacaoUnica&) = delete;
  OperacaoUnica& operator=(const OperacaoUnica&) = delete;
  explicit operator bool() const { return dono_; }

private:
  bool dono_;
};

void limpaFlags();
bool interrompido();  // either flag set
// Result of a packing or unpacking export: cancel wins over everything.
std::int32_t resultadoFinal(bool concluido);

// The library's own callback that shows nothing.
void callbackVazio(std::int32_t);
void chamaProgresso(std::int32_t percentual);
void progressoCompactacao();
void progressoDescompactacao();

} // namespace vesknet
