/*
 * Names delivery files and converts their paths. Monta settles folder and base name together,
 * while CaminhoLocal and CaminhoComUnidade go in opposite directions between drive-letter and
 * local form, changing between CP1252 and UTF-8 on the way.
 */
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"

#include "platform/text/Cp1252.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"

#include <cctype>
#include <iterator>

namespace vesk {

namespace fs = std::filesystem;

TNomeArquivoEntrega TNomeArquivoEntrega::Monta(std::string_view ni, std::string_view ano,
                                               std::string_view tipoDeclaracao, bool situacaoEspecial, int tipoPessoa,
                                               char unidade, bool removivel) {
  TNomeArquivoEntrega nome;
  // An original for 11222333000181 and year 2009, with no special situation, becomes
  // 11222333000181-VESK-2010-2009-ORIGI-NORMAL.
  nome.Base = std::string(ni) + "-VESK-2010-" + std::string(ano);
  nome.Base += tipoDeclaracao == "R" ? "-RETIF" : "-ORIGI";
  // tipoPessoa counts only in a special situation, where any value but 1 gives -EXTINCAO.
  if (!situacaoEspecial) nome.Base += "-NORMAL";
  else nome.Base += tipoPessoa == 1 ? "-ESPOLIOSAIDA" : "-EXTINCAO";
  // The cast to unsigned char is needed because std::toupper is undefined for negative values
  // other than EOF.
  const char letra = static_cast<char>(std::toupper(static_cast<unsigned char>(unidade)));
  nome.Pasta = removivel ? std::string(1, letra) + ":\\"
                         : PastaEntregasGravadas(letra) + "\\" + std::string(ni) + "\\" + std::string(ano) + "\\";
  return nome;
}

std::string PastaEntregasGravadas(char unidade) {
  return std::string(1, unidade) + ":\\Declaracoes Gravadas OZT\\Vesk2010";
}

fs::path CaminhoLocal(std::string_view caminho) {
  return platform::resolveNoCase(platform::toLocalPath(platform::cp1252ToUtf8(caminho)));
}

std::optional<std::string> CaminhoComUnidade(const fs::path& local) {
  const auto caminho = platform::DriveTable::instance().drivePath(local);
  if (!caminho) return std::nullopt;
  return platform::utf8ToCp1252(*caminho);
}

std::string TextoSemUnidade(std::string_view pasta) {
  return platform::utf8ToCp1252("A pasta ") + std::string(pasta) +
         platform::utf8ToCp1252(" não está em uma unidade de disco.");
}

} // namespace vesk
