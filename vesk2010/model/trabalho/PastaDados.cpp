/*
 * Performs the program's work on the data folder through names relative to it. An operation that
 * reads or changes a named entry checks the name, asks TPortaoDados whether the folder is open,
 * finds the entry whatever its case, and only then touches the disk. Results carry feito, the
 * system error and a CP1252 sentence for the clerk, so callers need not build messages. The second
 * half lends the folder to the restores and repairs and runs TDescompactacao, whose calls go in
 * order: Cria, Descompacta, Confere, Entrada and Remove, with the destructor removing what is
 * left.
 */
#include "vesk2010/model/trabalho/PastaDados.h"

#include "platform/files/AtomicFile.h"
#include "platform/causes/CausaSistema.h"
#include "platform/text/Cp1252.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "vesk2010/model/comum/CaminhoExibido.h"
#include "vesk2010/model/trabalho/MarcaExecucao.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"
#include "vesk2010/model/trabalho/PortaoDados.h"
#include "vesk2010/model/trabalho/RaizDados.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace vesk {

namespace fs = std::filesystem;

namespace {

// The literals in this source are UTF-8 while the messages are CP1252, so text with accents passes
// through here before it is joined to a name.
std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

// A name of the folder: plain names joined by "/", none of them "." or
// "..", no drive and no "\".
bool nomeValido(std::string_view nome) {
  // For "a/b" the loop checks "a" and then "b" and accepts. "a//b", "a/" and "/a" each give an
  // empty part and are refused, and "a/../b" stops at its second part.
  if (nome.empty() || nome.find_first_of("\\:") != std::string_view::npos) return false;
  for (std::size_t i = 0;;) {
    const std::size_t fim = nome.find('/', i);
    const std::string_view parte = nome.substr(i, fim == std::string_view::npos ? std::string_view::npos : fim - i);
    if (parte.empty() || parte == "." || parte == "..") return false;
    if (fim == std::string_view::npos) return true;
    i = fim + 1;
  }
}

fs::path local(std::string_view nome) {
  // The name must have passed nomeValido: joining an absolute path with operator/ would drop the
  // data folder, and ".." would climb out of it.
  return platform::resolveNoCase(DiretorioDados() / platform::cp1252ToUtf8(nome));
}

template <class R>
bool passa(R& r) {
  // An empty text means the gate is open; otherwise the text is itself the reason for the clerk.
  // bloqueada lets the caller tell a closed gate from a bad name, for which valido sets motivo
  // alone.
  std::string bloqueio = TPortaoDados::Bloqueio();
  if (bloqueio.empty()) return true;
  r.bloqueada = true;
  r.motivo = std::move(bloqueio);
  return false;
}

template <class R>
bool valido(R& r, std::string_view nome) {
  if (nomeValido(nome)) return true;
  r.motivo = cp("Nome de arquivo inválido: ") + std::string(nome);
  return false;
}

// The name checked, then the gate asked.
template <class R>
bool passa(R& r, std::string_view nome) {
  return valido(r, nome) && passa(r);
}

// Takes the result as it stands and hands it back, so that fields filled in earlier, such as
// naOrigem in Copia, survive the failure.
template <class R>
R falha(R r, int erro, std::string motivo) {
  r.feito = false;
  r.erro = erro;
  r.motivo = std::move(motivo);
  return r;
}

// acao is a UTF-8 literal and gets converted; nome is already CP1252 and must not be converted
// twice.
std::string naoGravado(const char* acao, std::string_view nome, int erro) {
  return cp("Não foi possível ") + cp(acao) + " " + TPastaDados::Exibido(nome) + ": " + platform::TextoCausa(erro) + ".";
}

} // namespace

std::string TPastaDados::Bloqueio() { return TPortaoDados::Bloqueio(); }

TPastaDados::TArquivo TPastaDados::Arquivo(std::string_view nome) {
  TArquivo r;
  // Success says only that the name is valid and the gate open; the file itself may not exist.
  if (!passa(r, nome)) return r;
  r.caminho = local(nome);
  r.feito = true;
  return r;
}

TPastaDados::TDisco TPastaDados::Disco() {
  TDisco r;
  if (!passa(r)) return r;
  const fs::path pasta = DiretorioDados();
  const platform::DriveTable& unidades = platform::DriveTable::instance();
  // The drive table answers only when the folder has both a letter and a drive path; otherwise the
  // file system is asked directly. Room that cannot be found out is reported as 0, with feito
  // still true.
  if (const auto letra = unidades.letterOf(pasta); letra && unidades.drivePath(pasta)) {
    r.unidade = *letra;
    r.livre = unidades.freeSpace(*letra).value_or(0);
  } else {
    std::error_code ec;
    const fs::space_info espaco = fs::space(pasta, ec);
    r.livre = ec ? 0 : espaco.available;
  }
  r.feito = true;
  return r;
}

