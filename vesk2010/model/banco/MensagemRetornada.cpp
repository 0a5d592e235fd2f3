#include "vesk2010/model/banco/MensagemRetornada.h"

#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vesk {

namespace fs = std::filesystem;

namespace {

std::string cp(const std::string& utf8) { return platform::utf8ToCp1252(utf8); }

using platform::TCausaSistema;

// Where the cause lies: in the file itself, or in its folder (a new file
// is refused, or made, by its folder).
enum class Onde { Arquivo, Pasta };

// The sentence for a cause of the one table (platform/causes/CausaSistema.h).
// nome: the file as the clerk knows it; ao: the operation (" ao gravar").
std::string FraseCausa(int erro, Onde onde, const std::string& nome, const char* ao) {
  switch (platform::CausaDoErro(erro)) {
  case TCausaSistema::SemPermissao:
  case TCausaSistema::SomenteLeitura:
    if (onde == Onde::Pasta)
      return cp("A pasta do arquivo ") + nome +
             cp(" não permite a gravação. Permita a gravação na pasta e tente novamente. ");
    return cp("O arquivo ") + nome +
           cp(" é somente leitura ou está protegido contra gravação. Permita a gravação do arquivo e tente "
              "novamente. ");
  case TCausaSistema::DiscoProtegido:
    return cp("O disco do arquivo ") + nome +
           cp(" está protegido contra gravação. Libere a gravação no disco e tente novamente. ");
  case TCausaSistema::EmUso:
    return cp("O arquivo ") + nome + cp(" está em uso por outro programa. Feche esse programa e tente novamente. ");
  case TCausaSistema::DiscoCheio:
    return cp("O disco do arquivo ") + nome + cp(" está cheio. Libere espaço no disco e tente novamente. ");
  case TCausaSistema::Ausente:
    if (onde == Onde::Pasta)
      return cp("A pasta do arquivo ") + nome +
             cp(" não foi encontrada: foi apagada ou movida, ou o disco em que estava foi desconectado. Verifique "
                "a pasta e tente novamente. ");
    return cp("O arquivo ") + nome +
           cp(" não foi encontrado: foi apagado ou movido, ou o disco em que estava foi desconectado. Verifique "
              "o arquivo e tente novamente. ");
  case TCausaSistema::PastaNoLugar:
    return cp("Há uma pasta com o nome do arquivo ") + nome + cp(". Retire ou renomeie a pasta e tente novamente. ");
  case TCausaSistema::ErroDoDisco:
    return cp("O disco do arquivo ") + nome + cp(" apresentou um erro de entrada e saída") + cp(ao) +
           cp(". Verifique o disco e tente novamente. ");
  case TCausaSistema::NomeOcupado:
  case TCausaSistema::NaoExecutavel:
  case TCausaSistema::OutrosNomes:
  case TCausaSistema::NaoComum:
  case TCausaSistema::Outra:
    break;
  }
  return cp("O arquivo ") + nome + cp(" não pôde ser usado") + cp(ao) + ": " + platform::TextoCausa(erro) +
         cp(". Verifique o arquivo e tente novamente. ");
}

} // namespace

std::string CausaDoArquivo(const platform::fb::Error& erro) {
  if (erro.osError() == 0) return {};
  const fs::path arquivo(erro.ioFile().empty() ? erro.database() : erro.ioFile());
  const std::string& operacao = erro.ioOperation();
  const char* ao = operacao == "read" ? " ao ler" : operacao == "write" ? " ao gravar" : "";
  // A file that is no longer there (deleted, moved, its drive taken away)
  // is told as such whatever the system answered the engine.
  std::error_code ec;
  const bool ausente = !arquivo.empty() && !fs::exists(arquivo, ec) && !ec;
  return FraseCausa(ausente ? ENOENT : erro.osError(), Onde::Arquivo, CaminhoExibido(arquivo), ao);
}

std::string CausaDaGravacao(int erroDoSistema, const fs::path& arquivo) {
  // A new file is refused by its folder, and its folder is what went. So
  // is a file written under another name and renamed into place: where
  // the folder takes no new file, the folder is the cause, whatever the
  // file allows.
  std::error_code ec;
  const bool existe = fs::exists(arquivo, ec);
  const bool pastaRecusa = ::access(arquivo.parent_path().c_str(), W_OK) != 0 &&
                           (platform::CausaDoErro(errno) == TCausaSistema::SemPermissao ||
                            platform::CausaDoErro(errno) == TCausaSistema::DiscoProtegido);
  const TCausaSistema causa = platform::CausaDoErro(erroDoSistema);
  const bool daPasta = (causa == TCausaSistema::SemPermissao && (!existe || pastaRecusa)) ||
                       (causa == TCausaSistema::Ausente && !existe);
  return FraseCausa(erroDoSistema, daPasta ? Onde::Pasta : Onde::Arquivo, CaminhoExibido(arquivo), " ao gravar");
}

std::string MensagemRetornada(const std::string& inicio, const platform::fb::Error& erro) {
  static const std::string retornada = "Mensagem retornada: ";
  const std::string causa = CausaDoArquivo(erro);
  if (causa.empty() || inicio.size() < retornada.size() ||
      inicio.compare(inicio.size() - retornada.size(), retornada.size(), retornada) != 0)
    return inicio + erro.text();
  return inicio.substr(0, inicio.size() - retornada.size()) + causa + retornada + erro.text();
}

} // namespace vesk
