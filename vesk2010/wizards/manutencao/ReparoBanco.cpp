#include "vesk2010/wizards/manutencao/ReparoBanco.h"

#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/EventPump.h"
#include "platform/files/Paths.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbOutsideServices.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/wizards/manutencao/TraducaoServicos.h"
#include "vesk2010/model/trabalho/MarcaExecucao.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/model/trabalho/PastaTrabalho.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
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
// it, held while a run works on that file, so that two runs never repair
// one file at once. It says "reparo". The previous version of the program
// listed after it, one a line, the work folders its runs made beside the
// file ("." + the file name + ".reparo." + a number, with no mark inside):
// those are cleared through it, and it stays while it names one.
//
// A run's work folder is "." + the file name + ".reparo.trabalho", made
// and removed whole with its own mark inside (TPastaTrabalho); the run's
// backup image and restored file go in it under the declaration's name
// with ".GBK" and ".FBK".
constexpr std::string_view kExtensaoMarca = ".reparo";
constexpr std::string_view kCabecalhoMarca = "reparo\r\n";
constexpr std::string_view kPastaTrabalho = ".reparo.trabalho";
constexpr std::string_view kMarcaPasta = "reparo.marca";

// Names in the data folder, from the declaration's file name (arquivo, as
// the catalogue has it): the door gives their paths.
std::string nomeMarca(const std::string& arquivo) { return "." + arquivo + std::string(kExtensaoMarca); }
std::string basePasta(const std::string& arquivo) { return "." + arquivo + std::string(kPastaTrabalho); }
// The backup image or the restored file of the declaration's, in a folder.
std::string imagem(const std::string& arquivo, const char* extensao) {
  return fs::path(arquivo).replace_extension(extensao).string();
}

// A work folder of the previous version.
bool pastaAntiga(const std::string& arquivo, std::string_view nome) {
  const std::string prefixo = nomeMarca(arquivo) + ".";
  if (nome.size() <= prefixo.size() || nome.size() > prefixo.size() + 9 || !nome.starts_with(prefixo)) return false;
  return nome.substr(prefixo.size()).find_first_not_of("0123456789") == std::string_view::npos;
}

std::string textoDaMarca(const std::vector<std::string>& pastas) {
  std::string texto(kCabecalhoMarca);
  for (const std::string& p : pastas) texto += p + "\r\n";
  return texto;
}

// The previous version's work folders a mark names; nothing when it is no
// repair's mark (a file of the clerk's named like one, or one whose
// writing was cut short).
std::optional<std::vector<std::string>> pastasDaMarca(const std::string& arquivo, const std::string& texto) {
  if (!texto.starts_with(kCabecalhoMarca)) return std::nullopt;
  std::vector<std::string> pastas;
  std::size_t i = kCabecalhoMarca.size();
  while (i < texto.size()) {
    const std::size_t fim = texto.find("\r\n", i);
    if (fim == std::string::npos) return std::nullopt;
    const std::string nome = texto.substr(i, fim - i);
    if (!pastaAntiga(arquivo, nome)) return std::nullopt;
    pastas.push_back(nome);
    i = fim + 2;
  }
  return pastas;
}

// The declaration's file whose repairs a name in the data folder may be
// left by: its mark, its work folders in any phase ("." + the file name +
// ".reparo" + "." and more; one more "." in front while being made or
// removed) and its mark's new files ("." + the mark's name + ...).
std::optional<std::string> declaracaoDoNome(std::string_view nome) {
  if (!nome.starts_with('.')) return std::nullopt;
  nome.remove_prefix(nome.starts_with("..") ? 2 : 1);
  for (std::size_t p = nome.find(kExtensaoMarca); p != std::string_view::npos;
       p = nome.find(kExtensaoMarca, p + 1)) {
    const std::string_view resto = nome.substr(p + kExtensaoMarca.size());
    if (!resto.empty() && resto.front() != '.') continue;
    const std::string banco(nome.substr(0, p));
    if (nomeSimples(banco) && platform::cp1252UpperText(fs::path(banco).extension().string()) == ".FDB") return banco;
  }
  return std::nullopt;
}

// Whether another process holds a file of a run in its folder (the service
// program of an ended run still at work on it).
bool algumPreso(const fs::path& pasta) {
  std::error_code ec;
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    std::error_code e;
    if (it->path().filename() != kMarcaPasta && fs::is_regular_file(fs::symlink_status(it->path(), e)) &&
        platform::fb::detail::heldElsewhere(it->path().string()))
      return true;
  }
  return false;
}

// What a run makes in its work folder: the image and the restored file of
// the declaration's.
std::vector<fs::path> doReparo(const std::string& arquivo) {
  return {platform::cp1252ToUtf8(imagem(arquivo, ".GBK")), platform::cp1252ToUtf8(imagem(arquivo, ".FBK"))};
}

