// The plain exports of the library; packing and unpacking bodies live in the
// archive classes.

#include "vesknet10/Crc32.h"
#include "vesknet10/Estado.h"
#include "vesknet10/Utilitarios.h"
#include "vesknet10/Vesknet10.h"

#include "platform/text/Cp1252.h"

using namespace vesknet;

extern "C" {

std::int32_t AdicionaArquivo(char* caminho) {
  // The list belongs to the running export until it ends.
  if (estado().emOperacao) return 0;
  if (!caminho || !*caminho || !validaCaminho(caminho)) return 0;
  for (char* p = caminho; *p; ++p) *p = static_cast<char>(platform::cp1252Upper(static_cast<unsigned char>(*p)));
  estado().listaArquivos.emplace_back(caminho);
  return 1;
}

std::uint32_t CalculaCRC32(const std::uint8_t* dados, const std::uint32_t* tamanho, const std::uint32_t* inicial) {
  const std::uint32_t start = inicial ? *inicial : 0;
  if (!dados || !tamanho) return start;
  return crc32Update(start, dados, *tamanho);
}

void CancelarCompressao(void) { estado().flagCancelamento = 1; }

std::uint32_t ObtemCRCDeclaracao(void) { return estado().ultimoCRCDeclaracao; }

std::int32_t ObtemQtdVolumes(void) { return estado().qtdVolumes; }

VeskProgresso SetaGaugeTransmissao(VeskProgresso callback) {
  estado().callbackProgresso = callback;
  return callback;
}

// The old platform also lowered the stream limit of its runtime here; lowering
// the whole process's descriptor limit would break the host program, so only
// the handle is kept.
std::int32_t LibMain(void* modulo, std::uint32_t, std::uint32_t, std::uint32_t) {
  estado().moduloBiblioteca = modulo;
  return 1;
}

} // extern "C"
