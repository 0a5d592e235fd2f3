#include "vesk2010/model/trabalho/Troca.h"

#include "platform/files/AtomicFile.h"
#include "platform/text/Cp1252.h"
#include "platform/files/Paths.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbFileLock.h"
#include "vesk2010/model/trabalho/JuizoRestauracoes.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"
#include "vesk2010/model/trabalho/RegistroTrabalho.h"
#include "vesk2010/model/trabalho/TextosRestauracao.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

namespace vesk {

namespace fs = std::filesystem;

namespace {

// In the work folder: the journal under the name of its state.
constexpr const char* kDiario = "restauracao.diario";
constexpr const char* kDiarioConcluido = "restauracao.concluida";
constexpr const char* kDiarioDesfeito = "restauracao.desfeita";

constexpr std::int64_t kVersaoDiario = 4;
constexpr std::string_view kCabecalho = "restauracao 4";
// Journals written before the checksum: the same lines, read as they were.
constexpr std::string_view kCabecalhoSemSoma = "restauracao 3";
// Journals of the earlier version: states as lines after its end (its
// take-back renames it all the same).
constexpr std::string_view kCabecalhoAnterior = "restauracao 2";
// The last line; in this version followed by the SHA-256 of every byte
// before it.
constexpr std::string_view kFim = "fim";

// The tokens of the swaps this process could not take back. Never freed:
// nothing of it is left for the end of the process.
std::set<std::string>& impedidas() {
  static auto* fichas = new std::set<std::string>;
  return *fichas;
}

std::function<void(TTroca::Passo)>& aposPasso() {
  static std::function<void(TTroca::Passo)> f;
  return f;
}

void passo(TTroca::Passo p) {
  if (aposPasso()) aposPasso()(p);
}

std::int64_t agora() {
  struct timespec t {};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool existe(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

bool arquivoSimples(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool numero(const std::string& t, std::int64_t& n) {
  if (t.empty()) return false;
  char* fim = nullptr;
  errno = 0;
  n = std::strtoll(t.c_str(), &fim, 10);
  return *fim == '\0' && errno == 0;
}

std::vector<std::string> separa(const std::string& linha) {
  std::vector<std::string> campos;
  for (std::size_t i = 0;;) {
    const std::size_t t = linha.find('\t', i);
    campos.push_back(linha.substr(i, t == std::string::npos ? std::string::npos : t - i));
    if (t == std::string::npos) return campos;
    i = t + 1;
  }
}

bool nomeValido(const fs::path& p) {
  const std::string s = p.string();
  return !s.empty() && s != "." && s != ".." && s.find_first_of("/\t\r\n") == std::string::npos;
}

std::string nomeCp(const fs::path& p) { return platform::utf8ToCp1252(p.filename().string()); }

// The file's identity; with its checksum when comSoma.
std::optional<TTroca::TIdentidade> identidade(const fs::path& p, bool comSoma = true) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  TTroca::TIdentidade id;
  id.inode = st.st_ino;
  id.tamanho = static_cast<std::uintmax_t>(st.st_size);
  id.modificacao = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  if (comSoma) {
    const std::optional<TConteudo> c = ConteudoDoArquivo(p);
    if (!c || c->tamanho != id.tamanho) return std::nullopt;
    id.soma = c->soma;
  }
  return id;
}

// The file is the one recorded, as it was: its content and its times. The
// inode is not asked where the content is known (a file system may number
// its files anew at each mount); journals of the earlier version knew no
// content, and only the inode tells there.
bool comoRegistrado(const fs::path& p, const TTroca::TIdentidade& registrado) {
  const std::optional<TTroca::TIdentidade> la = identidade(p, false);
  if (!la || la->tamanho != registrado.tamanho || la->modificacao != registrado.modificacao) return false;
  if (registrado.soma.empty()) return la->inode == registrado.inode;
  const std::optional<TConteudo> c = ConteudoDoArquivo(p);
  return c && c->tamanho == registrado.tamanho && c->soma == registrado.soma;
}

std::string textoIdentidade(const TTroca::TIdentidade& id) {
  return std::to_string(id.inode) + "\t" + std::to_string(id.tamanho) + "\t" + std::to_string(id.modificacao) +
         "\t" + (id.soma.empty() ? "-" : id.soma);
}

bool leIdentidade(const std::vector<std::string>& campos, std::size_t i, TTroca::TIdentidade& id) {
  std::int64_t ino = 0, tam = 0, mod = 0;
  if (i + 4 > campos.size() || !numero(campos[i], ino) || !numero(campos[i + 1], tam) ||
      !numero(campos[i + 2], mod) || ino < 0 || tam < 0)
    return false;
  id.inode = static_cast<std::uint64_t>(ino);
  id.tamanho = static_cast<std::uintmax_t>(tam);
  id.modificacao = mod;
  id.soma = campos[i + 3] == "-" ? std::string() : campos[i + 3];
  return id.soma.empty() || id.soma.size() == 64;
}

// "nome" or "nome (2)", "nome (3)"...: the name a file was kept under.
std::string nomeBase(const std::string& guardado) {
  if (guardado.size() < 4 || guardado.back() != ')') return guardado;
  const auto abre = guardado.rfind(" (");
  if (abre == std::string::npos) return guardado;
  const std::string n = guardado.substr(abre + 2, guardado.size() - abre - 3);
  if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) return guardado;
  return guardado.substr(0, abre);
}

} // namespace

// One move of the plan. S: a file of the data folder set aside; C: an
// unpacked file put in (id: its identity, which its rename keeps); K: a
// file of the data folder written in place (copia: its copy's content;
// id: its identity after the write, once known).
struct TTroca::Movimento {
  char tipo = 'S';
  fs::path origem;  // C: its name in the unpacked folder
  fs::path nome;    // in the data folder
  TIdentidade id;
  bool temId = false;
  TConteudo copia;
};

// This swap's holds on its files, by file (whatever name reaches it): the
// whole-file lock a database engine takes, on a descriptor of its own, and
// this suite's own hold, which keeps the other runs of the suite off.
struct TTroca::Travas {
  struct Trava {
    int fd = -1;
    platform::fb::detail::FileLock suite;
  };
  std::map<std::pair<dev_t, ino_t>, Trava> porArquivo;