// A run's work folder goes by what the run made there: its image and its
// restored file, then, when nothing else is left in it, the folder with its
// mark. Anything else is not the run's: then the folder, no longer a run's,
// stays where it is with the rest, without its mark.
void removePasta(TPastaTrabalho& pasta, const std::string& arquivo) {
  if (!pasta.RemoveDentro(doReparo(arquivo))) return;  // a file held: a later try
  std::error_code ec;
  bool soMarca = true;
  for (fs::directory_iterator it(pasta.Pasta(), ec), fim; !ec && it != fim; it.increment(ec))
    if (it->path().filename() != kMarcaPasta) soMarca = false;
  if (ec) return;
  if (soMarca) {
    pasta.Remove(doReparo(arquivo));
    return;
  }
  pasta.Marca().Remove();
  pasta.Solta();
}

// The image and the restored file a run of the previous version made in
// the folder its mark named, through the door, then the folder; true when
// the folder is gone. A file another process holds stays.
bool limpaPastaAntiga(const std::string& arquivo, const std::string& nome) {
  const TPastaDados::TArquivo pasta = TPastaDados::Arquivo(nome);
  if (!pasta) return false;
  std::error_code e;
  if (!fs::is_directory(fs::symlink_status(pasta.caminho, e))) return !fs::exists(fs::symlink_status(pasta.caminho, e));
  for (const char* extensao : {".GBK", ".FBK"}) {
    const std::string sobra = nome + "/" + imagem(arquivo, extensao);
    const TPastaDados::TArquivo s = TPastaDados::Arquivo(sobra);
    if (!s) return false;
    if (!fs::is_regular_file(fs::symlink_status(s.caminho, e))) continue;
    if (platform::fb::detail::heldElsewhere(s.caminho.string()) || !TPastaDados::Remove(sobra)) return false;
  }
  fs::remove(pasta.caminho, e);  // only when empty: anything else in it stays
  return !fs::exists(fs::symlink_status(pasta.caminho, e));
}

// What ended repairs of one declaration's file left, cleared under its
// mark (taken for the while, or made when there is none): the work folders
// (half made, half removed, or left by a run that ended midway), the
// previous version's folders its mark names. A run at work on the file
// keeps all of it; a file another process holds stays, with its folder,
// for a later try.
void limpaDeclaracao(const std::string& arquivo) {
  using E = TMarcaExecucao::Estado;
  const TPastaDados::TArquivo caminho = TPastaDados::Arquivo(nomeMarca(arquivo));
  if (!caminho) return;
  TMarcaExecucao marca;
  std::optional<std::vector<std::string>> anteriores;
  if (marca.Cria(caminho.caminho, kCabecalhoMarca)) anteriores.emplace();
  else if (!marca.Assume(caminho.caminho)) return;
  else anteriores = pastasDaMarca(arquivo, marca.Texto());

  const std::string base = basePasta(arquivo);
  TPastaDados::LimpaPastasInacabadas(base, kMarcaPasta,
                                     [&](TPastaTrabalho& pasta) { return pasta.Remove(doReparo(arquivo)); });
  for (const TPastaTrabalho::TEncontrada& e : TPastaDados::PastasTrabalho(base, kMarcaPasta)) {
    if (e.fase != TPastaTrabalho::Fase::Propria || e.marca.estado != E::Livre) continue;
    TPastaTrabalho pasta;
    if (pasta.Assume(e.pasta, platform::cp1252ToUtf8(base), kMarcaPasta) && !algumPreso(e.pasta))
      removePasta(pasta, arquivo);
  }
  // A mark that says nothing whole stays as it is here (it may be a file
  // of the clerk's); a repair of its file removes it.
  if (!anteriores) return;
  const std::size_t nomeadas = anteriores->size();
  std::erase_if(*anteriores, [&](const std::string& p) { return limpaPastaAntiga(arquivo, p); });
  if (anteriores->empty()) marca.Remove();
  else if (anteriores->size() != nomeadas) marca.Reescreve(textoDaMarca(*anteriores));
}

