#include "vesk2010/wizards/manutencao/ReparoBanco.h"

#include "platform/Cp1252.h"
#include "platform/EventPump.h"
#include "platform/Paths.h"
#include "platform/firebird/FbOutsideServices.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "platform/firebird/FbFileLock.h"
#include "vesk2010/wizards/restauracao/RestauracaoCopia.h"
#include "vesk2010/wizards/trabalho/MarcaExecucao.h"
#include "vesk2010/wizards/trabalho/OperacoesArquivo.h"
#include "vesk2010/wizards/manutencao/TraducaoServicos.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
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
// it, held while a run works on that file. It says "reparo" and then, one a
// line, the work folders the runs made beside it: "." + the file name +
// ".reparo." + a number, each made new by its run, so that nothing in it is
// anyone else's. A run's backup image and restored file go in its folder
// under the declaration's name with ".GBK" and ".FBK".
constexpr std::string_view kExtensaoMarca = ".reparo";
constexpr std::string_view kCabecalhoMarca = "reparo\r\n";

fs::path marcaDoReparo(const fs::path& banco) {
  return banco.parent_path() / ("." + banco.filename().string() + std::string(kExtensaoMarca));
}

std::string prefixoPasta(const fs::path& banco) {
  return "." + banco.filename().string() + std::string(kExtensaoMarca) + ".";
}