  enum class Resultado { Presa, EmUso, SemAcesso };
  Resultado Prende(const fs::path& arquivo) {
    const int fd = ::open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Resultado::SemAcesso;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return Resultado::SemAcesso;
    }
    const auto chave = std::make_pair(st.st_dev, st.st_ino);
    if (const auto it = porArquivo.find(chave); it != porArquivo.end() && it->second.fd >= 0) {
      ::close(fd);
      return Resultado::Presa;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int erro = errno;
      ::close(fd);
      // A file system without these locks keeps the suite's own alone.
      if (erro != EWOULDBLOCK) return Resultado::SemAcesso;
      return Resultado::EmUso;
    }
    Trava& t = porArquivo[chave];
    t.fd = fd;
    if (!t.suite.held()) {
      try {
        t.suite = platform::fb::detail::FileLock::takeWithoutEngine(arquivo.string());
      } catch (const platform::fb::FileInUse&) {
        ::close(fd);
        porArquivo.erase(chave);
        return Resultado::EmUso;
      } catch (const platform::fb::Error&) {
        // This process may not write it: it is moved by its folder alone.
      }
    }
    return Resultado::Presa;
  }
  // The whole-file lock alone let go (an engine of this process takes its
  // own); the suite's hold stays.
  void SoltaArquivo(const fs::path& arquivo, bool inteira) {
    struct stat st {};
    if (::stat(arquivo.c_str(), &st) != 0) return;
    const auto it = porArquivo.find({st.st_dev, st.st_ino});
    if (it == porArquivo.end()) return;
    if (it->second.fd >= 0) ::close(it->second.fd);
    it->second.fd = -1;
    if (inteira) porArquivo.erase(it);
  }
  void Solta() {
    for (auto& [chave, t] : porArquivo)
      if (t.fd >= 0) ::close(t.fd);
    porArquivo.clear();
  }
  ~Travas() { Solta(); }
};

void TTroca::DefineAposPasso(std::function<void(Passo)> f) { aposPasso() = std::move(f); }

TTroca::TTroca(fs::path dados, fs::path trabalho, std::string ficha)
    : dados_(std::move(dados)), trabalho_(std::move(trabalho)), ficha_(std::move(ficha)), instante_(agora()),
      travas_(std::make_unique<Travas>()) {}

TTroca::~TTroca() = default;
TTroca::TTroca(TTroca&&) noexcept = default;
TTroca& TTroca::operator=(TTroca&&) noexcept = default;

void TTroca::Separa(const fs::path& nome) { movimentos_.push_back({'S', nome, nome, {}, false, {}}); }

void TTroca::Coloca(const fs::path& origem, const fs::path& nome) {
  movimentos_.push_back({'C', origem, nome, {}, false, {}});
}

void TTroca::Copia(const fs::path& nome) { movimentos_.push_back({'K', nome, nome, {}, false, {}}); }

bool TTroca::NomesValidos() const { return NomeInvalido().empty(); }

std::string TTroca::NomeInvalido() const {
  for (const Movimento& m : movimentos_)
    for (const fs::path* p : {&m.nome, &m.origem})
      if (!nomeValido(*p)) {
        std::string nome = platform::utf8ToCp1252(p->string());
        for (char& c : nome)
          if (static_cast<unsigned char>(c) < 0x20 || c == '/') c = '?';
        return nome.empty() ? std::string("?") : nome;
      }
  return {};
}

fs::path TTroca::Ligado() const {
  for (const Movimento& m : movimentos_) {
    struct stat st {};
    if (m.tipo == 'S' && ::lstat((dados_ / m.nome).c_str(), &st) == 0 &&
        (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1)))
      return dados_ / m.nome;
  }
  return {};
}