// Takes the declaration's mark for this run: a new one, or one an ended
// run left (what it names of the previous version's stays named). One that
// nobody holds and that says nothing whole (cut short, empty, other bytes)
// is what an ended run left: it goes, the mark only. False when a run at
// work holds it (errno EAGAIN) or it cannot be made.
bool tomaMarca(TMarcaExecucao& marca, const std::string& arquivo, std::vector<std::string>& anteriores) {
  const TPastaDados::TArquivo daMarca = TPastaDados::Arquivo(nomeMarca(arquivo));
  if (!daMarca) {
    errno = daMarca.bloqueada ? EAGAIN : EINVAL;
    return false;
  }
  const fs::path& caminho = daMarca.caminho;
  for (int tentativa = 0; tentativa < 10; ++tentativa) {
    anteriores.clear();
    if (marca.Cria(caminho, kCabecalhoMarca)) return true;
    if (errno != EEXIST) return false;
    if (!marca.Assume(caminho)) {
      if (errno == ENOENT) continue;  // gone meanwhile
      return false;
    }
    if (const auto pastas = pastasDaMarca(arquivo, marca.Texto())) {
      anteriores = *pastas;
      return true;
    }
    marca.Remove();
  }
  errno = EAGAIN;
  return false;
}

// The run's hold on its declaration's mark: removed at the end, unless it
// still names what the previous version left.
struct TMarcaDoReparo {
  TMarcaExecucao marca;
  std::vector<std::string> anteriores;
  ~TMarcaDoReparo() {
    if (anteriores.empty()) marca.Remove();
  }
};

// Moves the restored file of a repair that could not put it in place beside
// the declaration's file (arquivo), under a name of the data folder no file
// has; where it cannot, it stays where it is. Answers where it is.
fs::path guardaRestaurado(const fs::path& restaurado, const std::string& arquivo) {
  const std::string base = fs::path(arquivo).stem().string();
  for (int n = 1; n < 100; ++n) {
    const TPastaDados::TArquivo destino =
        TPastaDados::Arquivo(base + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".FBK");
    if (!destino) break;
    if (destino.caminho == restaurado) return restaurado;
    if (RenomeiaSemSubstituir(restaurado, destino.caminho)) {
      TPastaDados::Sincroniza();
      return destino.caminho;
    }
    if (errno != EEXIST) break;
  }
  return restaurado;
}

std::string mensagemSubstituicao(const std::string& banco, int erro, const fs::path& mantido) {
  return cp("Não foi possível substituir o arquivo ") + CaminhoExibido(banco) + cp(" pelo banco de dados reparado: ") +
         platform::TextoCausa(erro) + cp(".\nO banco de dados reparado foi mantido em ") + CaminhoExibido(mantido) + ".";
}

// The run's files in texts of the engine's (CP1252), put in the form the
// clerk knows them. The forms are worked out once (each looks at the disk),
// not for each of the engine's thousands of lines; the longer names first,
// so that a file's folder does not take the place of the file.
class TrocaCaminhos {
public:
  explicit TrocaCaminhos(const std::vector<fs::path>& caminhos) {
    for (const fs::path& caminho : caminhos) {
      std::string local = platform::utf8ToCp1252(caminho.string());
      std::string exibido = CaminhoExibido(caminho);
      if (!local.empty() && local != exibido) trocas_.emplace_back(std::move(local), std::move(exibido));
    }
    std::stable_sort(trocas_.begin(), trocas_.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  }

  std::string Em(std::string texto) const {
    for (const auto& [local, exibido] : trocas_)
      for (std::size_t p = texto.find(local); p != std::string::npos; p = texto.find(local, p + exibido.size()))
        texto.replace(p, local.size(), exibido);
    return texto;
  }

private:
  std::vector<std::pair<std::string, std::string>> trocas_;
};

} // namespace

void TReparoBanco::LimpaSobras() {
  // Through the data folder's door: nothing while its gate keeps the folder
  // shut.
  std::vector<std::string> bancos;
  for (const fs::directory_entry& e : TPastaDados::Lista().entradas)
    if (const std::optional<std::string> banco = declaracaoDoNome(e.path().filename().string()))
      if (std::find(bancos.begin(), bancos.end(), *banco) == bancos.end()) bancos.push_back(*banco);
  std::sort(bancos.begin(), bancos.end());
  for (const std::string& banco : bancos) limpaDeclaracao(platform::utf8ToCp1252(banco));
}

std::string TReparoBanco::Caminho(const std::string& arquivo, const char* extensao) {
  fs::path p = TPastaDados::Arquivo(arquivo).caminho;
  if (!p.empty() && extensao) p.replace_extension(extensao);
  return p.string();
}

void TReparoBanco::Substitui(const std::string& banco, const std::string& restaurado) {
  // One rename, through the data folder's door, on the disk with its folder
  // before the repair says it is done: its gate is asked again here, since
  // the repair ran for minutes after it first let it through.
  const std::string arquivo = platform::utf8ToCp1252(fs::path(banco).filename().string());
  const TPastaDados::TResposta r = TPastaDados::Coloca(restaurado, arquivo);
  // Kept where it is then: nothing more of the data folder moves.
  if (r.bloqueada)
    throw EReparoBanco(r.motivo + cp("\nO banco de dados reparado foi mantido em ") + CaminhoExibido(restaurado) +
                       ".");
  // A link the clerk made in the data folder stays one: the door says so
  // in its words.
  if (!r && r.erro == ELOOP)
    throw EReparoBanco(r.motivo + cp("\nO banco de dados reparado foi mantido em ") +
                       CaminhoExibido(guardaRestaurado(restaurado, arquivo)) + ".");
  if (!r) throw EReparoBanco(mensagemSubstituicao(banco, r.erro, guardaRestaurado(restaurado, arquivo)));
}

