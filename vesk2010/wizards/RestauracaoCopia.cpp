#include "vesk2010/wizards/RestauracaoCopia.h"

#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Paths.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbNormalClose.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/wizards/CopiaSeguranca.h"

#include <QDateTime>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>

namespace vesk {

namespace fs = std::filesystem;
using platform::fb::Database;
using platform::fb::Query;
using platform::fb::Transaction;
using platform::fb::Value;

namespace {

std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

std::string texto(const Value& v) {
  if (v.isNull()) return {};
  std::string t = v.asString();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string maiusculo(const fs::path& p) { return platform::cp1252UpperText(platform::utf8ToCp1252(p.filename().string())); }

// The work folder of a restore: "Restauracao" in TEMP (with "-1", "-2"...
// when that name is taken), holding the file that marks it as the
// restore's. The mark says too whether the restore made TEMP. In sight:
// what a restore cannot put back waits there for the clerk. Earlier
// versions hid it (".restauracao"); theirs are cleared all the same.
constexpr std::string_view kPastaTrabalho = "Restauracao";
constexpr std::string_view kPastaTrabalhoOculta = ".restauracao";
constexpr const char* kMarca = "restauracao.marca";
constexpr std::string_view kTempCriada = "TEMP criada pela restauração";
// In the work folder (TTroca): files of the data folder set aside, copies
// of those the restore writes in place, and the journal of the swap.
constexpr const char* kGuardados = "anteriores";
constexpr const char* kGuardadosOcultos = ".anteriores";
constexpr const char* kCopias = "copias";
constexpr const char* kDiario = "restauracao.diario";
// The archive is unpacked into a folder of its own, which holds nothing of
// the restore's: whatever names its entries have, they never meet the
// journal, the mark or the files set aside.
constexpr const char* kDescompactada = "copia";
// The mark's line with the token of its run, which the run's journal carries.
constexpr std::string_view kFicha = "ficha ";
constexpr std::string_view kCabecalho = "restauracao 2";
constexpr std::string_view kFimDiario = "fim";
constexpr std::string_view kConcluida = "concluida";
constexpr std::string_view kDesfeita = "desfeita";

std::function<void(TRestauracaoCopia::TPasso)>& aposPasso() {
  static std::function<void(TRestauracaoCopia::TPasso)> f;
  return f;
}

void passo(TRestauracaoCopia::TPasso p) {
  if (aposPasso()) aposPasso()(p);
}

std::optional<std::uintmax_t>& espacoLivre() {
  static std::optional<std::uintmax_t> livre;
  return livre;
}

// All of it, or false (errno says why); the device's room as the tests set
// it counts down.
bool escreve(int fd, const char* dados, std::size_t tamanho) {
  while (tamanho > 0) {
    std::size_t parte = tamanho;
    if (espacoLivre()) {
      if (*espacoLivre() == 0) {
        errno = ENOSPC;
        return false;
      }
      parte = static_cast<std::size_t>(std::min<std::uintmax_t>(parte, *espacoLivre()));
    }
    const ssize_t n = ::write(fd, dados, parte);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (espacoLivre()) *espacoLivre() -= static_cast<std::uintmax_t>(n);
    dados += n;
    tamanho -= static_cast<std::size_t>(n);
  }
  return true;
}

// Why writing failed, as the clerk reads it after the failure's text.
std::string causa(int erro) {
  if (erro == ENOSPC || erro == EDQUOT) return cp(": não há espaço suficiente no disco");
  if (erro == EACCES || erro == EPERM || erro == EROFS) return cp(": não é permitido gravar na pasta");
  return {};
}

// Why a file could not be moved in or out of the data folder.
std::string causaMovimento(int erro) {
  if (erro == EPERM)
    return cp(": o arquivo está protegido contra alteração (imutável) ou a pasta de dados não permite a gravação");
  if (erro == EACCES || erro == EROFS) return cp(": a pasta de dados não permite a gravação");
  if (erro == EEXIST) return cp(": outro arquivo com esse nome apareceu na pasta de dados");
  return causa(erro);
}

// Never over a file that is there.
bool renomeiaSemSubstituir(const fs::path& de, const fs::path& para) {
  if (::renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, para.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot do it in one step: asked first.
  struct stat st {};
  if (::lstat(para.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(de.c_str(), para.c_str()) == 0;
}

// A move into or out of the data folder (tests make it fail through the
// move they give).
bool moveSemSubstituir(const fs::path& de, const fs::path& para) {
  if (MoveArquivoDefinido()) {
    struct stat st {};
    if (::lstat(para.c_str(), &st) == 0) {
      errno = EEXIST;
      return false;
    }
    if (MoveArquivo(de, para)) return true;
    errno = EIO;
    return false;
  }
  return renomeiaSemSubstituir(de, para);
}

// A token no other run has.
std::string novaFicha() {
  unsigned char bytes[16];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return {};
  static const char hex[] = "0123456789abcdef";
  std::string t;
  for (unsigned char b : bytes) {
    t += hex[b >> 4];
    t += hex[b & 15];
  }
  return t;
}

std::string fichaDe(const std::string& textoMarca) {
  for (std::size_t i = 0; i < textoMarca.size();) {
    std::size_t fim = textoMarca.find('\n', i);
    if (fim == std::string::npos) fim = textoMarca.size();
    std::string linha = textoMarca.substr(i, fim - i);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (linha.rfind(kFicha, 0) == 0) return linha.substr(kFicha.size());
    i = fim + 1;
  }
  return {};
}

bool comeca(const fs::path& p, std::string_view inicio) { return p.filename().string().rfind(inicio, 0) == 0; }

bool diretorio(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(p, ec));
}

// A work folder of a restore: its name and its mark (never through a link).
bool pastaDaRestauracao(const fs::path& p) {
  const std::string nome = p.filename().string();
  std::error_code ec;
  const auto comNome = [&](std::string_view base) {
    return nome == base || nome.rfind(std::string(base) + "-", 0) == 0;
  };
  return (comNome(kPastaTrabalho) || comNome(kPastaTrabalhoOculta)) && diretorio(p) &&
         fs::is_regular_file(fs::symlink_status(p / kMarca, ec));
}

// The declaration databases of the data folder a whole restore sets aside:
// "VESK*.FDB" in any case but the template.
std::vector<fs::path> bancosDaPasta(const fs::path& dados, bool* falhou = nullptr) {
  std::vector<fs::path> bancos;
  std::error_code ec;
  for (fs::directory_iterator it(dados, ec), fim; !ec && it != fim; it.increment(ec)) {
    const std::string nome = maiusculo(it->path());
    std::error_code e;
    if (nome.size() >= 8 && nome.compare(0, 4, "VESK") == 0 && nome.compare(nome.size() - 4, 4, ".FDB") == 0 &&
        nome != TColecao::ArquivoModelo && it->is_regular_file(e))
      bancos.push_back(it->path());
  }
  if (falhou) *falhou = static_cast<bool>(ec);
  std::sort(bancos.begin(), bancos.end());
  return bancos;
}

// This process's holds on the files, so that no other process of ours
// opens them while they are swapped; emUso gets the names of those another
// process holds (through this suite's lock or a database engine's own).
// A file this process may not write is not held: it is moved by rename,
// which needs only the folder; semGravacao, when given, gets why it cannot
// be written (for a file written in place).
std::vector<platform::fb::detail::FileLock> trava(const std::vector<fs::path>& arquivos,
                                                  std::vector<std::string>& emUso,
                                                  std::vector<std::string>* semGravacao) {
  using platform::fb::detail::FileLock;
  std::vector<FileLock> travas;
  for (const fs::path& arquivo : arquivos) {
    const std::string nome = platform::utf8ToCp1252(arquivo.filename().string());
    if (platform::fb::detail::heldElsewhere(arquivo.string())) {
      emUso.push_back(nome);
      continue;
    }
    try {
      travas.push_back(FileLock::takeWithoutEngine(arquivo.string()));
    } catch (const platform::fb::FileInUse&) {
      emUso.push_back(nome);
    } catch (const platform::fb::FileNotWritable& e) {
      if (semGravacao) semGravacao->push_back(e.text());
    }
  }
  return travas;
}

// A database of the archive, with the program's user.
std::unique_ptr<Database> abreBanco(const fs::path& arquivo) {
  auto banco = std::make_unique<Database>(arquivo.string());
  banco->addParam(std::string("user_name=") + TColecao::UsuarioBanco);
  banco->addParam(std::string("password=") + TColecao::SenhaBanco);
  banco->connect();
  return banco;
}

bool dataPreenchida(const Value& v) {
  if (v.isNull()) return false;
  const platform::fb::DateTime d = v.asDateTime();
  return d.year > 1899 || (d.year == 1899 && (d.month > 12 || (d.month == 12 && d.day > 30)));
}

// The declaration's header from the archived VESKS row, with the lenient
// setters, as the catalogue would hold it.
void PreencheDeclaracao(TVesk& vesk, const Query& q) {
  vesk.CarregaAnoCalendario(texto(q.field("AN_RETENCA")));
  const std::string tipo = texto(q.field("IN_RETIFIC"));
  vesk.CarregaTipoDeclaracao(tipo.empty() ? "O" : tipo);
  vesk.CarregaSituacaoEspecial(
      q.field("IN_ENCERRA").isNull() ? 0 : static_cast<std::uint8_t>(q.field("IN_ENCERRA").asInt() != 0));
  vesk.DefineNumeroDisquetes(q.field("NR_DISQUETES").isNull() ? 0 : q.field("NR_DISQUETES").asInt());
  vesk.DefineNumeroEstabelecimentos(q.field("NR_ESTABES").isNull() ? 0 : q.field("NR_ESTABES").asInt());

  TContribuinte& declarante = vesk.ObtemContribuinte();
  const std::string pessoa = texto(q.field("IN_PF_PJ"));
  const std::string numero = texto(q.field("NR_PF_PJ"));
  if (pessoa == "1") {
    declarante.CarregaBase(numero.substr(0, 9));
    declarante.Nome.CarregaNome(texto(q.field("NM_NM_EMPR")));
    vesk.ObtemEstabelecimento().CarregaBase(numero.substr(0, 9));
  } else if (pessoa == "2") {
    declarante.CarregaBase(numero.substr(0, 12));
    declarante.Nome.CarregaNome(texto(q.field("NM_NM_EMPR")));
    const std::string respCnpj = texto(q.field("RESP_NO_CNPJ"));
    if (!respCnpj.empty()) vesk.ObtemResponsavelCnpj().CarregaBase(respCnpj);
    const std::string ordem = texto(q.field("NR_EST_RESP"));
    vesk.ObtemEstabelecimento().CarregaBase(!ordem.empty() && ordem != "0000" ? numero.substr(0, 8) + ordem
                                                                              : numero.substr(0, 12));
  }
  vesk.MontaNaturezas();
  vesk.AdministradorFundos = !q.field("IN_ADM_FC").isNull() && q.field("IN_ADM_FC").asInt() == 1 ? 1 : 0;
  vesk.DepositarioJudicial = !q.field("IN_ADVOGADO").isNull() && q.field("IN_ADVOGADO").asInt() == 1 ? 1 : 0;
  vesk.DefineDataEvento(dataPreenchida(q.field("DATA_EVENTO")) ? q.field("DATA_EVENTO").asString() : std::string());
  if (!q.field("TIPO_EVENTO").isNull() && q.field("TIPO_EVENTO").asInt() != 0)
    vesk.TipoEvento = static_cast<std::int16_t>(q.field("TIPO_EVENTO").asInt());
  TNatureza* natureza = nullptr;
  if (!q.field("IN_NATUREZADECLAR").isNull()) {
    const int codigo = q.field("IN_NATUREZADECLAR").asInt();
    if (codigo >= 0 && codigo <= 8) natureza = vesk.ObtemNaturezas().BuscaNatureza(static_cast<std::uint8_t>(codigo));
  }
  vesk.CarregaNatureza(natureza ? natureza : vesk.EntradaNatureza(8));
  if (dataPreenchida(q.field("DATA_GERA"))) {
    const platform::fb::DateTime d = q.field("DATA_GERA").asDateTime();
    vesk.CarregaDataGeracao(QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second)));
  }
  const std::string respPf = texto(q.field("RESP_PF"));
  if (!respPf.empty()) {
    TResponsavel& resp = vesk.ObtemResponsavel();
    resp.CarregaBase(respPf);
    resp.Nome.CarregaNome(texto(q.field("NM_RESP")));
    resp.Fone.DDD.CarregaDDD(texto(q.field("ED_DDD")));
    resp.Fone.Numero.CarregaNumero(texto(q.field("ED_TELEFONE")));
    resp.Fone.Ramal.CarregaRamal(texto(q.field("ED_RAMAL")));
    resp.Fax.DDD.CarregaDDD(texto(q.field("ED_DDD")));
    resp.Fax.Numero.CarregaNumero(texto(q.field("ED_FAX")));
    resp.Email.CarregaEmail(texto(q.field("ED_EMAIL")));
  }
}

} // namespace

// The swap of one restore, taken back as a whole. Its journal lists every
// move before the first is made: files of the data folder set aside into
// the work folder ('S'), files unpacked from the archive put into the data
// folder ('C'), files of the data folder copied aside because the restore
// writes them in place ('K': the catalogue), each with the identity of the
// file it moves (renames keep it). Taking back moves out of the data folder
// only a file the restore put there and puts nothing over a file that is
// there, so it works the same in the run that failed and in a later one
// that found the run ended in the middle, and a file the clerk moved back
// or changed meanwhile is left alone.
class TRestauracaoCopia::TTroca {
public:
  TTroca(fs::path dados, fs::path trabalho, std::string ficha)
      : dados_(std::move(dados)), trabalho_(std::move(trabalho)), descompactada_(trabalho_ / kDescompactada),
        guardados_(trabalho_ / kGuardados), ficha_(std::move(ficha)), instante_(agora()) {}

