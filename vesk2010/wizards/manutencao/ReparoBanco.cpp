#include "vesk2010/wizards/manutencao/ReparoBanco.h"

#include "platform/Cp1252.h"
#include "platform/EventPump.h"
#include "platform/Paths.h"
#include "platform/firebird/FbOutsideServices.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "platform/firebird/FbFileLock.h"
#include "vesk2010/wizards/MarcaExecucao.h"
#include "vesk2010/wizards/manutencao/TraducaoServicos.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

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

// A repair's mark: "." + the declaration's file name + ".reparo" beside
// it, listing the two files the run makes there, one a line.
constexpr std::string_view kExtensaoMarca = ".reparo";

fs::path marcaDoReparo(const fs::path& banco) {
  return banco.parent_path() / ("." + banco.filename().string() + std::string(kExtensaoMarca));
}

std::string listaDoReparo(const fs::path& banco) {
  const std::string base = banco.stem().string();
  return base + ".GBK\r\n" + base + ".FBK\r\n";
}

// The declaration's file a mark's name gives, or nothing when it is no
// repair's mark.
std::optional<fs::path> bancoDaMarca(const fs::path& marca) {
  const std::string nome = marca.filename().string();
  if (nome.size() <= 1 + kExtensaoMarca.size() || nome.front() != '.' || !nome.ends_with(kExtensaoMarca))
    return std::nullopt;
  const std::string banco = nome.substr(1, nome.size() - 1 - kExtensaoMarca.size());
  if (!nomeSimples(banco) || platform::cp1252UpperText(fs::path(banco).extension().string()) != ".FDB")
    return std::nullopt;
  return marca.parent_path() / banco;
}

} // namespace

void TReparoBanco::LimpaSobras() {
  const fs::path dados = DiretorioDados();
  std::vector<std::pair<fs::path, fs::path>> marcas;  // mark, declaration's file
  std::error_code ec;
  for (fs::directory_iterator it(dados, ec), fim; !ec && it != fim; it.increment(ec))
    if (const std::optional<fs::path> banco = bancoDaMarca(it->path())) marcas.emplace_back(it->path(), *banco);
  for (const auto& [caminho, banco] : marcas) {
    TMarcaExecucao marca;
    // A repair at work, or a file that only looks like a mark.
    if (!marca.Assume(caminho) || marca.Texto() != listaDoReparo(banco)) continue;
    bool restou = false;
    for (const char* extensao : {".GBK", ".FBK"}) {
      const fs::path sobra = fs::path(banco).replace_extension(extensao);
      std::error_code e;
      if (!fs::is_regular_file(fs::symlink_status(sobra, e))) continue;
      if (platform::fb::detail::heldElsewhere(sobra.string()) || !fs::remove(sobra, e)) restou = true;
    }
    if (!restou) marca.Remove();
  }
}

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
  // From here on the run leaves files beside the declaration's: marked as
  // its own, so that what it leaves when it ends midway goes later.
  LimpaSobras();
  TMarcaExecucao marca;
  const fs::path caminhoMarca = marcaDoReparo(banco);
  const std::string lista = listaDoReparo(banco);
  if (!marca.Cria(caminhoMarca, lista) && !(marca.Assume(caminhoMarca) && marca.Texto() == lista))
    throw EReparoBanco(cp("Não foi possível iniciar a cópia do banco de dados ") + platform::utf8ToCp1252(banco) +
                       cp(": ele está sendo reparado por outra execução deste programa."));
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

  try {
    Substitui(banco, restaurado);
  } catch (const EReparoBanco&) {
    // The restored file stays for the user: no longer the run's to remove.
    marca.Remove();
    std::error_code ec;
    fs::remove(copia, ec);
    throw;
  }
  registra(cp("Concluído."));
  std::error_code ec;
  fs::remove(copia, ec);
  marca.Remove();
  return Fim::Concluido;
}

} // namespace vesk
