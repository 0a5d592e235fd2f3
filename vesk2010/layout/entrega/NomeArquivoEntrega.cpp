#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"

#include "platform/Cp1252.h"
#include "platform/Drives.h"
#include "platform/Paths.h"

#include <cctype>
#include <iterator>

namespace vesk {

namespace fs = std::filesystem;

TNomeArquivoEntrega TNomeArquivoEntrega::Monta(std::string_view ni, std::string_view ano,
                                               std::string_view tipoDeclaracao, bool situacaoEspecial, int tipoPessoa,
                                               char unidade, bool removivel) {
  TNomeArquivoEntrega nome;
  nome.Base = std::string(ni) + "-VESK-2010-" + std::string(ano);
  nome.Base += tipoDeclaracao == "R" ? "-RETIF" : "-ORIGI";
  if (!situacaoEspecial) nome.Base += "-NORMAL";
  else nome.Base += tipoPessoa == 1 ? "-ESPOLIOSAIDA" : "-EXTINCAO";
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
  std::error_code erro;
  fs::path alvo = fs::weakly_canonical(fs::absolute(local, erro), erro);
  if (erro) alvo = local.lexically_normal();
  std::optional<std::string> melhor;
  std::size_t profundidade = 0;
  for (char letra = 'A'; letra <= 'Z'; ++letra) {
    const auto unidade = platform::DriveTable::instance().drive(letra);
    if (!unidade || unidade->type == platform::DriveType::None) continue;
    std::error_code e;
    fs::path raiz = fs::weakly_canonical(fs::absolute(unidade->folder, e), e);
    if (e) raiz = unidade->folder.lexically_normal();
    const fs::path relativo = alvo.lexically_relative(raiz);
    if (relativo.empty() || *relativo.begin() == "..") continue;
    const std::size_t n = static_cast<std::size_t>(std::distance(raiz.begin(), raiz.end()));
    if (melhor && n <= profundidade) continue;
    std::string texto = std::string(1, letra) + ":";
    for (const fs::path& parte : relativo) {
      if (parte == ".") continue;
      texto += "\\" + platform::utf8ToCp1252(parte.string());
    }
    if (texto.size() == 2) texto += "\\";
    melhor = texto;
    profundidade = n;
  }
  return melhor;
}

std::string TextoSemUnidade(std::string_view pasta) {
  return platform::utf8ToCp1252("A pasta ") + std::string(pasta) +
         platform::utf8ToCp1252(" não está em uma unidade de disco.");
}

} // namespace vesk
