#include "gdlumo/backup/TrocaTabelas.h"

#include "gdlumo/backup/TextosRestauracao.h"
#include "platform/files/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace gdlumo {

namespace fs = std::filesystem;
namespace textos = textos_restauracao;
using Estado = TDiarioRestauracao::Estado;
using Fase = TDiarioRestauracao::Fase;

namespace {

// The table engine's own files beside a table, which belong to it alone (a
// journal of a write that did not end is applied to the file beside it).
constexpr const char* kCompanheiros[] = {"-journal", "-wal", "-shm"};

bool existe(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

bool pastaSimples(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool sincroniza(const fs::path& pasta) {
  std::error_code ec;
  if (platform::syncFolder(pasta, ec)) return true;
  errno = ec.value();
  return false;
}

// Removes a file; one already gone is no failure.
bool apaga(const fs::path& p) { return ::unlink(p.c_str()) == 0 || errno == ENOENT; }

std::string aleatorio() {
  unsigned char b[6];
  if (::getrandom(b, sizeof b, 0) != static_cast<ssize_t>(sizeof b)) return {};
  static const char hex[] = "0123456789abcdef";
  std::string t;
  for (unsigned char c : b) {
    t += hex[c >> 4];
    t += hex[c & 15];
  }
  return t;
}

std::int64_t agora() {
  struct timespec t {};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

bool RenomeiaSemSubstituir(const fs::path& de, const fs::path& para) {
  if (::renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, para.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot do it in one step: a new link never replaces
  // anything; where there are no links, looked at first.
  struct stat st {};
  if (::lstat(de.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    if (::link(de.c_str(), para.c_str()) == 0) {
      if (::unlink(de.c_str()) == 0) return true;
      // Never one file under both names.
      const int erro = errno;
      ::unlink(para.c_str());
      errno = erro;
      return false;
    }
    if (errno == EEXIST) return false;
  }
  if (::lstat(para.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(de.c_str(), para.c_str()) == 0;
}

namespace {

// The table engine's super-journal of a write to several files, named after
// the first: "<name>-mj" and nine hexadecimal digits.
bool superDiario(const std::string& nome, const std::string& de) {
  if (nome.size() != de.size() + 12 || nome.compare(0, de.size(), de) != 0 || nome.compare(de.size(), 3, "-mj") != 0)
    return false;
  return std::all_of(nome.begin() + static_cast<std::ptrdiff_t>(de.size()) + 3, nome.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// Every file the journal says the run made in its folders is gone; the
// folders go when nothing else is in them. False when a file named could
// not be removed (errno).
bool limpaExecucao(const fs::path& execucao, const TDiarioRestauracao& d) {
  bool ok = true;
  int erro = 0;
  const auto tira = [&](const fs::path& p) {
    if (!apaga(p)) {
      ok = false;
      erro = errno;
    }
  };
  const fs::path copia = execucao / TDiarioRestauracao::kCopia;
  const fs::path anteriores = execucao / TDiarioRestauracao::kAnteriores;
  for (const std::string& a : d.arquivos) {
    if (existe(copia / a)) tira(copia / a);
    for (const char* c : kCompanheiros)
      if (existe(copia / (a + c))) tira(copia / (a + c));
  }
  if (DIR* pasta = ::opendir(copia.c_str())) {
    std::vector<std::string> nomes;
    while (const dirent* e = ::readdir(pasta)) nomes.emplace_back(e->d_name);
    ::closedir(pasta);
    for (const std::string& n : nomes)
      if (std::any_of(d.arquivos.begin(), d.arquivos.end(), [&](const std::string& a) { return superDiario(n, a); }))
        tira(copia / n);
  }
  if (existe(execucao / TDiarioRestauracao::kNovo)) tira(execucao / TDiarioRestauracao::kNovo);
  // The files set aside are the replaced tables once the swap is complete;
  // taken back, they are in their places again.
  if (d.estado == Estado::Concluida)
    for (const auto& m : d.movimentos)
      if (m.tipo == 'S' && existe(anteriores / m.nome)) tira(anteriores / m.nome);
  for (const fs::path& p : {copia, anteriores, execucao})
    if (existe(p) && ::rmdir(p.c_str()) != 0 && errno != ENOENT && errno != ENOTEMPTY && errno != EEXIST) {
      ok = false;
      erro = errno;
    }
  sincroniza(execucao.parent_path());
  errno = erro;
  return ok;
}

// The work folder goes when nothing is in it (a folder never holds anything
// the clerk could lose once it is empty).
void removeTrabalho(const fs::path& trabalho) {
  if (::rmdir(trabalho.c_str()) == 0) sincroniza(trabalho.parent_path());
}

// The journal, once every file it names is gone; then the work folder, when
// nothing else is in it (a run folder holding what the journal does not
// name stays, and so does the work folder).
void removeDiario(const fs::path& trabalho, const TDiarioRestauracao& d, bool comPasta = true) {
  if (!apaga(TDiarioRestauracao::Arquivo(trabalho, d.estado))) return;
  sincroniza(trabalho);
  if (comPasta) removeTrabalho(trabalho);
}

// The lock of a run at work on the work folder: -1 and errno EWOULDBLOCK
// when another run holds it. A file system without locks holds nothing.
int travaPasta(const fs::path& pasta) {
  const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    errno = EWOULDBLOCK;
    return -1;
  }
  return fd;
}

std::string quando(std::int64_t instante) {
  const std::time_t s = static_cast<std::time_t>(instante / 1000000000);
  std::tm local {};
  ::localtime_r(&s, &local);
  char texto[32];
  std::strftime(texto, sizeof texto, "%Y-%m-%d %H.%M", &local);
  return texto;
}

} // namespace

TTrocaTabelas::TTrocaTabelas(fs::path dados) : dados_(std::move(dados)), trabalho_(PastaTrabalho(dados_)) {}

TTrocaTabelas::~TTrocaTabelas() {
  Limpa();
  Solta();
}

fs::path TTrocaTabelas::PastaTrabalho(const fs::path& dados) { return dados / "Work"; }

fs::path TTrocaTabelas::Execucao() const { return trabalho_ / diario_.execucao; }

fs::path TTrocaTabelas::PastaCopia() const { return Execucao() / TDiarioRestauracao::kCopia; }

void TTrocaTabelas::Solta() {
  if (trava_ >= 0) ::close(trava_);
  trava_ = -1;
}

bool TTrocaTabelas::Move(const fs::path& de, const fs::path& para) {
  if (move_) return move_(de, para);
  return RenomeiaSemSubstituir(de, para);
}

bool TTrocaTabelas::EscreveDiario() { return diario_.Substitui(trabalho_); }

bool TTrocaTabelas::Renomeia(Estado estado) {
  // A rename needs no room on the disk: a full one does not keep the
  // journal from saying where the swap stands.
  if (::rename(TDiarioRestauracao::Arquivo(trabalho_, diario_.estado).c_str(),
               TDiarioRestauracao::Arquivo(trabalho_, estado).c_str()) != 0 ||
      !sincroniza(trabalho_))
    return false;
  diario_.estado = estado;
  return true;
}

bool TTrocaTabelas::Trava() {
  trava_ = travaPasta(trabalho_);
  return trava_ >= 0;
}

bool TTrocaTabelas::Inicia(const std::vector<std::string>& arquivos) {
  erro_ = 0;
  const auto falha = [&] {
    erro_ = errno ? errno : EIO;
    return false;
  };
  // A work folder that is a link, or on another disk, would take the
  // tables elsewhere.
  if (::mkdir(trabalho_.c_str(), 0755) == 0) sincroniza(dados_);
  else if (errno != EEXIST) return falha();
  struct stat pasta {}, dados {};
  if (::lstat(trabalho_.c_str(), &pasta) != 0 || ::stat(dados_.c_str(), &dados) != 0) return falha();
  if (!S_ISDIR(pasta.st_mode) || pasta.st_dev != dados.st_dev) {
    errno = ENOTDIR;
    return falha();
  }
  if (!Trava()) return falha();
  // What an earlier run left, once its tables wait on nothing, goes first;
  // a swap it left in the middle is the start's to take back.
  const TLeituraDiario anterior = TDiarioRestauracao::Le(trabalho_);
  if (anterior.resultado == TLeituraDiario::Resultado::Inacabado) {
    if (!apaga(anterior.onde)) {
      Solta();
      return falha();
    }
  } else if (anterior.resultado != TLeituraDiario::Resultado::Ausente) {
    if (!anterior.diario ||
        (anterior.diario->estado == Estado::EmCurso && anterior.diario->fase == Fase::Troca)) {
      Solta();
      errno = EBUSY;
      return falha();
    }
    if (!limpaExecucao(trabalho_ / anterior.diario->execucao, *anterior.diario)) {
      Solta();
      return falha();
    }
    removeDiario(trabalho_, *anterior.diario, false);
  }

  diario_.fase = Fase::Preparo;
  diario_.estado = Estado::EmCurso;
  diario_.instante = agora();
  diario_.arquivos = arquivos;
  diario_.movimentos.clear();
  for (int tentativa = 0; tentativa < 100; ++tentativa) {
    const std::string sufixo = aleatorio();
    if (sufixo.empty()) break;
    diario_.execucao = "restauracao-" + sufixo;
    if (!existe(Execucao())) break;
  }
  // The journal names the folder before it is made.
  if (diario_.execucao.empty() || !diario_.Cria(trabalho_)) {
    Solta();
    return falha();
  }
  iniciada_ = true;
  if (::mkdir(Execucao().c_str(), 0700) != 0 || ::mkdir(PastaCopia().c_str(), 0700) != 0 ||
      ::mkdir((Execucao() / TDiarioRestauracao::kAnteriores).c_str(), 0700) != 0 || !sincroniza(Execucao()) ||
      !sincroniza(trabalho_)) {
    const int erro = errno;
    Limpa();
    errno = erro;
    return falha();
  }
  return true;
}

bool TTrocaTabelas::Registra(const std::string& nome) {
  if (!iniciada_ || diario_.fase != Fase::Preparo || !TDiarioRestauracao::NomeValido(nome)) {
    errno = EINVAL;
    return false;
  }
  if (std::find(diario_.arquivos.begin(), diario_.arquivos.end(), nome) != diario_.arquivos.end()) return true;
  diario_.arquivos.push_back(nome);
  if (EscreveDiario()) return true;
  diario_.arquivos.pop_back();
  return false;
}

TTrocaTabelas::Resultado TTrocaTabelas::Troca(const std::vector<std::string>& arquivos) {
  erro_ = 0;
  if (!iniciada_) {
    erro_ = EINVAL;
    return Resultado::Desfeita;
  }
  // The plan: each table of the data folder, and its engine files, set
  // aside; then the copy put in.
  std::vector<TDiarioRestauracao::TMovimento> plano;
  for (const std::string& a : arquivos) {
    if (!TDiarioRestauracao::NomeValido(a) || std::find(diario_.arquivos.begin(), diario_.arquivos.end(), a) ==
                                                  diario_.arquivos.end()) {
      erro_ = EINVAL;
      return Resultado::Desfeita;
    }
    for (const std::string& nome : {a, a + kCompanheiros[0], a + kCompanheiros[1], a + kCompanheiros[2]}) {
      if (!existe(dados_ / nome)) continue;
      // A link, or a file of other names, set aside and let go would leave
      // the link gone, the names split: nothing moves.
      struct stat st {};
      if (::lstat((dados_ / nome).c_str(), &st) == 0 &&
          (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1))) {
        erro_ = platform::kTargetLinked;
        naoMovido_ = dados_ / nome;
        return Resultado::Desfeita;
      }
      plano.push_back({'S', nome, {}});
    }
    // Put in over a table of the data folder, the copy takes its mode, and
    // its owner and group where this process may give them: who may read
    // and write the clerk's tables stays as it was.
    if (!platform::takeModeAndOwnerOf(dados_ / a, PastaCopia() / a)) {
      erro_ = errno;
      return Resultado::Desfeita;
    }
    // On the disk before the journal names it.
    const int fd = ::open((PastaCopia() / a).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool noDisco = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL);
    if (fd >= 0) ::close(fd);
    const auto id = noDisco ? IdentidadeDoArquivo(PastaCopia() / a) : std::nullopt;
    if (!id) {
      erro_ = errno ? errno : EIO;
      return Resultado::Desfeita;
    }
    plano.push_back({'C', a, *id});
  }
  diario_.fase = Fase::Troca;
  diario_.movimentos = plano;
  // The copies and the folders on the disk, then the journal, before the
  // first move.
  if (!sincroniza(PastaCopia()) || !EscreveDiario()) {
    // The journal on the disk may say either; nothing moved, and a swap
    // that moved nothing takes back to nothing.
    erro_ = errno ? errno : EIO;
    diario_.fase = Fase::Preparo;
    diario_.movimentos.clear();
    return Resultado::Desfeita;
  }
  const fs::path anteriores = Execucao() / TDiarioRestauracao::kAnteriores;
  for (const auto& m : plano) {
    const bool ok = m.tipo == 'S' ? Move(dados_ / m.nome, anteriores / m.nome) : Move(PastaCopia() / m.nome, dados_ / m.nome);
    if (ok) continue;
    erro_ = errno ? errno : EIO;
    const int erro = erro_;
    if (!Desfaz()) return Resultado::Impedida;
    erro_ = erro;
    return Resultado::Desfeita;
  }
  if (!sincroniza(dados_) || !sincroniza(anteriores) || !Renomeia(Estado::Concluida)) {
    erro_ = errno ? errno : EIO;
    const int erro = erro_;
    if (!Desfaz()) return Resultado::Impedida;
    erro_ = erro;
    return Resultado::Desfeita;
  }
  return Resultado::Feita;
}

bool TTrocaTabelas::Guarda(const fs::path& arquivo, const std::string& nome, fs::path& onde) {
  const fs::path pasta = dados_ / textos::NomePastaGuardados(quando(diario_.instante));
  if (::mkdir(pasta.c_str(), 0755) != 0 && (errno != EEXIST || !pastaSimples(pasta))) {
    onde = pasta;
    return false;
  }
  for (int n = 1; n < 1000; ++n) {
    const std::string guardado = nome + (n == 1 ? "" : " (" + std::to_string(n) + ")");
    if (RenomeiaSemSubstituir(arquivo, pasta / guardado)) {
      sincroniza(pasta);
      pastaGuardados_ = pasta;
      const bool colocado = std::any_of(diario_.movimentos.begin(), diario_.movimentos.end(),
                                        [&](const auto& m) { return m.tipo == 'C' && m.nome == nome; });
      guardados_.push_back({guardado, colocado});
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

bool TTrocaTabelas::Desfaz() {
  naoMovido_.clear();
  const auto para = [&](const fs::path& caminho) {
    naoMovido_ = caminho;
    erro_ = errno ? errno : EIO;
    return false;
  };
  const fs::path anteriores = Execucao() / TDiarioRestauracao::kAnteriores;
  // Each name the swap touched, the last first.
  std::vector<std::string> nomes;
  for (auto it = diario_.movimentos.rbegin(); it != diario_.movimentos.rend(); ++it)
    if (std::find(nomes.begin(), nomes.end(), it->nome) == nomes.end()) nomes.push_back(it->nome);
  for (const std::string& nome : nomes) {
    const TDiarioRestauracao::TMovimento* c = nullptr;
    bool separado = false;
    for (const auto& m : diario_.movimentos) {
      if (m.nome != nome) continue;
      if (m.tipo == 'C') c = &m;
      else separado = true;
    }
    const fs::path lugar = dados_ / nome;
    const fs::path original = anteriores / nome;
    const bool temOriginal = separado && existe(original);
    // The file before the swap is in its place: it never left, or is back.
    if (separado && !temOriginal) continue;
    if (existe(lugar)) {
      if (c && ComoRegistrado(lugar, c->id)) {
        if (!apaga(lugar)) return para(lugar);
      } else {
        fs::path onde;
        if (!Guarda(lugar, nome, onde)) return para(onde);
      }
    }
    if (temOriginal && !RenomeiaSemSubstituir(original, lugar)) return para(original);
  }
  if (!sincroniza(dados_)) return para(dados_);
  // Where even this rename fails, the tables are as they were all the same;
  // the next start finds nothing to take back.
  Renomeia(Estado::Desfeita);
  return true;
}

void TTrocaTabelas::Limpa(bool mantemConclusao) {
  if (!iniciada_) return;
  // A swap left in the middle is the next start's to take back.
  if (diario_.estado == Estado::EmCurso && diario_.fase == Fase::Troca) {
    Solta();
    return;
  }
  iniciada_ = false;
  if (limpaExecucao(Execucao(), diario_) && !(mantemConclusao && diario_.estado == Estado::Concluida))
    removeDiario(trabalho_, diario_);
  Solta();
}

std::string TTrocaTabelas::Bloqueio(const fs::path& dados) {
  using R = TLeituraDiario::Resultado;
  const fs::path trabalho = PastaTrabalho(dados);
  struct stat st {};
  if (::lstat(trabalho.c_str(), &st) != 0) return errno == ENOENT ? std::string() : textos::NaoLida(trabalho, errno, true);
  // No restore of this program works in anything but a folder.
  if (!S_ISDIR(st.st_mode)) return {};
  const TLeituraDiario l = TDiarioRestauracao::Le(trabalho);
  switch (l.resultado) {
    case R::Ausente:
    case R::Inacabado: return {};
    case R::SemAcesso: return textos::NaoLida(l.onde, l.erro, l.onde == trabalho);
    case R::Danificado: return textos::DiarioDanificado(trabalho);
    case R::OutraVersao: return textos::DiarioOutraVersao(trabalho);
    case R::Lido: break;
  }
  // Left whole: the tables wait on nothing.
  if (l.diario->estado != Estado::EmCurso || l.diario->fase != Fase::Troca) return {};
  const int fd = travaPasta(trabalho);
  if (fd < 0 && errno == EWOULDBLOCK) return textos::EmAndamento();
  if (fd >= 0) ::close(fd);
  return textos::NaoDesfeita();
}

TTrocaTabelas::TRetomada TTrocaTabelas::Retoma(const fs::path& dados) {
  using R = TLeituraDiario::Resultado;
  using S = TRetomada::Situacao;
  TRetomada r;
  const fs::path trabalho = PastaTrabalho(dados);
  struct stat st {};
  if (::lstat(trabalho.c_str(), &st) != 0) {
    if (errno == ENOENT) return r;
    return {S::Bloqueada, textos::NaoLida(trabalho, errno, true)};
  }
  if (!S_ISDIR(st.st_mode)) return r;
  // A run at work holds the folder: what is in it is that run's.
  TTrocaTabelas troca(dados);
  if (!troca.Trava() && errno == EWOULDBLOCK) return {S::Bloqueada, textos::EmAndamento()};
  TLeituraDiario l = TDiarioRestauracao::Le(trabalho);
  switch (l.resultado) {
    case R::Ausente:
      // An empty work folder is what a run ended before its journal left.
      removeTrabalho(trabalho);
      return r;
    case R::Inacabado:
      // Ended while its first journal was written: nothing was done. The
      // journal goes once the clerk was told.
      return {S::Desfeita, textos::InterrompidaDesfeita({}, {})};
    case R::SemAcesso: return {S::Bloqueada, textos::NaoLida(l.onde, l.erro, l.onde == trabalho)};
    case R::Danificado: return {S::Bloqueada, textos::DiarioDanificado(trabalho)};
    case R::OutraVersao: return {S::Bloqueada, textos::DiarioOutraVersao(trabalho)};
    case R::Lido: break;
  }
  troca.diario_ = std::move(*l.diario);
  if (troca.diario_.estado == Estado::EmCurso && troca.diario_.fase == Fase::Troca && !troca.Desfaz())
    return {S::Bloqueada, textos::InterrompidaImpedida(troca.naoMovido_, troca.erro_)};
  const bool concluida = troca.diario_.estado == Estado::Concluida;
  // The files the run made go now; the journal once the clerk was told.
  limpaExecucao(troca.Execucao(), troca.diario_);
  if (concluida) return {S::Concluida, textos::InterrompidaConcluida()};
  return {S::Desfeita, textos::InterrompidaDesfeita(troca.pastaGuardados_, troca.guardados_)};
}

void TTrocaTabelas::Confirma(const fs::path& dados) {
  const fs::path trabalho = PastaTrabalho(dados);
  const TLeituraDiario l = TDiarioRestauracao::Le(trabalho);
  if (l.resultado == TLeituraDiario::Resultado::Inacabado) {
    if (apaga(l.onde)) {
      sincroniza(trabalho);
      removeTrabalho(trabalho);
    }
    return;
  }
  if (!l.diario || (l.diario->estado == Estado::EmCurso && l.diario->fase == Fase::Troca)) return;
  if (limpaExecucao(trabalho / l.diario->execucao, *l.diario)) removeDiario(trabalho, *l.diario);
}

} // namespace gdlumo