fs::path TTroca::Guardado(const Movimento& m) const {
  return trabalho_ / (m.tipo == 'K' ? kCopias : kGuardados) / m.nome;
}

std::vector<std::string> TTroca::Trava() {
  std::vector<std::string> emUso;
  for (const Movimento& m : movimentos_) {
    const fs::path arquivo = m.tipo == 'C' ? trabalho_ / kDescompactada / m.origem : dados_ / m.nome;
    if (!existe(arquivo)) continue;
    if (travas_->Prende(arquivo) == Travas::Resultado::EmUso) emUso.push_back(nomeCp(m.nome));
  }
  return emUso;
}

bool TTroca::Grava() {
  erroGrava_ = 0;
  errno = 0;
  const bool ok = GravaTudo();
  if (!ok && erroGrava_ == 0) erroGrava_ = errno ? errno : EIO;
  return ok;
}

bool TTroca::GravaTudo() {
  if (TemDiario(trabalho_) || !NomesValidos()) {
    errno = EINVAL;
    return false;
  }
  for (const char* pasta : {kGuardados, kCopias}) {
    if (::mkdir((trabalho_ / pasta).c_str(), 0755) != 0 && (errno != EEXIST || !PastaSimples(trabalho_ / pasta)))
      return false;
    Operou();
  }
  TRegistroTrabalho registro = TRegistroTrabalho::Le(trabalho_, ficha_);
  for (Movimento& m : movimentos_) {
    if (m.tipo == 'C') {
      // Put in over a file of the data folder, it takes that file's mode,
      // and its owner and group where this process may give them: who may
      // read and write the clerk's file stays as it was. Mode and owner are
      // no part of the identity the journal keeps.
      const fs::path novo = trabalho_ / kDescompactada / m.origem;
      if (!platform::takeModeAndOwnerOf(dados_ / m.nome, novo)) return false;
      const std::optional<TIdentidade> id = identidade(novo);
      if (!id) return false;
      m.id = *id;
      m.temId = true;
    } else if (m.tipo == 'K') {
      // Under another name until it is whole and on the disk; both names
      // recorded as the restore's before either appears, and made only
      // where none is.
      const fs::path copia = trabalho_ / kCopias / m.nome;
      const fs::path parcial = trabalho_ / kCopias / (m.nome.string() + ".parcial");
      if (!registro.Anuncia(fs::path(kCopias) / parcial.filename()) ||
          !registro.Anuncia(fs::path(kCopias) / copia.filename())) {
        erroGrava_ = errno ? errno : EIO;
        return false;
      }
      if (!CopiaNoDisco(dados_ / m.nome, parcial, m.copia)) {
        erroGrava_ = errno ? errno : EIO;
        return false;
      }
      if (!RenomeiaSemSubstituir(parcial, copia)) {
        erroGrava_ = errno;
        ::unlink(parcial.c_str());
        return false;
      }
      Operou();
    } else if (!arquivoSimples(dados_ / m.nome)) {
      errno = ENOENT;
      return false;
    }
  }
  if (!SincronizaPasta(trabalho_ / kCopias) || !SincronizaPasta(trabalho_ / kGuardados) ||
      !SincronizaPasta(trabalho_) || !EscreveDiario())
    return false;
  passo(Passo::Diario);
  return true;
}

void TTroca::Descarta() {
  // Only what this run made: its journal (its token in it) and the copies
  // its record names; the folders go when that left them empty.
  for (const char* nome : {kDiario, kDiarioConcluido, kDiarioDesfeito})
    if (TemFicha(trabalho_ / nome, ficha_)) ::unlink((trabalho_ / nome).c_str());
  const TRegistroTrabalho registro = TRegistroTrabalho::Le(trabalho_, ficha_);
  for (const Movimento& m : movimentos_) {
    if (m.tipo != 'K') continue;
    for (const fs::path& nome : {m.nome, fs::path(m.nome.string() + ".parcial")}) {
      const fs::path relativo = fs::path(kCopias) / nome;
      if (registro.Nomeia(relativo)) ::unlink((trabalho_ / relativo).c_str());
    }
  }
  for (const char* pasta : {kCopias, kGuardados}) ::rmdir((trabalho_ / pasta).c_str());
  SincronizaPasta(trabalho_);
  travas_->Solta();
}