bool TPastaDados::Existe(std::string_view nome) {
  const TArquivo a = Arquivo(nome);
  std::error_code ec;
  // The entry itself is looked at, so a link whose target is missing still exists here.
  return a && fs::exists(fs::symlink_status(a.caminho, ec));
}

TPastaDados::TLista TPastaDados::Lista(std::string_view subpasta) {
  TLista r;
  // An empty name stands for the data folder itself; nomeValido would refuse it, so only the gate
  // is asked.
  if (subpasta.empty() ? !passa(r) : !passa(r, subpasta)) return r;
  const fs::path pasta = subpasta.empty() ? DiretorioDados() : local(subpasta);
  std::error_code ec;
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) r.entradas.push_back(*it);
  if (ec) {
    // An error halfway discards what was read, so that nobody takes part of a listing for the
    // whole folder.
    r.entradas.clear();
    return falha(std::move(r), ec.value(), PastaNaoLida(pasta, ec.value()));
  }
  r.feito = true;
  return r;
}

TPastaDados::TResposta TPastaDados::CriaPasta(std::string_view nome) {
  TResposta r;
  if (nome.empty() ? !passa(r) : !passa(r, nome)) return r;
  const fs::path pasta = nome.empty() ? DiretorioDados() : local(nome);
  std::error_code ec;
  fs::create_directories(pasta, ec);
  // The second test catches a name that exists but is no folder, and ENOTDIR stands in when the
  // system gave no error of its own.
  if (ec || !fs::is_directory(pasta, ec)) {
    const int erro = ec ? ec.value() : ENOTDIR;
    return falha(r, erro, cp("Não foi possível criar a pasta ") + CaminhoExibido(pasta) + ": " + platform::TextoCausa(erro) + ".");
  }
  r.feito = true;
  return r;
}

TPastaDados::TCopia TPastaDados::Copia(std::string_view de, std::string_view para) {
  TCopia r;
  // The gate does not depend on the name, so asking it once, together with the destination, covers
  // both; the source only has its name checked.
  if (!valido(r, de) || !passa(r, para)) return r;
  const fs::path origem = local(de);
  const fs::path alvo = local(para);
  // The copy takes the source's permissions as it is made, with the
  // owner's reading and writing always: a file system that keeps no
  // permissions (a FAT stick) refuses to be given them afterwards.
  std::error_code ec;
  struct stat st {};
  if (::stat(origem.c_str(), &st) != 0) {
    ec = std::error_code(errno, std::generic_category());
    // stat failed before the copy began, so the fault is the source's by definition; later on,
    // copyFileAtomically fills the flag in through the pointer.
    r.naOrigem = true;
  } else {
    // The mask drops the set-user, set-group and sticky bits, and 0600 is added: a source of 0444
    // gives a copy of 0644, one of 04755 gives 0755.
    platform::copyFileAtomically(origem, alvo, ec, static_cast<mode_t>((st.st_mode & 0777) | 0600), &r.naOrigem);
  }
  if (ec) return falha(r, ec.value(), naoGravado("copiar o arquivo para", para, ec.value()));
  r.feito = true;
  return r;
}

TPastaDados::TResposta TPastaDados::Renomeia(std::string_view de, std::string_view para, bool substitui) {
  TResposta r;
  if (!valido(r, de) || !passa(r, para)) return r;
  const fs::path origem = local(de);
  const fs::path alvo = local(para);
  // Cleared so that an old value is not reported as the cause; a failure that sets none becomes
  // EIO.
  errno = 0;
  const bool feito = substitui ? ::rename(origem.c_str(), alvo.c_str()) == 0 : RenomeiaSemSubstituir(origem, alvo);
  if (!feito) {
    const int erro = errno ? errno : EIO;
    return falha(r, erro, naoGravado("renomear o arquivo", de, erro));
  }
  // The rename has already taken effect, so a refused flush does not turn the answer into a
  // failure.
  SincronizaPasta(alvo.parent_path());
  r.feito = true;
  return r;
}

