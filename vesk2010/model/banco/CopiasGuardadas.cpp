#include "vesk2010/model/banco/CopiasGuardadas.h"

#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/banco/RecuperaArquivo.h"
#include "vesk2010/model/comum/CaminhoExibido.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"
#include "vesk2010/model/trabalho/PortaoDados.h"
#include "vesk2010/model/trabalho/RaizDados.h"

#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "platform/firebird/FbFilePlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace vesk {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRegistro = "Vesk2010Copias.ini";

std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// "[Copia n]" sections of "Declaracao=", "Copia=" and "Quando=" lines,
// CP1252, CRLF.
std::string Texto(const std::vector<TCopiaGuardada>& copias) {
  std::string texto;
  int n = 0;
  for (const TCopiaGuardada& c : copias)
    texto += "[Copia " + std::to_string(++n) + "]\r\nDeclaracao=" + platform::utf8ToCp1252(c.declaracao.string()) +
             "\r\nCopia=" + platform::utf8ToCp1252(c.copia.string()) + "\r\nQuando=" + std::to_string(c.quando) +
             "\r\n\r\n";
  return texto;
}

std::vector<TCopiaGuardada> Le(const std::string& texto) {
  std::vector<TCopiaGuardada> copias;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t fim = texto.find('\n', i);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(i, fim - i);
    i = fim + 1;
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (linha.starts_with("[")) {
      copias.emplace_back();
      continue;
    }
    const std::size_t igual = linha.find('=');
    if (copias.empty() || igual == std::string::npos) continue;
    const std::string chave = linha.substr(0, igual), valor = linha.substr(igual + 1);
    if (chave == "Declaracao") copias.back().declaracao = platform::cp1252ToUtf8(valor);
    else if (chave == "Copia") copias.back().copia = platform::cp1252ToUtf8(valor);
    else if (chave == "Quando") copias.back().quando = std::strtoll(valor.c_str(), nullptr, 10);
  }
  std::erase_if(copias, [](const TCopiaGuardada& c) { return c.declaracao.empty() || c.copia.empty(); });
  return copias;
}

// The record's entries; nullopt when it cannot be read (errno says why). A
// record that is not there holds none.
std::optional<std::vector<TCopiaGuardada>> LeRegistro(const fs::path& registro) {
  const int fd = ::open(registro.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::vector<TCopiaGuardada>{};
    return std::nullopt;
  }
  std::string texto;
  char bloco[4096];
  for (;;) {
    const ssize_t n = ::read(fd, bloco, sizeof bloco);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int erro = errno;
      ::close(fd);
      errno = erro;
      return std::nullopt;
    }
    if (n == 0) break;
    texto.append(bloco, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return Le(texto);
}

bool MesmoArquivo(const fs::path& a, const fs::path& b) {
  if (a == b) return true;
  std::error_code ec;
  return platform::cp1252EqualsNoCase(platform::utf8ToCp1252(a.filename().string()),
                                      platform::utf8ToCp1252(b.filename().string())) &&
         (a.parent_path() == b.parent_path() || fs::equivalent(a.parent_path(), b.parent_path(), ec));
}

// The record without the copies of declaracao, written back when it had
// any. False when it could not be (errno says why).
bool Retira(const fs::path& registro, const fs::path& declaracao, std::vector<TCopiaGuardada>& copias) {
  const auto antes = copias.size();
  std::erase_if(copias, [&](const TCopiaGuardada& c) { return MesmoArquivo(c.declaracao, declaracao); });
  if (copias.size() == antes) return true;
  // An empty record rather than none: written through the one writer, it
  // stays what the clerk made of it (a link, its mode), never removed by
  // its name.
  return GravaInteiro(registro, Texto(copias));
}

void Mostra(const std::string& texto, std::uint8_t tipo = TipoDialogo::Erro) {
  TErro::MostraMensagem(texto, tipo, 0, Botao::Ok);
}

// The data of the copy under the declaration's name, read back, and found
// sound by the engine; a file that had the name keeps another (anterior).
// What failed is said, and nothing is left changed.
bool Devolve(const TCopiaGuardada& c, const fs::path& anterior) {
  const std::string nome = CaminhoExibido(c.declaracao);
  const std::string inicio = cp("Os dados da declaração não foram colocados de volta em ") + nome + ": ";
  // The data folder is worked on only when its gate lets through.
  if (std::string bloqueio = TPortaoDados::Bloqueio(); !bloqueio.empty()) {
    Mostra(bloqueio);
    return false;
  }
  const int fd = ::open(c.copia.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Mostra(inicio + cp("o arquivo ") + CaminhoExibido(c.copia) + cp(" não pôde ser lido: ") + platform::TextoCausa(errno) + ".");
    return false;
  }
  const platform::fb::KeptFile origem = platform::fb::KeptFile::reopen(fd);
  ::close(fd);
  if (!anterior.empty() && !RenomeiaSemSubstituir(c.declaracao, anterior)) {
    Mostra(inicio + cp("o arquivo que está nesse lugar não pôde receber o nome ") +
           platform::utf8ToCp1252(anterior.filename().string()) + ": " + platform::TextoCausa(errno) + ".");
    return false;
  }
  // Back as it was: the copy made goes, the file that had the name gets
  // it again.
  const auto desfaz = [&] {
    std::error_code ec;
    fs::remove(c.declaracao, ec);
    if (!anterior.empty()) RenomeiaSemSubstituir(anterior, c.declaracao);
  };
  int erro = origem.copyTo(c.declaracao.string());
  if (erro == 0) erro = origem.compareWith(c.declaracao.string());
  if (erro != 0) {
    if (erro != EEXIST) desfaz();
    Mostra(inicio + (erro == EBADF ? cp("o arquivo ") + CaminhoExibido(c.copia) + cp(" não pôde ser lido")
                                   : platform::TextoCausa(erro)) +
           ".");
    return false;
  }
  const platform::fb::OutsideDatabaseCheck v = VerificaArquivoDeFora(c.declaracao);
  if (!v.sound()) {
    desfaz();
    Mostra(inicio + cp("a cópia ") + CaminhoExibido(c.copia) + cp(" não foi aceita pelo banco de dados. ") + v.detail);
    return false;
  }
  // Its data are at their name again: the copy and its record go.
  EsqueceCopias(c.declaracao);
  std::error_code ec;
  fs::remove(c.copia, ec);
  if (!anterior.empty())
    Mostra(cp("Os dados da declaração foram colocados de volta em ") + nome + cp(". O arquivo que estava nesse lugar "
                                                                                  "ficou com o nome ") +
               CaminhoExibido(anterior) + ".",
           TipoDialogo::Informacao);
  return true;
}

} // namespace