  const fs::path& Guardados() const { return guardados_; }
  fs::path Copias() const { return trabalho_ / kCopias; }
  // Where what was not put back waits for the clerk (drive-letter form):
  // the files set aside, the catalogue's copy.
  std::vector<std::string> Lugares() const {
    std::vector<std::string> lugares;
    std::error_code ec;
    for (const fs::path& p : {Guardados(), Copias()})
      if (diretorio(p) && !fs::is_empty(p, ec)) lugares.push_back(TextoCaminho(p));
    if (lugares.empty()) lugares.push_back(TextoCaminho(trabalho_));
    return lugares;
  }
  std::int64_t Instante() const { return instante_; }
  bool Concluida() const { return concluida_; }
  bool Desfeita() const { return desfeita_; }

  // Files of the data folder that the swap moves or writes over and that
  // another process holds (names, CP1252).
  std::vector<std::string> EmUso() const {
    std::vector<std::string> nomes;
    for (const Movimento& m : movimentos_)
      if (emUso(dados_ / m.dados)) nomes.push_back(nome(m.dados));
    return nomes;
  }

  void Separa(const fs::path& nome) { movimentos_.push_back({'S', nome, nome}); }
  void Coloca(const fs::path& descompactado, const fs::path& paraDados) {
    movimentos_.push_back({'C', descompactado, paraDados});
  }
  void Copia(const fs::path& nome) { movimentos_.push_back({'K', nome, nome}); }