bool TTroca::Executa(TFalhaMovimento& falha, const std::function<void()>& aoColocar) {
  for (const Movimento& m : movimentos_) {
    if (m.tipo == 'S') {
      if (!MoveSemSubstituir(dados_ / m.nome, trabalho_ / kGuardados / m.nome)) {
        falha = {TFalhaMovimento::Tipo::Retirar, nomeCp(m.nome), errno};
        return false;
      }
    } else if (m.tipo == 'C') {
      // Never over a file that appeared there since the check.
      if (!MoveSemSubstituir(trabalho_ / kDescompactada / m.origem, dados_ / m.nome)) {
        falha = {TFalhaMovimento::Tipo::Colocar, nomeCp(m.nome), errno};
        return false;
      }
      if (aoColocar) aoColocar();
    } else {
      continue;
    }
    passo(Passo::Movimento);
  }
  return true;
}

void TTroca::SoltaParaEscrita(const fs::path& nome, bool inteira) { travas_->SoltaArquivo(dados_ / nome, inteira); }

bool TTroca::RetomaAposEscrita(const fs::path& nome) {
  // Held again at once: the engine's own lock held it until now. Should a
  // tool have attached in between, the take-back finds it.
  travas_->Prende(dados_ / nome);
  for (Movimento& m : movimentos_) {
    if (m.tipo != 'K' || m.nome != nome) continue;
    const std::optional<TIdentidade> id = identidade(dados_ / nome);
    if (!id) return false;
    m.id = *id;
    m.temId = true;
  }
  if (!EscreveDiario()) return false;
  passo(Passo::Escrita);
  return true;
}

bool TTroca::Conclui() {
  if (!SincronizaPasta(dados_) || !SincronizaPasta(trabalho_ / kGuardados) || !SincronizaPasta(trabalho_) ||
      !Renomeia(Estado::Concluida))
    return false;
  passo(Passo::Concluida);
  return true;
}

bool TTroca::Renomeia(Estado estado) {
  const char* novo = estado == Estado::Concluida ? kDiarioConcluido : kDiarioDesfeito;
  // A rename needs no room on the device: a full one does not keep the
  // journal from saying where the swap stands.
  if (::rename((trabalho_ / kDiario).c_str(), (trabalho_ / novo).c_str()) != 0) return false;
  Operou();
  if (!SincronizaPasta(trabalho_)) return false;
  estado_ = estado;
  return true;
}

bool TTroca::EscreveDiario() const {
  std::string t = std::string(kCabecalho) + "\t" + ficha_ + "\t" + std::to_string(instante_) + "\n";
  for (const Movimento& m : movimentos_) {
    if (m.tipo == 'S') t += "S\t" + m.nome.string() + "\n";
    else if (m.tipo == 'C') t += "C\t" + m.origem.string() + "\t" + m.nome.string() + "\t" + textoIdentidade(m.id) + "\n";
    else
      t += "K\t" + m.nome.string() + "\t" + std::to_string(m.copia.tamanho) + "\t" + m.copia.soma + "\t" +
           (m.temId ? textoIdentidade(m.id) : std::string("-")) + "\n";
  }
  t += std::string(kFim) + "\t" + SomaDoTexto(t) + "\n";
  return GravaInteiro(trabalho_ / kDiario, t);
}

fs::path TTroca::PastaGuardados() const { return PastaGuardados(dados_, instante_); }

fs::path TTroca::PastaGuardados(const fs::path& dados, std::int64_t instante) {
  const std::time_t s = static_cast<std::time_t>(instante / 1000000000);
  std::tm local {};
  ::localtime_r(&s, &local);
  char quando[32];
  std::strftime(quando, sizeof quando, "%Y-%m-%d %H.%M", &local);
  return dados / textos_restauracao::NomePastaGuardados(quando);
}