TPastaDados::TResposta TPastaDados::Coloca(const fs::path& de, std::string_view para) {
  TResposta r;
  if (!passa(r, para)) return r;
  const fs::path alvo = local(para);
  // The file it replaces is never split from its other names, and a link
  // stays one (the file it leads to is not this folder's to move); what
  // takes its place takes who may read and write it.
  struct stat st {};
  if (::lstat(alvo.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    const std::string pasta = CaminhoExibido(DiretorioDados());
    // The separator follows how the folder is reached: a backslash when it has a drive path, a
    // slash otherwise.
    const bool comUnidade = platform::DriveTable::instance().drivePath(DiretorioDados()).has_value();
    return falha(r, ELOOP,
                 cp("Não foi possível substituir o arquivo ") + pasta + (comUnidade ? "\\" : "/") + std::string(para) +
                     cp(": ele é uma ligação para outro arquivo, e substituí-lo desfaria essa ligação."));
  }
  // A rename would change this name alone and leave the file's other names on the old content.
  if (::lstat(alvo.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1)
    return falha(r, platform::kTargetLinked, naoGravado("substituir o arquivo", para, platform::kTargetLinked));
  errno = 0;
  // Done before the move, so that the new file never stands under the final name with other
  // permissions.
  if (!platform::takeModeAndOwnerOf(alvo, de)) {
    const int erro = errno ? errno : EIO;
    return falha(r, erro, naoGravado("substituir o arquivo", para, erro));
  }
  errno = 0;
  if (!MoveArquivo(de, alvo)) {
    const int erro = errno ? errno : EIO;
    return falha(r, erro, naoGravado("substituir o arquivo", para, erro));
  }
  // MoveArquivo does not call Operou itself, unlike MoveSemSubstituir, so the change is announced
  // here.
  Operou();
  SincronizaPasta(alvo.parent_path());
  r.feito = true;
  return r;
}

TPastaDados::TResposta TPastaDados::Remove(std::string_view nome) {
  TResposta r;
  if (!passa(r, nome)) return r;
  const fs::path alvo = local(nome);
  // A file already gone counts as removed, so calling this twice does no harm. unlink does not
  // remove folders, so one under this name is reported as a failure.
  if (::unlink(alvo.c_str()) != 0 && errno != ENOENT) {
    const int erro = errno;
    return falha(r, erro, naoGravado("apagar o arquivo", nome, erro));
  }
  r.feito = true;
  return r;
}

TPastaDados::TResposta TPastaDados::EscreveTexto(std::string_view nome, std::string_view texto) {
  TResposta r;
  if (!passa(r, nome)) return r;
  const fs::path alvo = local(nome);
  std::error_code ec;
  fs::create_directories(alvo.parent_path(), ec);
  // A failure to make the folder is dropped on purpose: the write then fails for want of it and
  // reports the cause that counts.
  ec.clear();
  if (!platform::writeFileAtomically(alvo, texto, ec)) {
    const int erro = ec ? ec.value() : EIO;
    return falha(r, erro, naoGravado("gravar o arquivo", nome, erro));
  }
  r.feito = true;
  return r;
}

std::string TPastaDados::Exibido(std::string_view nome) {
  // Neither the name nor the gate is checked here, because failure messages are built with this.
  return CaminhoExibido(nome.empty() ? DiretorioDados() : local(nome));
}

std::string TPastaDados::PastaNaoLida(const fs::path& pasta, int erro) {
  return cp("Não foi possível ler a pasta ") + CaminhoExibido(pasta) + ": " + platform::TextoCausaLeitura(erro, true) +
         ".";
}

// --- the restores' work ---------------------------------------------------------

fs::path TPastaDados::Temporaria() { return DiretorioTemporario(); }

bool TPastaDados::RemoveTemporariaVazia() {
  // rmdir removes nothing but an empty folder, so leftovers of a restore keep it in place and the
  // answer is false.
  if (::rmdir(DiretorioTemporario().c_str()) != 0) return false;
  SincronizaPasta(DiretorioDados());
  return true;
}

bool TPastaDados::MesmoDisco(const fs::path& pasta) { return MesmoSistemaDeArquivos(pasta, DiretorioDados()); }

bool TPastaDados::Sincroniza() { return SincronizaPasta(DiretorioDados()); }

TLeituraDiario TPastaDados::LeDiario(const fs::path& trabalho, const std::optional<std::string>& ficha) {
  // Reading a journal does not ask the gate; Troca, which starts a change, does.
  return TTroca::LeDiario(DiretorioDados(), trabalho, ficha);
}

std::unique_ptr<TTroca> TPastaDados::Troca(const fs::path& trabalho, const std::string& ficha, std::string& motivo) {
  TResposta r;
  if (!passa(r)) {
    // A closed gate gives a null pointer, with the reason in motivo.
    motivo = std::move(r.motivo);
    return nullptr;
  }
  return std::make_unique<TTroca>(DiretorioDados(), trabalho, ficha);
}

// --- the repairs' work ------------------------------------------------------------

namespace {

// The data folder as itself: a work folder is made only in a plain folder.
fs::path pastaSimples() {
  // When the data folder is reached through a link, canonical gives the real folder behind it. If
  // that fails, the path goes back unchanged and the caller meets the error when it uses it.
  const fs::path pasta = DiretorioDados();
  if (PastaSimples(pasta)) return pasta;
  std::error_code ec;
  const fs::path real = fs::canonical(pasta, ec);
  return ec ? pasta : real;
}

} // namespace

TPastaDados::TResposta TPastaDados::CriaPastaTrabalho(TPastaTrabalho& pasta, std::string_view base,
                                                      std::string_view nomeMarca, std::string_view textoMarca) {
  TResposta r;
  if (!passa(r, base)) return r;
  if (!pasta.Cria(pastaSimples(), platform::cp1252ToUtf8(base), nomeMarca, textoMarca)) {
    // Read at once, since building the message touches the disk again and may change errno.
    const int erro = errno;
    return falha(r, erro, naoGravado("criar a pasta", base, erro));
  }
  r.feito = true;
  return r;
}

std::vector<TPastaTrabalho::TEncontrada> TPastaDados::PastasTrabalho(std::string_view base,
                                                                     std::string_view nomeMarca) {
  TResposta r;
  // A closed gate looks the same as finding nothing: an empty list, with no reason given.
  if (!passa(r, base)) return {};
  return TPastaTrabalho::Encontra(pastaSimples(), platform::cp1252ToUtf8(base), nomeMarca);
}

void TPastaDados::LimpaPastasInacabadas(std::string_view base, std::string_view nomeMarca,
                                        const std::function<bool(TPastaTrabalho&)>& remove) {
  TResposta r;
  // The refusal is dropped with r: while the gate is closed, the clearing is simply not done.
  if (passa(r, base))
    TPastaTrabalho::LimpaInacabadas(pastaSimples(), platform::cp1252ToUtf8(base), nomeMarca, remove);
}

// --- what an archive holds ----------------------------------------------------------

namespace {

// Beside the data folder, in the program folder: on the data folder's disk
// and drive, as the packing library needs, and outside every name the data
// folder holds.
constexpr std::string_view kPastaDescompactacao = ".descompactacao";
// Also the name by which Descompacta and Confere tell this run's mark from what came out of the
// archive.
constexpr std::string_view kMarcaDescompactacao = "descompactacao.marca";

// The files of a delivery file in a folder, whatever their case.
std::vector<fs::path> ArquivosDeEntrega(const fs::path& pasta) {
  // Names are compared in CP1252 without case but returned as the disk spells them, so a
  // "declar.txt" comes back in lower case and can be removed under that very name.
  std::vector<fs::path> r;
  std::error_code ec;
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::string nome = platform::utf8ToCp1252(it->path().filename().string());
    if (platform::cp1252EqualsNoCase(nome, "DECLAR.TXT") || platform::cp1252EqualsNoCase(nome, "RECIBO.INI"))
      r.push_back(it->path().filename());
  }
  return r;
}

} // namespace

TPastaDados::TDescompactacao::TDescompactacao() = default;

TPastaDados::TDescompactacao::~TDescompactacao() { Remove(); }

bool TPastaDados::TDescompactacao::Cria(std::string& motivo) {
  // The object can be used again: an earlier unpacking's folder goes before a new one is made.
  Remove();
  const fs::path pai = DiretorioDados().parent_path();
  // What killed runs left: folders half made or half removed, and those
  // whose run ended before it removed them. Of what is in them, only the
  // files an unpacking makes there go; anything else keeps its folder.
  const auto soDaDescompactacao = [](TPastaTrabalho& p) { return p.Remove(ArquivosDeEntrega(p.Pasta())); };
  TPastaTrabalho::LimpaInacabadas(pai, kPastaDescompactacao, kMarcaDescompactacao, soDaDescompactacao);
  for (const TPastaTrabalho::TEncontrada& e : TPastaTrabalho::Encontra(pai, kPastaDescompactacao, kMarcaDescompactacao)) {
    // Only a folder whose mark nobody holds is touched; one held by a running process, or marked
    // by another machine, stays.
    if (e.fase != TPastaTrabalho::Fase::Propria || e.marca.estado != TMarcaExecucao::Estado::Livre) continue;
    TPastaTrabalho sobra;
    // Another run may have taken the mark since it was examined; Assume then fails and the folder
    // is left to that run.
    if (sobra.Assume(e.pasta, kPastaDescompactacao, kMarcaDescompactacao)) soDaDescompactacao(sobra);
  }
  auto pasta = std::make_unique<TPastaTrabalho>();
  if (!pasta->Cria(pai, kPastaDescompactacao, kMarcaDescompactacao,
                   cp("Pasta de trabalho da leitura de um arquivo compactado; apagada ao fim da leitura.\r\n"))) {
    const int erro = errno;
    motivo = cp("Não foi possível criar a pasta de trabalho em ") + CaminhoExibido(pai) + ": " +
             platform::TextoCausa(erro) + ".";
    return false;
  }
  // The library is given its destination as a drive path, so a folder outside every drive is no
  // use and is removed again at once.
  const auto destino = platform::DriveTable::instance().drivePath(pasta->Pasta());
  if (!destino) {
    pasta->Remove();
    motivo = cp("A pasta ") + CaminhoExibido(pai) + cp(" não está em uma unidade de disco.");
    return false;
  }
  // The members are set only after every step has worked. After a failed Cria there is no folder,
  // so Descompacta does not call the library, Confere answers false and Entrada gives an empty
  // path.
  destino_ = platform::utf8ToCp1252(*destino);
  pasta_ = std::move(pasta);
  return true;
}

std::int32_t TPastaDados::TDescompactacao::Descompacta(
    const std::function<std::int32_t(const char* destino)>& biblioteca) {
  if (!pasta_) return 0;
  const std::int32_t r = biblioteca(destino_.c_str());
  // The folder is new and this run's: what is in it now is what the
  // library made there.
  std::error_code ec;
  // The list is made whatever the library answered, so that files left by a failed unpacking are
  // removed too. The walk gives a folder before its content, "sub" then "sub/a"; reversed, "sub/a"
  // comes first and "sub" is empty when its turn comes.
  for (fs::recursive_directory_iterator it(pasta_->Pasta(), fs::directory_options::none, ec), fim; !ec && it != fim;
       it.increment(ec)) {
    const fs::path relativo = fs::relative(it->path(), pasta_->Pasta(), ec);
    if (relativo != fs::path(kMarcaDescompactacao)) registro_.push_back(relativo);
  }
  // Folders after what they hold.
  std::reverse(registro_.begin(), registro_.end());
  return r;
}

bool TPastaDados::TDescompactacao::Confere(std::initializer_list<std::string_view> esperados, std::string_view arquivo,
                                           std::string& motivo) const {
  if (!pasta_) return false;
  std::error_code ec;
  for (fs::directory_iterator it(pasta_->Pasta(), ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::string nome = platform::utf8ToCp1252(it->path().filename().string());
    // The mark lies in the same folder as the unpacked files and would otherwise be taken for a
    // foreign one.
    if (nome == kMarcaDescompactacao) continue;
    std::error_code e;
    const bool esperado = std::any_of(esperados.begin(), esperados.end(), [&](std::string_view n) {
      return platform::cp1252EqualsNoCase(nome, n);
    });
    // A folder or a link is refused even under an expected name. Only extra entries are looked
    // for: an expected file that is missing passes here and shows as an empty path from Entrada.
    if (!esperado || !fs::is_regular_file(fs::symlink_status(it->path(), e))) {
      motivo = cp("O arquivo ") + std::string(arquivo) + cp(" contém o arquivo \"") + nome +
               cp("\", que não faz parte de uma declaração gravada para entrega. Nada dele foi usado.");
      return false;
    }
  }
  // An error ends the loop early with part of the folder unseen, so it must not count as a pass.
  if (ec) {
    motivo = PastaNaoLida(pasta_->Pasta(), ec.value());
    return false;
  }
  return true;
}

fs::path TPastaDados::TDescompactacao::Entrada(std::string_view nome) const {
  if (!pasta_) return {};
  const fs::path p = platform::resolveNoCase(pasta_->Pasta() / platform::cp1252ToUtf8(nome));
  std::error_code ec;
  // The link itself is examined and not its target, so a link, a folder and a missing name all
  // give an empty path.
  return fs::is_regular_file(fs::symlink_status(p, ec)) ? p : fs::path();
}

bool TPastaDados::TDescompactacao::Remove() {
  destino_.clear();
  if (!pasta_) return true;
  // Only the recorded entries are handed over for removal. The object is emptied even when this
  // fails, so a second call finds no folder and answers true.
  const bool ok = pasta_->Remove(registro_);
  pasta_.reset();
  registro_.clear();
  return ok;
}

} // namespace vesk
