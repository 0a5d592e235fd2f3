/*
 * Recomputes the hash of a declaration file with hashFileGenerate and compares it with the 32
 * characters stored near the file's end. Every failure on the way gives false, the same answer as
 * a hash that differs.
 */
#include "gdlumo/data/ugExcecoes.h"
#include "gdlumo/file/AnaliseEstrutura.h"
#include "gdlumo/lumoval/LumoVal.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace gdlumo {

bool VerificaHashArquivo(const std::filesystem::path& arquivo) {
  try {
    const std::string caminho = arquivo.string();
    char entrada[kTamanhoCaminhoHash] = {};
    // A path that does not fit the library's buffer cannot be checked.
    if (caminho.empty() || caminho.size() >= sizeof entrada) return false;
    std::memcpy(entrada, caminho.data(), caminho.size());
    char saida[kTamanhoSaidaHash] = {};
    hashFileGenerate(entrada, saida);
    // When the file cannot be hashed this text is empty, so it can never equal the 32 characters
    // read below.
    const std::string calculado(saida, strnlen(saida, 33));

    struct Fecha {
      void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Fecha> f(std::fopen(caminho.c_str(), "rb"));
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0) return false;
    const long tamanho = std::ftell(f.get());
    // The slot is followed by CR LF, hence 32 + 2 = 34 bytes from the end; a single 552-byte
    // record has it at offset 518.
    if (tamanho < 34 || std::fseek(f.get(), tamanho - 34, SEEK_SET) != 0) return false;
    char guardado[32];
    const std::size_t lidos = std::fread(guardado, 1, sizeof guardado, f.get());
    return lidos == sizeof guardado && calculado == std::string(guardado, sizeof guardado);
  } catch (const std::exception& e) {
    TrataExcecao(e);
    return false;
  }
}

} // namespace gdlumo