bool pastaDoReparo(const fs::path& banco, std::string_view nome) {
  const std::string prefixo = prefixoPasta(banco);
  if (nome.size() <= prefixo.size() || nome.size() > prefixo.size() + 9 || !nome.starts_with(prefixo)) return false;
  return nome.substr(prefixo.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

std::string textoDaMarca(const std::vector<std::string>& pastas) {
  std::string texto(kCabecalhoMarca);
  for (const std::string& p : pastas) texto += p + "\r\n";
  return texto;
}

// The work folders a mark names; nothing when it is no repair's mark (a
// file of the clerk's named like one, or one whose writing was cut short).
std::optional<std::vector<std::string>> pastasDaMarca(const fs::path& banco, const std::string& texto) {
  if (!texto.starts_with(kCabecalhoMarca)) return std::nullopt;
  std::vector<std::string> pastas;
  std::size_t i = kCabecalhoMarca.size();
  while (i < texto.size()) {
    const std::size_t fim = texto.find("\r\n", i);
    if (fim == std::string::npos) return std::nullopt;
    const std::string nome = texto.substr(i, fim - i);
    if (!pastaDoReparo(banco, nome)) return std::nullopt;
    pastas.push_back(nome);
    i = fim + 2;
  }
  return pastas;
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

// The image and the restored file a run made in its folder, then the
// folder; true when the folder is gone. A file another process holds stays.
bool limpaPasta(const fs::path& banco, const std::string& nome) {
  const fs::path pasta = banco.parent_path() / nome;
  std::error_code e;
  if (!fs::is_directory(fs::symlink_status(pasta, e))) return !fs::exists(fs::symlink_status(pasta, e));
  for (const char* extensao : {".GBK", ".FBK"}) {
    const fs::path sobra = pasta / fs::path(banco.filename()).replace_extension(extensao);
    if (!fs::is_regular_file(fs::symlink_status(sobra, e))) continue;
    if (platform::fb::detail::heldElsewhere(sobra.string()) || !fs::remove(sobra, e)) return false;
  }
  fs::remove(pasta, e);  // only when empty: anything else in it stays
  return !fs::exists(fs::symlink_status(pasta, e));
}

// Clears what the runs a held mark names left; the mark goes when nothing
// is left, else it names what is. A work folder its run made and never got
// to name goes when empty.
void limpaMarca(TMarcaExecucao& marca, const fs::path& banco, std::vector<std::string> pastas) {
  std::erase_if(pastas, [&](const std::string& p) { return limpaPasta(banco, p); });
  std::error_code ec;
  for (fs::directory_iterator it(banco.parent_path(), ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::string nome = it->path().filename().string();
    std::error_code e;
    if (pastaDoReparo(banco, nome) && std::find(pastas.begin(), pastas.end(), nome) == pastas.end() &&
        fs::is_directory(fs::symlink_status(it->path(), e)) && fs::is_empty(it->path(), e) && !e)
      fs::remove(it->path(), e);
  }
  // Said first, for a mark the folder will not let go.
  marca.Reescreve(textoDaMarca(pastas));
  if (pastas.empty()) marca.Remove();
}

// Moves the restored file of a repair that could not put it in place beside
// the declaration's file, under a name no file has; where it cannot, it
// stays where it is. Answers where it is.
fs::path guardaRestaurado(const fs::path& restaurado, const fs::path& banco) {
  const fs::path pasta = banco.parent_path();
  if (restaurado.parent_path() == pasta) return restaurado;
  const std::string base = banco.stem().string();
  for (int n = 1; n < 100; ++n) {
    const fs::path destino = pasta / (base + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".FBK");
    if (::renameat2(AT_FDCWD, restaurado.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0) {
      SincronizaPasta(pasta);
      return destino;
    }
    if (errno == EEXIST) continue;
    // A file system that cannot rename without replacing: a new link
    // never replaces either.
    if (errno != EINVAL && errno != ENOSYS) break;
    if (::link(restaurado.c_str(), destino.c_str()) == 0) {
      ::unlink(restaurado.c_str());
      SincronizaPasta(pasta);
      return destino;
    }
    if (errno != EEXIST) break;
  }
  return restaurado;
}

std::string mensagemSubstituicao(const std::string& banco, const std::string& erro, const fs::path& mantido) {
  return cp("Não foi possível substituir o arquivo ") + platform::utf8ToCp1252(banco) +
         cp(" pelo banco de dados reparado. Mensagem retornada: ") + platform::utf8ToCp1252(erro) +
         cp("\nO banco de dados reparado foi mantido em ") + platform::utf8ToCp1252(mantido.string()) + ".";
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
    if (!marca.Assume(caminho)) continue;
    if (const auto pastas = pastasDaMarca(banco, marca.Texto())) limpaMarca(marca, banco, *pastas);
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
  if (ec) throw EReparoBanco(mensagemSubstituicao(banco, ec.message(), guardaRestaurado(restaurado, banco)));
}

TReparoBanco::Fim TReparoBanco::Executa(const std::string& arquivo) {
  if (!nomeSimples(arquivo)) throw EReparoBanco(cp("Nome de arquivo de declaração inválido: ") + arquivo);
  // A data folder a restore left half swapped is no one's to repair.
  if (const std::string impedimento = TRestauracaoCopia::Impedimento(); !impedimento.empty())
    throw EReparoBanco(impedimento);
  const std::string banco = Caminho(arquivo);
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

  registra("ARQUIVO: " + platform::cp1252UpperText(CaminhoExibido(banco)));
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
  const fs::path caminhoBanco(banco);
  const fs::path caminhoMarca = marcaDoReparo(caminhoBanco);
  std::vector<std::string> pastas;
  if (!marca.Cria(caminhoMarca, kCabecalhoMarca)) {
    // An ended run's mark whose leftovers another process still holds:
    // this run adds its own folder to it.
    std::optional<std::vector<std::string>> anteriores;
    if (marca.Assume(caminhoMarca)) anteriores = pastasDaMarca(caminhoBanco, marca.Texto());
    if (!anteriores)
      throw EReparoBanco(cp("Não foi possível iniciar a cópia do banco de dados ") + platform::utf8ToCp1252(banco) +
                         cp(": ele está sendo reparado por outra execução deste programa."));
    pastas = *anteriores;
  }
  std::string nomePasta;
  for (unsigned n = 1; nomePasta.empty() && n < 1000; ++n) {
    const std::string nome = prefixoPasta(caminhoBanco) + std::to_string(n);
    if (::mkdir((caminhoBanco.parent_path() / nome).c_str(), 0755) == 0) nomePasta = nome;
    else if (errno != EEXIST) break;
  }
  if (!nomePasta.empty()) pastas.push_back(nomePasta);
  if (nomePasta.empty() || !marca.Reescreve(textoDaMarca(pastas)) || !SincronizaPasta(caminhoBanco.parent_path())) {
    const int erro = errno;
    limpaMarca(marca, caminhoBanco, pastas);
    throw EReparoBanco(cp("Não foi possível criar a pasta de trabalho do reparo ao lado de ") +
                       platform::utf8ToCp1252(banco) + cp(". Mensagem retornada: ") +
                       platform::utf8ToCp1252(std::error_code(erro, std::generic_category()).message()));
  }
  const fs::path pasta = caminhoBanco.parent_path() / nomePasta;
  const std::string copia = (pasta / fs::path(caminhoBanco.filename()).replace_extension(".GBK")).string();
  const std::string restaurado = (pasta / fs::path(caminhoBanco.filename()).replace_extension(".FBK")).string();

  if (servicos.backup(banco, copia, traduzida(TraduzLinhaCopia)) == ServiceEnd::Stopped) return Fim::Cancelado;
  registra("");
  registra(kTraco);
  registra(cp("Iniciando restauração"));
  registra(kTraco);
  platform::fb::RestoreOptions opcoes;
  opcoes.pageBuffers = kBuffersRestauracao;
  if (servicos.restore(copia, restaurado, opcoes, traduzida(TraduzLinhaRestauracao)) == ServiceEnd::Stopped)
    return Fim::Cancelado;

  try {
    Substitui(banco, restaurado);
  } catch (const EReparoBanco&) {
    // The restored file is kept for the user: no longer the run's to
    // remove, nor its folder when it could not leave it.
    std::error_code ec;
    fs::remove(copia, ec);
    if (fs::exists(fs::symlink_status(restaurado, ec))) std::erase(pastas, nomePasta);
    limpaMarca(marca, caminhoBanco, pastas);
    throw;
  }
  registra(cp("Concluído."));
  limpaMarca(marca, caminhoBanco, pastas);
  return Fim::Concluido;
}

} // namespace vesk