TTroca::Motivo TTroca::MotivoDoNome(const std::string& nome) const {
  // What the journal knows of the name: never a file's number, which a
  // file system may give anew at each mount.
  const Movimento* c = nullptr;
  const Movimento* k = nullptr;
  for (const Movimento& m : movimentos_) {
    if (m.nome.string() != nome) continue;
    if (m.tipo == 'C') c = &m;
    if (m.tipo == 'K') k = &m;
  }
  if (k) return k->temId ? Motivo::AlteradoAposGravado : Motivo::AlteradoAposCopiado;
  if (c) return Motivo::AlteradoAposColocado;
  const bool separado =
      std::any_of(movimentos_.begin(), movimentos_.end(), [&](const Movimento& m) { return m.nome.string() == nome; });
  return separado ? Motivo::Alheio : Motivo::ForaDoRegistro;
}

std::vector<TTroca::TGuardado> TTroca::Guardados() const {
  std::vector<TGuardado> guardados;
  const fs::path pasta = PastaGuardados();
  std::error_code ec;
  std::vector<fs::path> arquivos;
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) arquivos.push_back(it->path());
  std::sort(arquivos.begin(), arquivos.end());
  for (const fs::path& p : arquivos) {
    if (p.filename() == TRegistroTrabalho::kPastaEstranhos && PastaSimples(p)) continue;
    const std::string base = nomeBase(p.filename().string());
    guardados.push_back({nomeCp(p), MotivoDoNome(base)});
  }
  for (std::string& nome : EstranhosGuardados(pasta)) guardados.push_back({std::move(nome), Motivo::ForaDoRegistro});
  return guardados;
}

TTroca::TDesfazimento TTroca::Desfaz() {
  TDesfazimento r = DesfazTudo();
  if (r.completo) impedidas().erase(ficha_);
  else impedidas().insert(ficha_);
  return r;
}

bool TTroca::DesfazimentoImpedido(const std::string& ficha) { return impedidas().count(ficha) != 0; }

bool TTroca::Guarda(const fs::path& arquivo, const std::string& nome, fs::path& onde) const {
  const fs::path pasta = PastaGuardados();
  if (::mkdir(pasta.c_str(), 0755) == 0) {
    Operou();
  } else if (errno != EEXIST || !PastaSimples(pasta)) {
    onde = pasta;
    return false;
  }
  for (int n = 1; n < 1000; ++n) {
    const fs::path destino = pasta / (nome + (n == 1 ? "" : " (" + std::to_string(n) + ")"));
    if (MoveSemSubstituir(arquivo, destino)) {
      SincronizaPasta(pasta);
      return true;
    }
    if (errno != EEXIST) {
      onde = arquivo;
      return false;
    }
  }
  onde = arquivo;
  errno = EEXIST;
  return false;
}

bool TTroca::RecolheRestos(fs::path& onde, int& erro, int& movidos) const {
  const TPropriosTrabalho proprios(trabalho_, ficha_, this, std::string(kMarcaRestauracao));
  return proprios.Recolhe(PastaGuardados(), onde, erro, &movidos);
}

bool TTroca::Contabiliza(const fs::path& relativo) const {
  std::vector<std::string> partes;
  for (const fs::path& p : relativo) partes.push_back(p.string());
  if (partes.size() != 2) return false;
  const std::string& nome = partes[1];
  for (const Movimento& m : movimentos_) {
    if (partes[0] == kDescompactada) {
      if (m.tipo == 'C' && m.origem.string() == nome && m.temId && comoRegistrado(trabalho_ / relativo, m.id))
        return true;
    } else if (estado_ == Estado::Concluida && m.nome.string() == nome &&
               ((partes[0] == kGuardados && m.tipo == 'S') || (partes[0] == kCopias && m.tipo == 'K'))) {
      return true;
    }
  }
  return false;
}