  // Every name a plain one the journal can hold.
  bool NomesValidos() const {
    for (const Movimento& m : movimentos_)
      if (!nomeValido(m.trabalho) || !nomeValido(m.dados)) return false;
    return true;
  }

  // The copies and the journal, on the disk before anything of the data
  // folder moves; false when they cannot be (the data folder untouched;
  // ErroGrava says why).
  bool Grava() {
    erroGrava_ = 0;
    errno = 0;
    const bool ok = GravaTudo();
    if (!ok && erroGrava_ == 0) erroGrava_ = errno ? errno : EIO;
    return ok;
  }
  int ErroGrava() const { return erroGrava_; }

  // What Grava made, when it failed: nothing of the data folder has moved,
  // so only these work files go.
  void Descarta() {
    std::error_code ec;
    fs::remove(trabalho_ / kDiario, ec);
    fs::remove(trabalho_ / (std::string(kDiario) + ".novo"), ec);
    fs::remove_all(Copias(), ec);
    fs::remove(Guardados(), ec);  // empty: nothing was set aside
    SincronizaPasta(trabalho_);
  }

  // The moves in their order; false at the first that fails (falha names
  // it), which is then taken back by Desfaz.
  bool Executa(std::string& falha, const std::function<void()>& aoColocar) {
    for (const Movimento& m : movimentos_) {
      if (m.tipo == 'S') {
        if (!moveSemSubstituir(dados_ / m.dados, Guardados() / m.dados)) {
          falha = cp("Não foi possível retirar o arquivo ") + nome(m.dados) + cp(" da pasta de dados") +
                  causaMovimento(errno) + ".";
          return false;
        }
      } else if (m.tipo == 'C') {
        // Never over a file that appeared there since the check.
        if (!moveSemSubstituir(descompactada_ / m.trabalho, dados_ / m.dados)) {
          falha = cp("Não foi possível colocar o arquivo ") + nome(m.dados) + cp(" na pasta de dados") +
                  causaMovimento(errno) + ".";
          return false;
        }
        if (aoColocar) aoColocar();
      } else {
        continue;
      }
      passo(TPasso::Movimento);
    }
    return true;
  }

  // Everything in place and on the disk: the journal says so; from then on
  // the swap is never taken back.
  bool Conclui() {
    if (!SincronizaPasta(dados_) || !SincronizaPasta(Guardados()) || !SincronizaPasta(trabalho_) ||
        !EscreveDiario(Estado::Concluida))
      return false;
    concluida_ = true;
    passo(TPasso::Concluida);
    return true;
  }

  // Takes back whatever was done, newest first: the files the restore put
  // in (only those: the same file, unchanged) go back to the unpacked
  // folder, the whole copies over what the restore wrote, the files set
  // aside back to their place (never over a file that is there). Nothing
  // that came out of the data folder is deleted. Once everything is back
  // the journal says so (and goes with the work folder); false when
  // something could not be put back (it stays where it is, with the
  // journal, for another try). emUso gets the files another process holds:
  // then nothing is moved at all, as the other program would go on in files
  // no longer in the data folder.
  bool Desfaz(std::vector<std::string>* emUsoSaida = nullptr) {
    std::vector<std::string> detidos;
    for (const Movimento& m : movimentos_) {
      const fs::path lugar = dados_ / m.dados;
      if ((m.tipo == 'C' && nossa(lugar, m)) || (m.tipo == 'K' && existe(Copias() / m.trabalho)))
        if (emUso(lugar)) detidos.push_back(nome(m.dados));
    }
    if (!detidos.empty()) {
      if (emUsoSaida) *emUsoSaida = detidos;
      return false;
    }
    bool tudo = true;
    std::error_code ec;
    for (auto it = movimentos_.rbegin(); it != movimentos_.rend(); ++it) {
      if (it->tipo != 'C') continue;
      const fs::path de = descompactada_ / it->trabalho, para = dados_ / it->dados;
      if (!nossa(para, *it)) continue;
      fs::create_directories(descompactada_, ec);
      tudo = moveSemSubstituir(para, de) && tudo;
    }
    for (const Movimento& m : movimentos_) {
      if (m.tipo != 'K') continue;
      const fs::path copia = Copias() / m.trabalho, lugar = dados_ / m.dados;
      if (!existe(copia)) continue;
      // Only a whole copy, and only over the file the restore wrote in.
      std::uintmax_t tamanho = 0;
      std::string soma;
      const Identidade la = identidade(lugar);
      const bool dela = !la.valida || (la.dispositivo == m.id.dispositivo && la.inode == m.id.inode);
      // Never written (the swap failed before): the file stays as it is,
      // the same file with its own permissions, and the copy goes.
      std::uintmax_t tamanhoLa = 0;
      std::string somaLa;
      if (dela && la.valida && somaDoArquivo(lugar, tamanhoLa, somaLa) && tamanhoLa == m.tamanho &&
          somaLa == m.soma) {
        tudo = ::unlink(copia.c_str()) == 0 && tudo;
        continue;
      }
      tudo = dela && somaDoArquivo(copia, tamanho, soma) && tamanho == m.tamanho && soma == m.soma &&
             ::rename(copia.c_str(), lugar.c_str()) == 0 && tudo;
    }
    for (auto it = movimentos_.rbegin(); it != movimentos_.rend(); ++it) {
      if (it->tipo != 'S') continue;
      const fs::path separado = Guardados() / it->dados, lugar = dados_ / it->dados;
      if (!existe(separado)) continue;
      tudo = moveSemSubstituir(separado, lugar) && tudo;
    }
    tudo = SincronizaPasta(dados_) && tudo;
    if (!tudo) return false;
    // Said in the journal before the work folder goes, so that a run ended
    // right then is still told at the next start.
    if (!EscreveDiario(Estado::Desfeita)) return false;
    desfeita_ = true;
    passo(TPasso::Desfeita);
    return true;
  }