TReparoBanco::Fim TReparoBanco::Executa(const std::string& arquivo) {
  if (!nomeSimples(arquivo)) throw EReparoBanco(cp("Nome de arquivo de declaração inválido: ") + arquivo);
  // A data folder a restore left half swapped, or one that cannot be
  // judged, is no one's to repair: the door's gate says so.
  if (const std::string bloqueio = TPastaDados::Bloqueio(); !bloqueio.empty()) throw EReparoBanco(bloqueio);
  const std::string banco = Caminho(arquivo);
  if (banco.empty()) throw EReparoBanco(TPastaDados::Arquivo(arquivo).motivo);
  // The files of the run, named as the clerk knows them wherever the
  // engine names them.
  std::vector<fs::path> caminhos = {fs::path(banco)};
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
        [&registra, traduz, trocas = std::make_shared<const TrocaCaminhos>(caminhos)](const std::string& l) {
          registra(traduz(trocas->Em(platform::utf8ToCp1252(l))));
        },
        cancelado};
  };

  try {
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
    // From here on the run leaves files beside the declaration's, in a work
    // folder of its own: what it leaves when it ends midway goes later.
    LimpaSobras();
    TMarcaDoReparo marca;
    if (!tomaMarca(marca.marca, arquivo, marca.anteriores)) {
      const int erro = errno;
      if (erro == EAGAIN)
        throw EReparoBanco(cp("Não foi possível iniciar a cópia do banco de dados ") + CaminhoExibido(banco) +
                           cp(": ele está sendo reparado por outra execução deste programa."));
      throw EReparoBanco(cp("Não foi possível criar a pasta de trabalho do reparo ao lado de ") +
                         CaminhoExibido(banco) + ": " + platform::TextoCausa(erro) + ".");
    }
    TPastaTrabalho pasta;
    if (const TPastaDados::TResposta r =
            TPastaDados::CriaPastaTrabalho(pasta, basePasta(arquivo), kMarcaPasta, kCabecalhoMarca);
        !r) {
      if (r.bloqueada) throw EReparoBanco(r.motivo);
      throw EReparoBanco(cp("Não foi possível criar a pasta de trabalho do reparo ao lado de ") +
                         CaminhoExibido(banco) + ": " + platform::TextoCausa(r.erro) + ".");
    }
    const fs::path copia = pasta.Pasta() / imagem(arquivo, ".GBK");
    const fs::path restaurado = pasta.Pasta() / imagem(arquivo, ".FBK");
    caminhos.insert(caminhos.end(), {copia, restaurado, pasta.Pasta()});

    if (servicos.backup(banco, copia.string(), traduzida(TraduzLinhaCopia)) == ServiceEnd::Stopped)
      return Fim::Cancelado;
    registra("");
    registra(kTraco);
    registra(cp("Iniciando restauração"));
    registra(kTraco);
    platform::fb::RestoreOptions opcoes;
    opcoes.pageBuffers = kBuffersRestauracao;
    if (servicos.restore(copia.string(), restaurado.string(), opcoes, traduzida(TraduzLinhaRestauracao)) ==
        ServiceEnd::Stopped)
      return Fim::Cancelado;

    try {
      Substitui(banco, restaurado.string());
    } catch (const EReparoBanco&) {
      std::error_code ec;
      if (fs::exists(fs::symlink_status(restaurado, ec))) {
        // The restored file kept for the clerk in the work folder: the
        // folder is no longer the run's (its mark goes first), nor the
        // file any later run's to remove.
        pasta.Marca().Remove();
        pasta.Solta();
        fs::remove(copia, ec);
      } else {
        removePasta(pasta, arquivo);
      }
      throw;
    }
    registra(cp("Concluído."));
    removePasta(pasta, arquivo);
    return Fim::Concluido;
  } catch (const platform::fb::Error& e) {
    platform::fb::Error exibido(TrocaCaminhos(caminhos).Em(e.text()), e.sqlCode(), e.gdsCode(), e.refusal());
    exibido.setDatabase(e.database());
    if (e.osError() != 0) exibido.setIoFailure(e.osError(), e.ioOperation(), e.ioFile());
    if (e.duringRead()) exibido.setDuringRead();
    throw exibido;
  }
}

} // namespace vesk