int TTroca::Confere(fs::path& onde) const {
  // Whether a name is there (never through a link); a look that fails is
  // no answer.
  int erro = 0;
  const auto ha = [&](const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) == 0) return true;
    if (errno != ENOENT && erro == 0) {
      erro = errno;
      onde = p;
    }
    return false;
  };
  const auto nomeado = [&](char tipo, const std::string& nome) {
    return std::any_of(movimentos_.begin(), movimentos_.end(),
                       [&](const Movimento& m) { return m.tipo == tipo && m.nome.string() == nome; });
  };
  // Each file of the folders of the files set aside and copied is named by
  // its line.
  for (const auto& [sub, tipo] : {std::pair{kGuardados, 'S'}, std::pair{kCopias, 'K'}}) {
    const fs::path pasta = trabalho_ / sub;
    DIR* d = ::opendir(pasta.c_str());
    if (!d) {
      if (errno == ENOENT) continue;
      onde = pasta;
      return errno;
    }
    bool concorda = true;
    errno = 0;
    while (const dirent* e = ::readdir(d)) {
      const std::string nome = e->d_name;
      if (nome != "." && nome != ".." && !nomeado(tipo, nome)) concorda = false;
      errno = 0;
    }
    const int erroLista = errno;
    ::closedir(d);
    if (erroLista != 0) {
      onde = pasta;
      return erroLista;
    }
    if (!concorda) return -1;
  }
  // What is in the data folder matters only while the swap is unfinished:
  // once it says it ended, the clerk may have changed anything.
  if (estado_ != Estado::EmCurso) return 0;
  for (const Movimento& m : movimentos_) {
    const std::string nome = m.nome.string();
    if (nomeado('K', nome)) continue;
    const fs::path lugar = dados_ / m.nome;
    if (m.tipo == 'S' && !ha(trabalho_ / kGuardados / m.nome)) {
      // Not set aside yet, or back: it is in its place, and not the file
      // the swap puts there (that one comes only once it was set aside,
      // and goes before it comes back).
      if (!ha(lugar)) return erro ? erro : -1;
      const auto c = std::find_if(movimentos_.begin(), movimentos_.end(), [&](const Movimento& x) {
        return x.tipo == 'C' && x.nome == m.nome && x.temId;
      });
      if (c != movimentos_.end() && comoRegistrado(lugar, c->id)) return -1;
    }
    // A file of the archive not put in yet, where no file was set aside:
    // its place was empty when the journal was written.
    if (m.tipo == 'C' && !nomeado('S', nome) && ha(trabalho_ / kDescompactada / m.origem) && ha(lugar)) return -1;
    if (erro) return erro;
  }
  return 0;
}

void TTroca::Recolhe(TDesfazimento& d) const {
  d.completo = RecolheRestos(d.naoMovido, d.erro, d.recolhidos);
  if (!d.completo) return;
  d.naoMovido.clear();
  d.guardados = Guardados();
  d.pastaGuardados = d.guardados.empty() ? fs::path() : PastaGuardados();
}

TTroca::TDesfazimento TTroca::DesfazTudo() {
  TDesfazimento r;
  // What each name of the data folder the swap touched needs, newest first.
  struct Acao {
    fs::path nome;
    const Movimento* c = nullptr;
    const Movimento* k = nullptr;
    bool separado = false;  // an S for it
    fs::path original;      // where the file before the swap waits, when it is out of its place
    enum class Atual { Fica, Remove, Guarda } atual = Atual::Fica;
    bool devolve = false;
    bool descartaCopia = false;
  };
  std::vector<Acao> acoes;
  for (auto it = movimentos_.rbegin(); it != movimentos_.rend(); ++it) {
    auto a = std::find_if(acoes.begin(), acoes.end(), [&](const Acao& x) { return x.nome == it->nome; });
    if (a == acoes.end()) {
      acoes.push_back({});
      a = acoes.end() - 1;
      a->nome = it->nome;
    }
    if (it->tipo == 'C') a->c = &*it;
    if (it->tipo == 'K') a->k = &*it;
    if (it->tipo == 'S') a->separado = true;
  }
  for (Acao& a : acoes) {
    const fs::path lugar = dados_ / a.nome;
    if (a.separado && existe(trabalho_ / kGuardados / a.nome)) a.original = trabalho_ / kGuardados / a.nome;
    if (a.k && existe(trabalho_ / kCopias / a.nome)) a.original = trabalho_ / kCopias / a.nome;
    const bool semOriginal = !a.separado && !a.k;
    // The file before the swap is in its place (never moved, or already
    // back): whatever the swap did with that name is undone.
    if (a.original.empty() && !semOriginal) continue;
    if (existe(lugar)) {
      if (a.k && !a.original.empty()) {
        const std::optional<TConteudo> la = ConteudoDoArquivo(lugar);
        if (la && *la == a.k->copia) {
          // Never written: it stays the same file, and the copy goes.
          a.descartaCopia = true;
          continue;
        }
      }
      if (a.c && comoRegistrado(lugar, a.c->id)) {
        a.atual = Acao::Atual::Remove;
      } else if (a.k && a.k->temId && comoRegistrado(lugar, a.k->id)) {
        a.atual = Acao::Atual::Remove;
      } else {
        a.atual = Acao::Atual::Guarda;
      }
    }
    a.devolve = !a.original.empty();
  }

  // Held first, all of them: a file another process holds keeps everything
  // where it is, as that process would go on in a file no longer in its
  // place.
  for (const Acao& a : acoes) {
    if (a.atual != Acao::Atual::Fica && travas_->Prende(dados_ / a.nome) == Travas::Resultado::EmUso)
      r.emUso.push_back(nomeCp(a.nome));
    if (a.devolve && travas_->Prende(a.original) == Travas::Resultado::EmUso) r.emUso.push_back(nomeCp(a.nome));
  }
  if (!r.emUso.empty()) {
    std::sort(r.emUso.begin(), r.emUso.end());
    r.emUso.erase(std::unique(r.emUso.begin(), r.emUso.end()), r.emUso.end());
    return r;
  }

  const fs::path pastaGuardados = PastaGuardados();
  const auto para = [&](const fs::path& caminho, int erro) {
    r.naoMovido = caminho;
    r.erro = erro;
    return r;
  };
  for (const Acao& a : acoes) {
    const fs::path lugar = dados_ / a.nome;
    if (a.descartaCopia) {
      if (::unlink(a.original.c_str()) != 0 && errno != ENOENT) return para(a.original, errno);
      Operou();
      continue;
    }
    if (a.atual == Acao::Atual::Remove) {
      if (::unlink(lugar.c_str()) != 0 && errno != ENOENT) return para(lugar, errno);
      Operou();
    } else if (a.atual == Acao::Atual::Guarda) {
      fs::path onde;
      if (!Guarda(lugar, a.nome.string(), onde)) return para(onde, errno);
    }
    if (a.devolve && !MoveSemSubstituir(a.original, lugar)) return para(a.original, errno);
  }
  // Every file the journal names is back: what is left is none of them.
  if (fs::path onde; !RecolheRestos(onde, r.erro, r.recolhidos)) {
    r.naoMovido = onde;
    return r;
  }
  if (!SincronizaPasta(dados_)) return para(dados_, errno);
  r.completo = true;
  if (existe(pastaGuardados)) {
    r.pastaGuardados = pastaGuardados;
    r.guardados = Guardados();
  }
  // Said in the journal's name, which needs no room on the device; where
  // even that fails, the data folder is as it was all the same, and the
  // next look finds nothing left to take back.
  r.marcada = Renomeia(Estado::Desfeita);
  travas_->Solta();
  if (r.marcada) passo(Passo::Desfeita);
  return r;
}

