#include "gdlumo/data/ugArquivos.h"

#include "gdlumo/data/ugTextos.h"
#include "platform/Cp1252.h"
#include "platform/Paths.h"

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
  std::string linha;
  if (!std::getline(in, linha) && !in.eof()) return " ";
  if (!linha.empty() && linha.back() == '\r') linha.pop_back();
  if (linha.empty()) return {};
  switch (linha.front()) {
    case '5': return "590" + linha.substr(0, 9);
    case '3': return "390" + linha.substr(0, 9);
    case '9': return "990" + linha.substr(0, 9);
    default: return {};
  }
}

} // namespace gdlumo
