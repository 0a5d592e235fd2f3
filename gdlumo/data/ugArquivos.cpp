#include "gdlumo/data/ugArquivos.h"

#include "gdlumo/data/ugTextos.h"
#include "platform/text/Cp1252.h"
#include "platform/files/Paths.h"

#include <algorithm>
#include <fstream>

namespace gdlumo {

std::string ObtemDiretorioPrograma() {
  return platform::utf8ToCp1252(platform::programFolder().string()) + "/";
}

std::string ObtemNumeroRecibo(std::string_view caminhoDeclaracao) {
  // A path without ".dec" has no receipt beside it.
  if (caminhoDeclaracao.find(".dec") == std::string_view::npos) return " ";
  std::string recibo = SubstituiTexto(caminhoDeclaracao, ".dec", ".rec");
  auto arquivo = platform::resolveNoCase(platform::toLocalPath(platform::cp1252ToUtf8(recibo)));
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) return " ";
  // Only the first nine characters of the first line count: read no more, so
  // that a damaged or endless receipt cannot exhaust memory.
  std::string linha(9, '\0');
  in.read(linha.data(), static_cast<std::streamsize>(linha.size()));
  if (in.bad()) return " ";
  linha.resize(static_cast<size_t>(in.gcount()));
  linha.resize(std::min(linha.find_first_of("\r\n"), linha.size()));
  if (linha.empty()) return {};
  switch (linha.front()) {
    case '5': return "590" + linha.substr(0, 9);
    case '3': return "390" + linha.substr(0, 9);
    case '9': return "990" + linha.substr(0, 9);
    default: return {};
  }
}

} // namespace gdlumo