void TTroca::Solta() { travas_->Solta(); }

bool TTroca::TemDiario(const fs::path& trabalho) {
  for (const char* nome : {kDiario, kDiarioConcluido, kDiarioDesfeito})
    if (existe(trabalho / nome)) return true;
  return false;
}

TLeituraDiario TTroca::LeDiario(const fs::path& dados, const fs::path& trabalho,
                                  const std::optional<std::string>& ficha) {
  using R = TLeituraDiario::Resultado;
  TLeituraDiario r;
  Estado estado = Estado::EmCurso;
  fs::path arquivo;
  for (const auto& [nome, e] : {std::pair{kDiario, Estado::EmCurso}, std::pair{kDiarioConcluido, Estado::Concluida},
                                std::pair{kDiarioDesfeito, Estado::Desfeita}}) {
    struct stat st {};
    if (::lstat((trabalho / nome).c_str(), &st) != 0) {
      // Only a name that is not there tells nothing is there.
      if (errno == ENOENT) continue;
      r.resultado = R::SemAcesso;
      r.erro = errno;
      r.onde = trabalho;
      return r;
    }
    arquivo = trabalho / nome;
    estado = e;
    if (!S_ISREG(st.st_mode)) {
      r.resultado = R::Danificado;
      r.onde = arquivo;
      return r;
    }
    break;
  }
  if (arquivo.empty()) return r;
  r.onde = arquivo;
  std::string conteudo;
  {
    const int fd = ::open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      r.resultado = R::SemAcesso;
      r.erro = errno;
      return r;
    }
    char bloco[8192];
    for (;;) {
      const ssize_t n = ::read(fd, bloco, sizeof bloco);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        r.resultado = R::SemAcesso;
        r.erro = errno;
        ::close(fd);
        return r;
      }
      if (n == 0) break;
      conteudo.append(bloco, static_cast<std::size_t>(n));
    }
    ::close(fd);
  }
  // "restauracao N" first: a number past this version's is a later
  // version's journal, whatever follows.
  const std::vector<std::string> cabecalho = separa(conteudo.substr(0, conteudo.find('\n')));
  constexpr std::string_view kNome = "restauracao ";
  std::int64_t versao = 0;
  if (cabecalho[0].starts_with(kNome) && numero(cabecalho[0].substr(kNome.size()), versao) && versao > kVersaoDiario) {
    r.resultado = R::OutraVersao;
    return r;
  }
  r.resultado = R::Danificado;
  // This version's journal proves itself: its last line gives the checksum
  // of everything before it. Read from there on without it.
  if (cabecalho[0] == kCabecalho) {
    if (conteudo.size() < 2 || conteudo.back() != '\n') return r;
    const std::size_t ultima = conteudo.rfind('\n', conteudo.size() - 2) + 1;
    const std::string fim = std::string(kFim) + "\t";
    if (ultima == 0 || conteudo.compare(ultima, fim.size(), fim) != 0 ||
        conteudo.substr(ultima + fim.size(), conteudo.size() - 1 - ultima - fim.size()) !=
            SomaDoTexto(std::string_view(conteudo).substr(0, ultima)))
      return r;
    conteudo.replace(ultima, std::string::npos, std::string(kFim) + "\n");
  }
  std::vector<std::string> linhas;
  for (std::size_t i = 0; i < conteudo.size();) {
    const std::size_t fim = conteudo.find('\n', i);
    if (fim == std::string::npos) return r;
    linhas.push_back(conteudo.substr(i, fim - i));
    i = fim + 1;
  }
  std::int64_t instante = 0;
  if (linhas.size() < 2 || cabecalho.size() != 3 ||
      (cabecalho[0] != kCabecalho && cabecalho[0] != kCabecalhoSemSoma && cabecalho[0] != kCabecalhoAnterior) ||
      (ficha && cabecalho[1] != *ficha) || !numero(cabecalho[2], instante))
    return r;
  TTroca troca(dados, trabalho, cabecalho[1]);
  troca.instante_ = instante;
  const bool atual = cabecalho[0] != kCabecalhoAnterior;
  std::size_t n = 1;
  for (; n < linhas.size() && linhas[n] != kFim; ++n) {
    const std::string& l = linhas[n];
    if (l.size() < 3 || l[1] != '\t' || (l[0] != 'S' && l[0] != 'C' && l[0] != 'K')) return r;
    const std::vector<std::string> c = separa(l.substr(2));
    Movimento m;
    m.tipo = l[0];
    if (atual) {
      if (m.tipo == 'S') {
        if (c.size() != 1) return r;
        m.origem = m.nome = c[0];
      } else if (m.tipo == 'C') {
        if (c.size() != 6 || !leIdentidade(c, 2, m.id)) return r;
        m.origem = c[0];
        m.nome = c[1];
        m.temId = true;
      } else {
        std::int64_t tamanho = 0;
        if (c.size() != 4 && c.size() != 7) return r;
        if (!numero(c[1], tamanho) || tamanho < 0 || c[2].size() != 64) return r;
        m.origem = m.nome = c[0];
        m.copia = {static_cast<std::uintmax_t>(tamanho), c[2]};
        if (c.size() == 7) {
          if (!leIdentidade(c, 3, m.id)) return r;
          m.temId = true;
        } else if (c[3] != "-") {
          return r;
        }
      }
    } else {
      // trabalho, dados, dev, ino, size, mtime, copy size, copy checksum: the
      // file's identity without its device, and never the catalogue's after
      // its write (that version did not record it).
      std::int64_t d = 0, i = 0, t = 0, mt = 0, tc = 0;
      if (c.size() != 8 || !numero(c[2], d) || !numero(c[3], i) || !numero(c[4], t) || !numero(c[5], mt) ||
          !numero(c[6], tc))
        return r;
      m.origem = c[0];
      m.nome = c[1];
      if (m.tipo == 'C') {
        m.id = {static_cast<std::uint64_t>(i), static_cast<std::uintmax_t>(t), mt, {}};
        m.temId = true;
      }
      if (m.tipo == 'K') {
        if (c[7].size() != 64) return r;
        m.copia = {static_cast<std::uintmax_t>(tc), c[7]};
      }
    }
    if (!nomeValido(m.origem) || !nomeValido(m.nome)) return r;
    troca.movimentos_.push_back(std::move(m));
  }
  if (n == linhas.size()) return r;
  troca.estado_ = estado;
  if (!atual && n + 1 < linhas.size()) {
    if (linhas[n + 1] == "concluida") troca.estado_ = Estado::Concluida;
    if (linhas[n + 1] == "desfeita") troca.estado_ = Estado::Desfeita;
  }
  if (cabecalho[0] != kCabecalho) {
    fs::path onde;
    const int confere = troca.Confere(onde);
    if (confere < 0) return r;
    if (confere > 0) {
      r.resultado = R::SemAcesso;
      r.onde = onde;
      r.erro = confere;
      return r;
    }
  }
  r.resultado = R::Lido;
  r.troca = std::move(troca);
  return r;
}

std::optional<TTroca> TTroca::Le(const fs::path& dados, const fs::path& trabalho,
                                 const std::optional<std::string>& ficha) {
  return std::move(LeDiario(dados, trabalho, ficha).troca);
}

} // namespace vesk