fs::path PastaDadosUsuario() {
  if (const char* dados = std::getenv("XDG_DATA_HOME"); dados && *dados) return fs::path(dados) / "suite";
  if (const char* casa = std::getenv("HOME"); casa && *casa) return fs::path(casa) / ".local" / "share" / "suite";
  return {};
}

namespace {

// Each folder's record once, in the order given.
void Acrescenta(std::vector<fs::path>& registros, const fs::path& pasta) {
  if (pasta.empty()) return;
  const fs::path registro = platform::resolveNoCase(pasta / kRegistro);
  if (std::find(registros.begin(), registros.end(), registro) == registros.end()) registros.push_back(registro);
}

std::vector<fs::path> RegistrosPrincipais() {
  std::vector<fs::path> registros;
  for (const fs::path& pasta : {platform::programFolder(), platform::DriveTable::instance().folderOf('C')})
    Acrescenta(registros, pasta);
  return registros;
}

// The entry written into one record: true when it took it (errno says why
// not).
bool GravaEmRegistro(const fs::path& registro, const fs::path& declaracao, const TCopiaGuardada& nova) {
  // A record that cannot be read is not written over: what else it names
  // would be lost.
  std::optional<std::vector<TCopiaGuardada>> copias = LeRegistro(registro);
  if (!copias) return false;
  std::erase_if(*copias, [&](const TCopiaGuardada& c) { return MesmoArquivo(c.declaracao, declaracao); });
  copias->push_back(nova);
  return GravaInteiro(registro, Texto(*copias));
}

} // namespace

std::vector<fs::path> RegistrosDeCopias() {
  std::vector<fs::path> registros = RegistrosPrincipais();
  Acrescenta(registros, PastaDadosUsuario());
  std::error_code ec;
  Acrescenta(registros, fs::temp_directory_path(ec));
  if (const char* motor = std::getenv("FIREBIRD_TMP"); motor && *motor) Acrescenta(registros, motor);
  return registros;
}

fs::path RegistraCopia(const fs::path& declaracao, const fs::path& copia, int& erro) {
  const TCopiaGuardada nova{declaracao, copia,
                            std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count()};
  erro = ENOENT;
  std::vector<fs::path> gravados;
  for (const fs::path& registro : RegistrosPrincipais()) {
    if (GravaEmRegistro(registro, declaracao, nova)) {
      gravados.push_back(registro);
      break;
    }
    erro = errno;
  }
  // Neither takes it: it goes beside the copy, where whoever finds the copy
  // finds it, and to the user's data folder, which the system does not
  // empty; each that takes it counts.
  if (gravados.empty()) {
    std::vector<fs::path> reserva;
    Acrescenta(reserva, copia.parent_path());
    if (const fs::path usuario = PastaDadosUsuario(); !usuario.empty()) {
      std::error_code ec;
      fs::create_directories(usuario, ec);
      Acrescenta(reserva, usuario);
    }
    for (const fs::path& registro : reserva) {
      if (GravaEmRegistro(registro, declaracao, nova)) gravados.push_back(registro);
      else erro = errno;
    }
  }
  if (gravados.empty()) return {};
  erro = 0;
  // An earlier copy named by another record no longer counts.
  for (const fs::path& registro : RegistrosDeCopias()) {
    if (std::find(gravados.begin(), gravados.end(), registro) != gravados.end()) continue;
    if (std::optional<std::vector<TCopiaGuardada>> outras = LeRegistro(registro))
      Retira(registro, declaracao, *outras);
  }
  return gravados.front();
}

