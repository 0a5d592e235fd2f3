#include "vesk2010/wizards/manutencao/ReparoBanco.h"

#include "platform/Cp1252.h"
#include "platform/EventPump.h"
#include "platform/Paths.h"
#include "platform/firebird/FbOutsideServices.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/wizards/manutencao/TraducaoServicos.h"

#include <filesystem>
#include <system_error>

namespace vesk {

namespace {

namespace fs = std::filesystem;
using platform::fb::ServiceEnd;

const char* const kTraco = "--------------------------------------------";
constexpr unsigned kBuffersRestauracao = 500;

std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// A catalogue name is a plain name inside the data folder.
bool nomeSimples(const std::string& arquivo) {
  return !arquivo.empty() && arquivo != "." && arquivo != ".." && arquivo.find('/') == std::string::npos &&
         arquivo.find('\\') == std::string::npos && arquivo.find(':') == std::string::npos;
}

} // namespace

std::string TReparoBanco::Caminho(const std::string& arquivo, const char* extensao) {
  fs::path p = platform::resolveNoCase(DiretorioDados() / platform::cp1252ToUtf8(arquivo));
  if (extensao) p.replace_extension(extensao);
  return p.string();
}

void TReparoBanco::Substitui(const std::string& banco, const std::string& restaurado) {
  std::error_code ec;
  fs::rename(restaurado, banco, ec);
  if (ec)
    throw EReparoBanco(cp("Não foi possível substituir o arquivo ") + platform::utf8ToCp1252(banco) +
                       cp(" pelo banco de dados reparado. Mensagem retornada: ") + platform::utf8ToCp1252(ec.message()) +
                       cp("\nO banco de dados reparado foi mantido em ") + platform::utf8ToCp1252(restaurado) + ".");
}

TReparoBanco::Fim TReparoBanco::Executa(const std::string& arquivo) {
  if (!nomeSimples(arquivo)) throw EReparoBanco(cp("Nome de arquivo de declaração inválido: ") + arquivo);
  const std::string banco = Caminho(arquivo);
  const std::string copia = Caminho(arquivo, ".GBK");
  const std::string restaurado = Caminho(arquivo, ".FBK");
  auto registra = [this](const std::string& linha) {
    if (Registra) Registra(linha);
  };
  auto cancelado = [this] { return Cancelado && Cancelado(); };
  platform::fb::OutsideServices servicos(TColecao::UsuarioBanco, TColecao::SenhaBanco);
  // The validations report nothing to the log; a cancel during them ends the
  // repair once they stop.
  const platform::fb::ServiceOutput validacao{{}, cancelado};
  auto traduzida = [&](std::string (*traduz)(const std::string&)) {
    return platform::fb::ServiceOutput{
        [&registra, traduz](const std::string& l) { registra(traduz(platform::utf8ToCp1252(l))); }, cancelado};
  };

  registra("ARQUIVO: " + platform::cp1252UpperText(platform::utf8ToCp1252(banco)));
  {
    platform::BusyCursor espera;
    registra(kTraco);
    registra(cp("Iniciando validação"));
    registra(kTraco);
    registra("procurando registros corrompidos ...");
    if (servicos.mend(banco, validacao) == ServiceEnd::Stopped) return Fim::Cancelado;
    registra(cp("validando estrutura de páginas ..."));
    if (servicos.validate(banco, validacao) == ServiceEnd::Stopped) return Fim::Cancelado;
    registra("");
    registra(kTraco);
    registra(cp("Iniciando cópia"));
    registra(kTraco);
  }
  if (servicos.backup(banco, copia, traduzida(TraduzLinhaCopia)) == ServiceEnd::Stopped) return Fim::Cancelado;
  registra("");
  registra(kTraco);
  registra(cp("Iniciando restauração"));
  registra(kTraco);
  platform::fb::RestoreOptions opcoes;
  opcoes.replace = true;
  opcoes.pageBuffers = kBuffersRestauracao;
  if (servicos.restore(copia, restaurado, opcoes, traduzida(TraduzLinhaRestauracao)) == ServiceEnd::Stopped)
    return Fim::Cancelado;

  Substitui(banco, restaurado);
  registra(cp("Concluído."));
  std::error_code ec;
  fs::remove(copia, ec);
  return Fim::Concluido;
}

} // namespace vesk