  // The swap a work folder's journal lists; nullopt when it has none, one
  // this program did not write whole, or one not of the run whose mark
  // holds the folder (its token).
  static std::optional<TTroca> Le(const fs::path& dados, const fs::path& trabalho, const std::string& ficha) {
    std::string conteudo;
    std::error_code ec;
    if (ficha.empty() || !fs::is_regular_file(fs::symlink_status(trabalho / kDiario, ec)) ||
        !platform::readWholeFile(trabalho / kDiario, conteudo))
      return std::nullopt;
    std::vector<std::string> linhas;
    for (std::size_t i = 0; i < conteudo.size();) {
      const std::size_t fim = conteudo.find('\n', i);
      if (fim == std::string::npos) return std::nullopt;
      linhas.push_back(conteudo.substr(i, fim - i));
      i = fim + 1;
    }
    if (linhas.size() < 2) return std::nullopt;
    const std::vector<std::string> cabecalho = separa(linhas.front());
    std::int64_t instante = 0;
    if (cabecalho.size() != 3 || cabecalho[0] != kCabecalho || cabecalho[1] != ficha ||
        !numero(cabecalho[2], instante))
      return std::nullopt;
    TTroca troca(dados, trabalho, ficha);
    troca.instante_ = instante;
    std::size_t n = 1;
    for (; n < linhas.size() && linhas[n] != kFimDiario; ++n) {
      const std::string& l = linhas[n];
      if (l.size() < 3 || l[1] != '\t' || (l[0] != 'S' && l[0] != 'C' && l[0] != 'K')) return std::nullopt;
      const std::vector<std::string> campos = separa(l.substr(2));
      if (campos.size() != 8) return std::nullopt;
      Movimento m{l[0], campos[0], campos[1]};
      std::int64_t d = 0, i = 0, t = 0, mt = 0, tc = 0;
      if (!numero(campos[2], d) || !numero(campos[3], i) || !numero(campos[4], t) || !numero(campos[5], mt) ||
          !numero(campos[6], tc))
        return std::nullopt;
      m.id = {static_cast<dev_t>(d), static_cast<ino_t>(i), static_cast<std::uintmax_t>(t), mt, true};
      m.tamanho = static_cast<std::uintmax_t>(tc);
      m.soma = campos[7];
      if (!nomeValido(m.trabalho) || !nomeValido(m.dados) || (m.tipo == 'K' && m.soma.size() != 64))
        return std::nullopt;
      troca.movimentos_.push_back(std::move(m));
    }
    if (n == linhas.size()) return std::nullopt;
    troca.concluida_ = n + 1 < linhas.size() && linhas[n + 1] == kConcluida;
    troca.desfeita_ = n + 1 < linhas.size() && linhas[n + 1] == kDesfeita;
    return troca;
  }

private:
  enum class Estado { EmCurso, Concluida, Desfeita };

  // What is needed to tell a file from another one of the same name.
  struct Identidade {
    dev_t dispositivo = 0;
    ino_t inode = 0;
    std::uintmax_t tamanho = 0;
    std::int64_t modificacao = 0;  // ns
    bool valida = false;
    bool operator==(const Identidade&) const = default;
  };

  struct Movimento {
    char tipo;
    fs::path trabalho;  // name where the restore keeps it (set aside, copies, unpacked)
    fs::path dados;     // name in the data folder
    Identidade id;      // S, C: the file moved; K: the file written in place
    std::uintmax_t tamanho = 0;  // a copy's size and SHA-256 (hex)
    std::string soma = "-";
  };

  static std::int64_t agora() {
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  }

  static Identidade identidade(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {st.st_dev, st.st_ino, static_cast<std::uintmax_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, true};
  }

  // The file in the data folder is the one the restore put there, as it was.
  static bool nossa(const fs::path& lugar, const Movimento& m) {
    const Identidade la = identidade(lugar);
    return la.valida && la == m.id;
  }

  static bool emUso(const fs::path& p) { return platform::fb::detail::heldElsewhere(p.string()); }

  static bool numero(const std::string& t, std::int64_t& n) {
    if (t.empty()) return false;
    char* fim = nullptr;
    errno = 0;
    n = std::strtoll(t.c_str(), &fim, 10);
    return *fim == '\0' && errno == 0;
  }

  static std::vector<std::string> separa(const std::string& linha) {
    std::vector<std::string> campos;
    for (std::size_t i = 0;;) {
      const std::size_t t = linha.find('\t', i);
      campos.push_back(linha.substr(i, t == std::string::npos ? std::string::npos : t - i));
      if (t == std::string::npos) return campos;
      i = t + 1;
    }
  }

  static bool existe(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
  }

  static bool nomeValido(const fs::path& p) {
    const std::string s = p.string();
    return !s.empty() && s != "." && s != ".." && s.find_first_of("/\t\r\n") == std::string::npos;
  }

  static std::string nome(const fs::path& p) { return platform::utf8ToCp1252(p.string()); }

  bool GravaTudo() {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(trabalho_ / kDiario, ec)) || !NomesValidos()) return false;
    if (!fs::create_directory(Guardados(), ec) || !fs::create_directory(Copias(), ec)) {
      erroGrava_ = ec.value();
      return false;
    }
    for (Movimento& m : movimentos_) {
      m.id = identidade(m.tipo == 'C' ? descompactada_ / m.trabalho : dados_ / m.dados);
      if (!m.id.valida) return false;
      if (m.tipo == 'K' && !CopiaInteira(m)) return false;
    }
    return SincronizaPasta(Copias()) && SincronizaPasta(Guardados()) && SincronizaPasta(trabalho_) &&
           SincronizaPasta(trabalho_.parent_path()) && SincronizaPasta(dados_) && EscreveDiario(Estado::EmCurso);
  }

  // The copy of a file the restore writes in place: under another name
  // until it is whole and on the disk, then under its own; its size and
  // checksum go into the journal, so that only a whole copy is ever put
  // back.
  bool CopiaInteira(Movimento& m) {
    const fs::path copia = Copias() / m.trabalho;
    const fs::path parcial = Copias() / (m.trabalho.string() + ".parcial");
    if (!copiaNoDisco(dados_ / m.dados, parcial, m.tamanho, m.soma)) {
      erroGrava_ = errno ? errno : EIO;
      return false;
    }
    if (::rename(parcial.c_str(), copia.c_str()) != 0) {
      erroGrava_ = errno;
      return false;
    }
    return true;
  }