void EsqueceCopias(const fs::path& declaracao) {
  for (const fs::path& registro : RegistrosDeCopias())
    if (std::optional<std::vector<TCopiaGuardada>> copias = LeRegistro(registro))
      Retira(registro, declaracao, *copias);
}

TCopiasDaPasta CopiasGuardadas(const fs::path& pasta) {
  TCopiasDaPasta r;
  const std::vector<fs::path> principais = RegistrosPrincipais();
  for (const fs::path& registro : RegistrosDeCopias()) {
    std::optional<std::vector<TCopiaGuardada>> copias = LeRegistro(registro);
    if (!copias) {
      // A temporary folder is every user's: a record there that another
      // user made is none of ours.
      const int erro = errno;
      struct stat st {};
      const bool deOutro = std::find(principais.begin(), principais.end(), registro) == principais.end() &&
                           registro.parent_path() != PastaDadosUsuario() && ::stat(registro.c_str(), &st) == 0 &&
                           st.st_uid != ::geteuid();
      if (!deOutro) r.ilegiveis.emplace_back(registro, erro);
      continue;
    }
    for (TCopiaGuardada& c : *copias) {
      std::error_code ec;
      if (!(c.declaracao.parent_path() == pasta || fs::equivalent(c.declaracao.parent_path(), pasta, ec))) continue;
      // A copy certainly gone (removed or moved by the clerk) offers
      // nothing; one that cannot be looked at is offered, and its reading
      // says why it fails.
      if (fs::symlink_status(c.copia, ec).type() == fs::file_type::not_found) continue;
      auto mesma = std::find_if(r.copias.begin(), r.copias.end(),
                                [&](const TCopiaGuardada& o) { return MesmoArquivo(o.declaracao, c.declaracao); });
      if (mesma == r.copias.end()) r.copias.push_back(std::move(c));
      else if (c.quando > mesma->quando) *mesma = std::move(c);
    }
  }
  return r;
}

bool OfereceDevolucao(const TCopiaGuardada& c) {
  const std::string nome = CaminhoExibido(c.declaracao);
  std::string texto = cp("Os dados da declaração ") + nome + cp(" estão guardados em ") + CaminhoExibido(c.copia) + ".";
  if (PastaTemporaria(c.copia.parent_path())) texto += cp(" Essa é uma pasta temporária, que o sistema pode esvaziar.");
  // A file at the declaration's name keeps another one.
  fs::path anterior;
  std::error_code ec;
  if (fs::symlink_status(c.declaracao, ec).type() != fs::file_type::not_found) {
    for (int n = 0; n < 100 && anterior.empty(); ++n)
      if (fs::symlink_status(NomeAnterior(c.declaracao, n), ec).type() == fs::file_type::not_found)
        anterior = NomeAnterior(c.declaracao, n);
    if (anterior.empty()) return false;
    texto += cp(" O arquivo que está agora em ") + nome + cp(" ficará com o nome ") +
             platform::utf8ToCp1252(anterior.filename().string()) + ".";
  }
  texto += cp("\nDeseja colocá-los de volta na pasta ") + CaminhoExibido(c.declaracao.parent_path()) +
           cp(" com o nome ") + platform::utf8ToCp1252(c.declaracao.filename().string()) + "?";
  if (TErro::MostraMensagem(texto, TipoDialogo::Confirmacao, 0, Botao::Sim | Botao::Nao) != Resposta::Sim) return false;
  return Devolve(c, anterior);
}

void OfereceCopiasGuardadas() {
  const TCopiasDaPasta lidas = CopiasGuardadas(DiretorioDados());
  for (const auto& [registro, erro] : lidas.ilegiveis)
    Mostra(cp("Não foi possível ler o arquivo ") + CaminhoExibido(registro) + ": " + platform::TextoCausa(erro) +
           cp(". Ele diz onde estão os dados de declarações que não puderam ser gravados em seu lugar; essas cópias "
              "não foram procuradas."));
  for (const TCopiaGuardada& c : lidas.copias) {
    if (platform::endRequested()) return;
    OfereceDevolucao(c);
  }
}

std::optional<TCopiaGuardada> CopiaGuardadaDe(const fs::path& declaracao) {
  for (TCopiaGuardada& c : CopiasGuardadas(declaracao.parent_path()).copias)
    if (MesmoArquivo(c.declaracao, declaracao)) return std::move(c);
  return std::nullopt;
}

} // namespace vesk