  static bool somaDoArquivo(const fs::path& arquivo, std::uintmax_t& tamanho, std::string& soma) {
    const int fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> bloco(1 << 16);
    tamanho = 0;
    bool ok = true;
    for (;;) {
      const ssize_t n = ::read(fd, bloco.data(), bloco.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      hash.addData(QByteArrayView(bloco.data(), n));
      tamanho += static_cast<std::uintmax_t>(n);
    }
    ::close(fd);
    soma = hash.result().toHex().toStdString();
    return ok;
  }

  static bool copiaNoDisco(const fs::path& de, const fs::path& para, std::uintmax_t& tamanho, std::string& soma) {
    const int origem = ::open(de.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (origem < 0) return false;
    const int fd = ::open(para.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      const int erro = errno;
      ::close(origem);
      errno = erro;
      return false;
    }
    // Put back, the copy has the file's own permissions and, where this
    // process may give them, its owner and group.
    struct stat st {};
    if (::fstat(origem, &st) == 0) {
      (void)!::fchown(fd, st.st_uid, st.st_gid);
      ::fchmod(fd, st.st_mode & 07777);
    }
    bool ok = true;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> bloco(1 << 16);
    tamanho = 0;
    for (;;) {
      const ssize_t n = ::read(origem, bloco.data(), bloco.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      if (!escreve(fd, bloco.data(), static_cast<std::size_t>(n))) {
        ok = false;
        break;
      }
      hash.addData(QByteArrayView(bloco.data(), n));
      tamanho += static_cast<std::uintmax_t>(n);
    }
    int erro = errno;
    if (ok && ::fsync(fd) != 0) {
      ok = false;
      erro = errno;
    }
    if (::close(fd) != 0 && ok) {
      ok = false;
      erro = errno;
    }
    ::close(origem);
    soma = hash.result().toHex().toStdString();
    if (!ok) {
      ::unlink(para.c_str());
      errno = erro;
    }
    return ok;
  }

  // The whole journal under another name, on the disk, then renamed over the
  // journal: a journal is always one this program wrote whole.
  bool EscreveDiario(Estado estado) const {
    std::string t = std::string(kCabecalho) + "\t" + ficha_ + "\t" + std::to_string(instante_) + "\n";
    for (const Movimento& m : movimentos_) {
      t += m.tipo;
      t += "\t" + m.trabalho.string() + "\t" + m.dados.string();
      t += "\t" + std::to_string(m.id.dispositivo) + "\t" + std::to_string(m.id.inode) + "\t" +
           std::to_string(m.id.tamanho) + "\t" + std::to_string(m.id.modificacao);
      t += "\t" + std::to_string(m.tamanho) + "\t" + m.soma + "\n";
    }
    t += std::string(kFimDiario) + "\n";
    if (estado == Estado::Concluida) t += std::string(kConcluida) + "\n";
    if (estado == Estado::Desfeita) t += std::string(kDesfeita) + "\n";
    const fs::path novo = trabalho_ / (std::string(kDiario) + ".novo");
    const int fd = ::open(novo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = escreve(fd, t.data(), t.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(novo.c_str(), (trabalho_ / kDiario).c_str()) == 0;
    ok = ok && SincronizaPasta(trabalho_);
    if (ok && estado == Estado::EmCurso) passo(TPasso::Diario);
    return ok;
  }

  fs::path dados_;
  fs::path trabalho_;
  fs::path descompactada_;
  fs::path guardados_;
  std::string ficha_;
  std::int64_t instante_ = 0;
  std::vector<Movimento> movimentos_;
  bool concluida_ = false;
  bool desfeita_ = false;
  int erroGrava_ = 0;
};

TRestauracaoCopia::TRestauracaoCopia() = default;

TRestauracaoCopia::~TRestauracaoCopia() { Conclui(); }

void TRestauracaoCopia::DefineAposPasso(std::function<void(TPasso)> f) { aposPasso() = std::move(f); }

void TRestauracaoCopia::DefineEspacoLivre(std::optional<std::uintmax_t> bytes) { espacoLivre() = bytes; }

void TRestauracaoCopia::Falhou(std::string texto) {
  if (falha_.empty()) falha_ = std::move(texto);
}

namespace {

std::string lista(const std::vector<std::string>& itens) {
  std::string t;
  for (std::size_t i = 0; i < itens.size(); ++i) t += (i == 0 ? "" : i + 1 == itens.size() ? " e " : ", ") + itens[i];
  return t;
}

// The files another process holds, which keep a restore from being taken
// back, and what the clerk does about them.
std::string textoDetidos(const std::vector<std::string>& nomes, bool naAbertura = true) {
  return (nomes.size() == 1 ? cp("o arquivo ") + nomes.front() + cp(" da pasta de dados está em uso")
                            : cp("os arquivos ") + lista(nomes) + cp(" da pasta de dados estão em uso")) +
         cp(" por outro programa (um programa de banco de dados, por exemplo) ou por outra execução deste programa. ") +
         (naAbertura ? cp("Feche esse programa e abra este novamente: a restauração será desfeita então. Até lá este "
                          "programa não trabalha na pasta de dados.")
                     : cp("Feche esse programa e também este: a restauração será desfeita quando este programa for "
                          "aberto novamente."));
}

} // namespace

std::string TRestauracaoCopia::TextoInterrompidas(const TInterrompidas& interrompidas) {
  if (!interrompidas.emUso.empty())
    return cp("A última restauração de cópia de segurança foi interrompida antes de terminar e ainda não pôde ser "
              "desfeita: ") +
           textoDetidos(interrompidas.emUso);
  if (!interrompidas.restantes.empty())
    return cp("A última restauração de cópia de segurança foi interrompida antes de terminar, e não foi possível "
              "devolver todos os arquivos anteriores à pasta de dados; os que faltam estão em ") +
           lista(interrompidas.restantes) + ".";
  if (interrompidas.desfeitas > 0)
    return cp("A última restauração de cópia de segurança foi interrompida antes de terminar. Nada foi restaurado: "
              "os arquivos da pasta de dados estão como estavam antes dela.");
  return {};
}

void TRestauracaoCopia::Avisa(const TInterrompidas& interrompidas) {
  if (!interrompidas.Alguma()) return;
  platform::showMessage(platform::cp1252ToQString(TextoInterrompidas(interrompidas)),
                        interrompidas.restantes.empty() && interrompidas.emUso.empty()
                            ? platform::DialogType::Information
                            : platform::DialogType::Warning);
}

std::string TRestauracaoCopia::TextoEmUso(const std::vector<std::string>& nomes) {
  if (nomes.empty()) return {};
  if (nomes.size() == 1)
    return cp("Nada foi restaurado: o arquivo ") + nomes.front() +
           cp(" está em uso por outro programa ou por outra execução deste programa. Feche-o e tente novamente.");
  return cp("Nada foi restaurado: os arquivos ") + lista(nomes) +
         cp(" estão em uso por outro programa ou por outra execução deste programa. Feche-os e tente novamente.");
}

std::vector<std::string> TRestauracaoCopia::EmUso(bool completo) {
  std::vector<std::string> nomes;
  const fs::path dados = DiretorioDados();
  for (const fs::path& p : completo ? bancosDaPasta(dados) : std::vector<fs::path>{platform::resolveNoCase(
                                                                  dados / TColecao::ArquivoControle)})
    if (platform::fb::detail::heldElsewhere(p.string())) nomes.push_back(platform::utf8ToCp1252(p.filename().string()));
  return nomes;
}

TRestauracaoCopia::TInterrompidas TRestauracaoCopia::LimpaSobras() {
  TInterrompidas interrompidas;
  const fs::path temp = DiretorioTemporario();
  if (!diretorio(temp)) return interrompidas;
  const fs::path dados = DiretorioDados();
  std::error_code ec;
  std::vector<fs::path> pastas;
  for (fs::directory_iterator it(temp, ec), fim; !ec && it != fim; it.increment(ec))
    if (pastaDaRestauracao(it->path())) pastas.push_back(it->path());
  std::sort(pastas.begin(), pastas.end());
  // A restore at work, in this copy of the program or another, keeps its
  // folder; an ended one's is this run's to clear, all of them held first.
  struct Sobra {
    fs::path pasta;
    std::unique_ptr<TMarcaExecucao> marca;
    std::optional<TTroca> troca;
  };
  std::vector<Sobra> sobras;
  bool tempCriada = false;
  for (const fs::path& pasta : pastas) {
    auto marca = std::make_unique<TMarcaExecucao>();
    if (!marca->Assume(pasta / kMarca)) continue;
    const std::string texto = marca->Texto();
    tempCriada = texto.find(platform::utf8ToCp1252(std::string(kTempCriada))) != std::string::npos || tempCriada;
    std::optional<TTroca> troca = TTroca::Le(dados, pasta, fichaDe(texto));
    sobras.push_back({pasta, std::move(marca), std::move(troca)});
  }
  // Newest first: an older swap is taken back only over a data folder that
  // the newer ones left as they found it.
  std::stable_sort(sobras.begin(), sobras.end(), [](const Sobra& a, const Sobra& b) {
    const std::int64_t ia = a.troca ? a.troca->Instante() : 0, ib = b.troca ? b.troca->Instante() : 0;
    return ia > ib;
  });
  bool parou = false;
  for (Sobra& sobra : sobras) {
    std::error_code e;
    if (sobra.troca) {
      if (sobra.troca->Concluida()) {
        fs::remove_all(sobra.pasta, e);
        continue;
      }
      if (!sobra.troca->Desfeita()) {
        if (parou) continue;
        std::vector<std::string> detidos;
        if (!sobra.troca->Desfaz(&detidos)) {
          parou = true;
          if (!detidos.empty()) interrompidas.emUso = detidos;
          else for (const std::string& lugar : sobra.troca->Lugares()) interrompidas.restantes.push_back(lugar);
          continue;
        }
      }
      ++interrompidas.desfeitas;
      fs::remove_all(sobra.pasta, e);
      continue;
    }
    if (fs::exists(fs::symlink_status(sobra.pasta / kDiario, e))) {
      // A journal this program cannot read, or not of the run that marked
      // the folder: nothing is touched.
      interrompidas.restantes.push_back(TextoCaminho(sobra.pasta));
      continue;
    }
    // No journal: nothing of the data folder was moved by this restore. The
    // files an earlier version set aside and could not put back are the
    // clerk's: they stay, with the folder that holds them.
    bool guardados = false;
    std::vector<fs::path> restos;
    for (fs::directory_iterator it(sobra.pasta, e), fim; !e && it != fim; it.increment(e)) {
      const fs::path& p = it->path();
      std::error_code v;
      if (p.filename() == kMarca) continue;
      if ((comeca(p, kGuardados) || comeca(p, kGuardadosOcultos)) && diretorio(p) && !fs::is_empty(p, v))
        guardados = true;
      else restos.push_back(p);
    }
    for (const fs::path& p : restos) fs::remove_all(p, e);
    if (!guardados) {
      // Ended before it moved anything: the clerk is told all the same, as
      // the restore asked for never happened.
      ++interrompidas.desfeitas;
      fs::remove(sobra.pasta / kMarca, e);
      fs::remove(sobra.pasta, e);
    }
  }
  // Only when empty.
  if (tempCriada) fs::remove(temp, ec);
  return interrompidas;
}

bool TRestauracaoCopia::PreparaPastaTrabalho() {
  if (controle_) controle_.reset();
  interrompidas_ = LimpaSobras();
  usado_ = true;
  guardaTrabalho_ = false;
  trabalho_.clear();
  if (interrompidas_.Bloqueia()) {
    Falhou(cp("Nada foi restaurado: uma restauração anterior foi interrompida e ainda não pôde ser desfeita: ") +
           textoDetidos(interrompidas_.emUso));
    return false;
  }
  const fs::path temp = DiretorioTemporario();
  std::error_code ec;
  criouTemp_ = !fs::exists(fs::symlink_status(temp, ec));
  fs::create_directories(temp, ec);
  fs::path pasta;
  for (int i = 0;; ++i) {
    pasta = temp / (std::string(kPastaTrabalho) + (i ? "-" + std::to_string(i) : std::string()));
    if (fs::exists(fs::symlink_status(pasta, ec))) continue;
    if (fs::create_directory(pasta, ec)) break;
    if (ec != std::errc::file_exists) {
      pasta.clear();
      break;
    }
  }
  ficha_ = novaFicha();
  std::string texto = cp("Pasta de trabalho da restauração de cópia de segurança; apagada ao fim da restauração.\r\n");
  if (criouTemp_) texto += platform::utf8ToCp1252(std::string(kTempCriada)) + "\r\n";
  texto += std::string(kFicha) + ficha_ + "\r\n";
  // No mark, no restore: what it would leave could never be told apart.
  if (pasta.empty() || ficha_.empty() || !marca_.Cria(pasta / kMarca, texto) ||
      !fs::create_directory(pasta / kDescompactada, ec)) {
    const int erro = ec ? ec.value() : errno;
    marca_.Remove();
    if (!pasta.empty()) fs::remove_all(pasta, ec);
    if (criouTemp_) fs::remove(temp, ec);
    usado_ = false;
    Falhou(cp("Nada foi restaurado: não foi possível criar a pasta de trabalho da restauração em ") +
           TextoCaminho(temp) + causa(erro) + ".");
    return false;
  }
  trabalho_ = pasta;
  return true;
}

int TRestauracaoCopia::Descompacta(const std::string& arquivo, VeskProgresso progresso) {
  // Only into a folder of its own, which holds nothing of the restore's.
  if (!usado_ || trabalho_.empty() || !marca_.Mantida()) return 0;
  const fs::path pasta = trabalho_ / kDescompactada;
  const std::string destino = TextoCaminho(pasta);
  int r = 0;
  try {
    r = Descomprimir(arquivo.c_str(), destino.c_str(), progresso);
  } catch (...) {
    return 0;
  }
  // The catalogue under the name the program gives it everywhere, whatever
  // case the archive wrote it in.
  if (r == 1) {
    const fs::path controle = platform::resolveNoCase(pasta / TColecao::ArquivoControle);
    if (controle.filename() != TColecao::ArquivoControle) renomeiaSemSubstituir(controle, pasta / TColecao::ArquivoControle);
  }
  return r;
}

fs::path TRestauracaoCopia::ArquivoNaPasta(const std::string& nome) const {
  return platform::resolveNoCase(trabalho_ / kDescompactada / platform::cp1252ToUtf8(nome));
}

// One file at a time: engines starting in several processes at once can
// block one another. The window stays alive while the guard waits, and the
// user may end the wait: nothing of the data folder has been touched then.
bool TRestauracaoCopia::Sadio(const fs::path& arquivo) {
  const platform::fb::OutsideDatabaseCheck v = VerificaArquivoDeFora(arquivo);
  platform::pumpEvents(true);
  if (v.sound()) return true;
  if (v.result == platform::fb::OutsideDatabaseCheck::Result::Cancelled) {
    cancelada_ = true;
    Falhou(v.detail);
    return false;
  }
  Falhou(cp("O arquivo ") + platform::utf8ToCp1252(arquivo.filename().string()) +
         cp(" da cópia de segurança não pode ser usado: ") + v.detail);
  return false;
}

bool TRestauracaoCopia::AbreControle(int& quantidade) {
  quantidade = 0;
  controle_.reset();
  const fs::path arquivo = ArquivoNaPasta("VESK.FDB");
  std::error_code ec;
  if (!fs::is_regular_file(arquivo, ec)) return true;
  if (!Sadio(arquivo)) return false;
  try {
    controle_ = abreBanco(arquivo);
    Transaction t(controle_.get(), {"read_committed", "rec_version", "nowait"});
    Query q(&t);
    q.setSql(std::vector<std::string>{"select count(*) as total", "from vesks"});
    q.open();
    quantidade = q.isEmpty() ? 0 : q.field("TOTAL").asInt();
    q.close();
    t.commit();
    return true;
  } catch (const platform::fb::Error& e) {
    controle_.reset();
    Falhou(cp("Não foi possível ler o banco de dados Vesk.FDB da cópia de segurança: ") + e.text());
    return false;
  }
}

void TRestauracaoCopia::FalhouPreparacao() {
  const int erro = troca_->ErroGrava();
  troca_->Descarta();
  troca_.reset();
  Falhou(cp("Nada foi restaurado: não foi possível preparar a troca dos arquivos da pasta de dados") + causa(erro) +
         cp(". Os arquivos da pasta de dados estão como estavam."));
}

void TRestauracaoCopia::Desfaz() {
  if (!troca_) return;
  std::vector<std::string> detidos;
  if (troca_->Desfaz(&detidos)) {
    troca_.reset();
    return;
  }
  guardaTrabalho_ = true;
  if (!detidos.empty()) {
    falha_ += cp("\nA troca não pôde ser desfeita porque ") + textoDetidos(detidos, false);
  } else {
    falha_ += cp("\nNão foi possível devolver todos os arquivos anteriores à pasta de dados; os que faltam estão em ") +
              lista(troca_->Lugares()) + ".";
  }
  troca_.reset();
}

bool TRestauracaoCopia::RestauraBancoCompleto(const std::function<void(int, int)>& progresso) {
  if (!controle_ || !controle_->connected()) {
    Falhou(cp("A cópia de segurança não contém o banco de dados Vesk.FDB."));
    return false;
  }
  std::vector<std::string> nomes;
  try {
    Transaction t(controle_.get(), {"read_committed", "rec_version", "nowait"});
    Query q(&t);
    q.setSql("SELECT ARQUIVO FROM VESKS");
    q.open();
    for (q.first(); !q.eof(); q.next()) nomes.push_back(texto(q.field("ARQUIVO")));
    q.close();
    t.commit();
  } catch (const platform::fb::Error& e) {
    Falhou(cp("Não foi possível ler o catálogo da cópia de segurança: ") + e.text());
    return false;
  }
  controle_.reset();

  // Every file the archive's catalogue names: a plain declaration database
  // name, unpacked here and sound. Nothing of the data folder is touched yet.
  const fs::path descompactada = trabalho_ / kDescompactada;
  std::vector<std::pair<fs::path, std::string>> arquivos;  // unpacked, name in the catalogue
  std::vector<std::string> vistos;
  for (const std::string& nome : nomes) {
    if (!NomeBancoDeclaracao(nome)) {
      Falhou(cp("A cópia de segurança indica um arquivo inválido: \"") + nome + "\".");
      return false;
    }
    const std::string chave = platform::cp1252UpperText(nome);
    if (std::find(vistos.begin(), vistos.end(), chave) != vistos.end()) continue;
    vistos.push_back(chave);
    const fs::path arquivo = ArquivoNaPasta(nome);
    std::error_code ec;
    if (arquivo.parent_path() != descompactada || !fs::is_regular_file(fs::symlink_status(arquivo, ec))) {
      Falhou(cp("O arquivo ") + nome + cp(" não está na cópia de segurança."));
      return false;
    }
    if (!Sadio(arquivo)) return false;
    arquivos.emplace_back(arquivo, nome);
  }
  const fs::path controle = ArquivoNaPasta("VESK.FDB");

  TColecao::FechaConexoes();
  const fs::path dados = DiretorioDados();
  troca_ = std::make_unique<TTroca>(dados, trabalho_, ficha_);
  TTroca& troca = *troca_;
  bool semLista = false;
  const std::vector<fs::path> atuais = bancosDaPasta(dados, &semLista);
  if (semLista) {
    troca_.reset();
    Falhou(cp("Não foi possível ler a pasta de dados."));
    return false;
  }
  for (const fs::path& atual : atuais) troca.Separa(atual.filename());
  std::vector<fs::path> colocados;
  for (const auto& [arquivo, nome] : arquivos) {
    troca.Coloca(arquivo.filename(), platform::cp1252ToUtf8(nome));
    colocados.push_back(arquivo);
  }
  troca.Coloca(controle.filename(), TColecao::ArquivoControle);
  colocados.push_back(controle);
  // No file another process holds is set aside or replaced; while the swap
  // runs this process holds them, and the files it puts in, so none is
  // taken meanwhile.
  std::vector<std::string> emUso;
  std::vector<platform::fb::detail::FileLock> travas = trava(atuais, emUso, nullptr);
  std::vector<platform::fb::detail::FileLock> novas = trava(colocados, emUso, nullptr);
  if (!emUso.empty()) {
    troca_.reset();
    Falhou(TextoEmUso(emUso));
    return false;
  }
  if (!troca.NomesValidos()) {
    troca_.reset();
    Falhou(cp("A pasta de dados contém um arquivo de nome inválido."));
    return false;
  }
  if (!troca.Grava()) {
    FalhouPreparacao();
    return false;
  }
  const int maximo = static_cast<int>(arquivos.size()) + 1;
  int posicao = 0;
  std::string falha;
  bool ok = false;
  try {
    ok = troca.Executa(falha, [&] {
      if (progresso && posicao + 1 < maximo) progresso(++posicao, maximo);
    });
    if (!ok && falha.empty()) falha = cp("Não foi possível colocar os arquivos da cópia de segurança na pasta de dados.");
    if (ok && !troca.Conclui()) {
      ok = false;
      falha = cp("Não foi possível gravar no disco os arquivos da cópia de segurança.");
    }
  } catch (...) {
    ok = false;
    falha = cp("Não foi possível colocar os arquivos da cópia de segurança na pasta de dados.");
  }
  if (!ok) {
    Falhou(falha);
    Desfaz();
    return false;
  }
  troca_.reset();
  if (progresso) progresso(maximo, maximo);
  return true;
}

int TRestauracaoCopia::RestauraDeclaracao() {
  std::vector<fs::path> bancos;
  std::error_code ec;
  for (fs::directory_iterator it(trabalho_ / kDescompactada, ec), fim; !ec && it != fim; it.increment(ec)) {
    std::error_code e;
    const std::string nome = maiusculo(it->path());
    if (nome.size() > 4 && nome.compare(nome.size() - 4, 4, ".FDB") == 0 && it->is_regular_file(e))
      bancos.push_back(it->path());
  }
  if (bancos.size() != 1) {
    Falhou(cp("A cópia de segurança de uma declaração deve conter um só banco de dados."));
    return 0;
  }
  const fs::path arquivo = bancos.front();
  const std::string nome = platform::utf8ToCp1252(arquivo.filename().string());
  if (!NomeBancoDeclaracao(nome)) {
    Falhou(cp("A cópia de segurança contém um arquivo inválido: \"") + nome + "\".");
    return 0;
  }
  if (!Sadio(arquivo)) return 0;

  TVesk vesk;
  TErros erros;
  vesk.DefineErros(&erros);
  try {
    std::unique_ptr<Database> banco = abreBanco(arquivo);
    bool achou = false;
    {
      Transaction t(banco.get(), {"read_committed", "rec_version", "nowait"});
      Query q(&t);
      q.setSql("SELECT * FROM VESKS WHERE AN_RETENCA > 2003");
      q.open();
      achou = !q.isEmpty();
      if (achou) PreencheDeclaracao(vesk, q);
      q.close();
      t.commit();
    }
    banco->disconnect(Database::EndAction::Commit);
    if (!achou) return 2003;
  } catch (const platform::fb::Error& e) {
    Falhou(cp("Não foi possível ler a declaração da cópia de segurança: ") + e.text());
    return 0;
  } catch (...) {
    Falhou(cp("Não foi possível ler a declaração da cópia de segurança."));
    return 0;
  }
  // The name must be the one the declaration's own header gives, or the
  // file would take the place of another declaration's.
  const std::string proprio = TColecaoVesk::NomeArquivo(vesk);
  if (platform::cp1252UpperText(proprio) != platform::cp1252UpperText(nome)) {
    Falhou(cp("O arquivo ") + nome + cp(" da cópia de segurança não corresponde à declaração que contém."));
    return 0;
  }
  vesk.Arquivo = proprio;

  // The catalogue's file is copied aside as it is, with no connection of
  // this process on it, so that taking the swap back restores it whole.
  // Opened (when it was not) and closed normally first: then its connection
  // after the swap needs no check in a helper process, and the catalogue
  // stays held by this process from the check below to the end.
  TColecao::ObtemBancoControle();
  TColecao::FechaConexoes();
  const fs::path dados = DiretorioDados();
  const fs::path destino = platform::resolveNoCase(dados / platform::cp1252ToUtf8(proprio));
  const fs::path controle = platform::resolveNoCase(dados / TColecao::ArquivoControle);
  troca_ = std::make_unique<TTroca>(dados, trabalho_, ficha_);
  TTroca& troca = *troca_;
  troca.Copia(controle.filename());
  std::vector<fs::path> atuais;
  if (fs::exists(fs::symlink_status(destino, ec))) {
    troca.Separa(destino.filename());
    atuais.push_back(destino);
  }
  troca.Coloca(arquivo.filename(), destino.filename());
  std::vector<std::string> emUso, semGravacao;
  // The catalogue is written in place: it must be writable.
  std::vector<platform::fb::detail::FileLock> travaControle = trava({controle}, emUso, &semGravacao);
  const std::vector<platform::fb::detail::FileLock> travas = trava(atuais, emUso, nullptr);
  const std::vector<platform::fb::detail::FileLock> nova = trava({arquivo}, emUso, nullptr);
  if (!emUso.empty()) {
    troca_.reset();
    Falhou(TextoEmUso(emUso));
    return 0;
  }
  if (!semGravacao.empty()) {
    troca_.reset();
    Falhou(cp("Nada foi restaurado: ") + semGravacao.front());
    return 0;
  }
  if (!troca.Grava()) {
    FalhouPreparacao();
    return 0;
  }
  std::string falha;
  if (!troca.Executa(falha, {})) {
    Falhou(falha);
    Desfaz();
    return 0;
  }
  // The catalogue this run closed normally and nobody changed since is
  // attached as it is, under this process's hold. Any other is checked
  // first, in a helper process that must be able to take it.
  if (!platform::fb::unchangedSinceNormalClose(controle.string())) travaControle.clear();
  passo(TPasso::Trocada);
  bool gravou = false;
  try {
    TColecaoVesk catalogo;
    catalogo.AtualizaControle(vesk);
    gravou = !TColecao::BancoControleInutilizavel() && !vesk.ObtemVeskDk().empty();
  } catch (...) {
  }
  TColecao::FechaConexoes();
  if (gravou) passo(TPasso::Catalogo);
  if (!gravou) {
    Falhou(cp("Não foi possível registrar a declaração no banco de dados Vesk.FDB."));
    Desfaz();
    return 0;
  }
  if (!troca.Conclui()) {
    Falhou(cp("Não foi possível gravar no disco o arquivo da cópia de segurança."));
    Desfaz();
    return 0;
  }
  troca_.reset();
  return 1;
}

void TRestauracaoCopia::Conclui() {
  controle_.reset();
  if (!usado_ || guardaTrabalho_) return;
  // A swap this run left unfinished (it went on after a failure it could
  // not handle) is taken back, from what this run did, before the work
  // folder goes.
  if (troca_) {
    Falhou(cp("A restauração não terminou."));
    Desfaz();
  }
  if (guardaTrabalho_) return;
  usado_ = false;
  std::error_code ec;
  if (!trabalho_.empty()) fs::remove_all(trabalho_, ec);
  marca_.Solta();
  // Only when empty.
  if (criouTemp_) fs::remove(DiretorioTemporario(), ec);
}

} // namespace vesk
