#include "vesk2010/wizards/RestauracaoCopia.h"

#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/Paths.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/wizards/CopiaSeguranca.h"

#include <QDateTime>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

std::string texto(const Value& v) {
  if (v.isNull()) return {};
  std::string t = v.asString();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string maiusculo(const fs::path& p) { return platform::cp1252UpperText(platform::utf8ToCp1252(p.filename().string())); }

// The work folder of a restore: ".restauracao" in TEMP (with "-1", "-2"...
// when that name is taken), holding the file that marks it as the
// restore's. The mark says too whether the restore made TEMP.
constexpr std::string_view kPastaTrabalho = ".restauracao";
constexpr const char* kMarca = "restauracao.marca";
constexpr std::string_view kTempCriada = "TEMP criada pela restauração";
// In the work folder (TTroca): files of the data folder set aside, copies
// of those the restore writes in place, and the journal of the swap.
constexpr const char* kGuardados = ".anteriores";
constexpr const char* kCopias = ".copias";
constexpr const char* kDiario = "restauracao.diario";
constexpr std::string_view kCabecalho = "restauracao 1";
constexpr std::string_view kFimDiario = "fim";
constexpr std::string_view kConcluida = "concluida";

std::function<void(TRestauracaoCopia::TPasso)>& aposPasso() {
  static std::function<void(TRestauracaoCopia::TPasso)> f;
  return f;
}

void passo(TRestauracaoCopia::TPasso p) {
  if (aposPasso()) aposPasso()(p);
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
  return (nome == kPastaTrabalho || nome.rfind(std::string(kPastaTrabalho) + "-", 0) == 0) && diretorio(p) &&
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
// process holds.
std::vector<platform::fb::detail::FileLock> trava(const std::vector<fs::path>& arquivos,
                                                  std::vector<std::string>& emUso) {
  using platform::fb::detail::FileLock;
  std::vector<FileLock> travas;
  for (const fs::path& arquivo : arquivos) {
    try {
      FileLock nossa = FileLock::take(arquivo.string());
      // A file this process may not write is not held by it: asked apart.
      if (nossa.held() || !platform::fb::detail::heldElsewhere(arquivo.string())) {
        travas.push_back(std::move(nossa));
        continue;
      }
    } catch (const platform::fb::FileInUse&) {
    }
    emUso.push_back(platform::utf8ToCp1252(arquivo.filename().string()));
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
// the work folder ('S'), files of the work folder put into the data folder
// ('C'), files of the data folder copied aside because the restore writes
// them in place ('K': the catalogue). Taking back asks where each file is,
// so it works the same in the run that failed and in a later one that found
// the run ended in the middle.
class TRestauracaoCopia::TTroca {
public:
  TTroca(fs::path dados, fs::path trabalho)
      : dados_(std::move(dados)), trabalho_(std::move(trabalho)), guardados_(trabalho_ / kGuardados) {}

  const fs::path& Guardados() const { return guardados_; }

  // Files of the data folder that the swap moves or writes over and that
  // another process holds (names, CP1252).
  std::vector<std::string> EmUso() const {
    std::vector<std::string> nomes;
    for (const Movimento& m : movimentos_)
      if (platform::fb::detail::heldElsewhere((dados_ / m.dados).string())) nomes.push_back(nome(m.dados));
    return nomes;
  }

  void Separa(const fs::path& nome) { movimentos_.push_back({'S', nome, nome}); }
  void Coloca(const fs::path& deTrabalho, const fs::path& paraDados) {
    movimentos_.push_back({'C', deTrabalho, paraDados});
  }
  void Copia(const fs::path& nome) { movimentos_.push_back({'K', nome, nome}); }

  // Every name a plain one the journal can hold.
  bool NomesValidos() const {
    for (const Movimento& m : movimentos_)
      if (!nomeValido(m.trabalho) || !nomeValido(m.dados)) return false;
    return true;
  }

  // The copies and the journal, on the disk before anything of the data
  // folder moves; false when they cannot be (the data folder untouched).
  bool Grava() {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(trabalho_ / kDiario, ec)) || !NomesValidos()) return false;
    if (!fs::create_directory(Guardados(), ec) || !fs::create_directory(trabalho_ / kCopias, ec)) return false;
    for (const Movimento& m : movimentos_)
      if (m.tipo == 'K' && !copiaNoDisco(dados_ / m.dados, trabalho_ / kCopias / m.trabalho)) return false;
    return SincronizaPasta(trabalho_ / kCopias) && SincronizaPasta(Guardados()) && SincronizaPasta(trabalho_) &&
           SincronizaPasta(trabalho_.parent_path()) && SincronizaPasta(dados_) && EscreveDiario(false);
  }

  // The moves in their order; false at the first that fails (falha names
  // it), which is then taken back by Desfaz.
  bool Executa(std::string& falha, const std::function<void()>& aoColocar) {
    for (const Movimento& m : movimentos_) {
      if (m.tipo == 'S') {
        if (!MoveArquivo(dados_ / m.dados, Guardados() / m.dados)) {
          falha = cp("Não foi possível retirar o arquivo ") + nome(m.dados) + cp(" da pasta de dados.");
          return false;
        }
      } else if (m.tipo == 'C') {
        if (!MoveArquivo(trabalho_ / m.trabalho, dados_ / m.dados)) {
          falha = cp("Não foi possível colocar o arquivo ") + nome(m.dados) + cp(" na pasta de dados.");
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
        !EscreveDiario(true))
      return false;
    passo(TPasso::Concluida);
    return true;
  }

  // Takes back whatever was done, newest first: the files put in go back to
  // the work folder, the copies over what the restore wrote, the files set
  // aside back to their place (never over a file that is there). The
  // journal goes once everything is back; false when something could not
  // be put back (it stays where it is, with the journal, for another try).
  bool Desfaz() {
    // Never under another program's feet: it would go on in files no longer
    // in the data folder.
    if (!EmUso().empty()) return false;
    bool tudo = true;
    for (auto it = movimentos_.rbegin(); it != movimentos_.rend(); ++it) {
      if (it->tipo != 'C') continue;
      const fs::path de = trabalho_ / it->trabalho, para = dados_ / it->dados;
      if (!existe(de) && existe(para)) tudo = MoveArquivo(para, de) && tudo;
    }
    for (const Movimento& m : movimentos_) {
      if (m.tipo != 'K') continue;
      const fs::path copia = trabalho_ / kCopias / m.trabalho;
      if (existe(copia)) tudo = MoveArquivo(copia, dados_ / m.dados) && tudo;
    }
    for (auto it = movimentos_.rbegin(); it != movimentos_.rend(); ++it) {
      if (it->tipo != 'S') continue;
      const fs::path separado = Guardados() / it->dados, lugar = dados_ / it->dados;
      if (!existe(separado)) continue;
      tudo = !existe(lugar) && MoveArquivo(separado, lugar) && tudo;
    }
    tudo = SincronizaPasta(dados_) && tudo;
    if (!tudo) return false;
    std::error_code ec;
    fs::remove(trabalho_ / kDiario, ec);
    SincronizaPasta(trabalho_);
    return !ec;
  }

  // The swap a work folder's journal lists; nullopt when it has none or one
  // this program did not write whole.
  static std::optional<TTroca> Le(const fs::path& dados, const fs::path& trabalho, bool& concluida) {
    std::string conteudo;
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(trabalho / kDiario, ec)) ||
        !platform::readWholeFile(trabalho / kDiario, conteudo))
      return std::nullopt;
    TTroca troca(dados, trabalho);
    std::vector<std::string> linhas;
    for (std::size_t i = 0; i < conteudo.size();) {
      const std::size_t fim = conteudo.find('\n', i);
      if (fim == std::string::npos) return std::nullopt;
      linhas.push_back(conteudo.substr(i, fim - i));
      i = fim + 1;
    }
    if (linhas.size() < 2 || linhas.front() != kCabecalho) return std::nullopt;
    std::size_t n = 1;
    for (; n < linhas.size() && linhas[n] != kFimDiario; ++n) {
      const std::string& l = linhas[n];
      const auto t1 = l.find('\t');
      if (l.size() < 3 || t1 != 1) return std::nullopt;
      const auto t2 = l.find('\t', 2);
      const fs::path a = l.substr(2, t2 == std::string::npos ? std::string::npos : t2 - 2);
      const fs::path b = t2 == std::string::npos ? a : fs::path(l.substr(t2 + 1));
      if (!nomeValido(a) || !nomeValido(b) || (l[0] != 'S' && l[0] != 'C' && l[0] != 'K')) return std::nullopt;
      troca.movimentos_.push_back({l[0], a, b});
    }
    if (n == linhas.size()) return std::nullopt;
    concluida = n + 1 < linhas.size() && linhas[n + 1] == kConcluida;
    return troca;
  }

private:
  struct Movimento {
    char tipo;
    fs::path trabalho;  // name in the work folder (set aside, copies: in their folders there)
    fs::path dados;     // name in the data folder
  };

  static bool existe(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
  }

  static bool nomeValido(const fs::path& p) {
    const std::string s = p.string();
    return !s.empty() && s != "." && s != ".." && s.find_first_of("/\t\r\n") == std::string::npos;
  }

  static std::string nome(const fs::path& p) { return platform::utf8ToCp1252(p.string()); }

  static bool copiaNoDisco(const fs::path& de, const fs::path& para) {
    std::error_code ec;
    if (!fs::copy_file(de, para, fs::copy_options::none, ec)) return false;
    const int fd = ::open(para.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
  }

  // The whole journal under another name, on the disk, then renamed over the
  // journal: a journal is always one this program wrote whole.
  bool EscreveDiario(bool concluida) const {
    std::string t = std::string(kCabecalho) + "\n";
    for (const Movimento& m : movimentos_) {
      t += m.tipo;
      t += "\t" + m.trabalho.string();
      if (m.tipo == 'C') t += "\t" + m.dados.string();
      t += "\n";
    }
    t += std::string(kFimDiario) + "\n";
    if (concluida) t += std::string(kConcluida) + "\n";
    const fs::path novo = trabalho_ / (std::string(kDiario) + ".novo");
    const int fd = ::open(novo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, t.data(), t.size()) == static_cast<ssize_t>(t.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(novo.c_str(), (trabalho_ / kDiario).c_str()) == 0;
    ok = ok && SincronizaPasta(trabalho_);
    if (ok && !concluida) passo(TPasso::Diario);
    return ok;
  }

  fs::path dados_;
  fs::path trabalho_;
  fs::path guardados_;
  std::vector<Movimento> movimentos_;
};

TRestauracaoCopia::TRestauracaoCopia() = default;

TRestauracaoCopia::~TRestauracaoCopia() { Conclui(); }

void TRestauracaoCopia::DefineAposPasso(std::function<void(TPasso)> f) { aposPasso() = std::move(f); }

void TRestauracaoCopia::Falhou(std::string texto) {
  if (falha_.empty()) falha_ = std::move(texto);
}

void TRestauracaoCopia::Avisa(const TInterrompidas& interrompidas) {
  if (!interrompidas.Alguma()) return;
  if (interrompidas.restantes.empty()) {
    platform::showMessage(u("A última restauração de cópia de segurança foi interrompida antes de terminar. Nada "
                            "foi restaurado: os arquivos da pasta de dados estão como estavam antes dela."),
                          platform::DialogType::Information);
    return;
  }
  platform::showMessage(u("A última restauração de cópia de segurança foi interrompida antes de terminar, e não "
                          "foi possível devolver todos os arquivos anteriores à pasta de dados; os que faltam "
                          "estão em ") +
                            platform::cp1252ToQString(interrompidas.restantes) + u("."),
                        platform::DialogType::Warning);
}

std::string TRestauracaoCopia::TextoEmUso(const std::vector<std::string>& nomes) {
  if (nomes.empty()) return {};
  std::string lista;
  for (std::size_t i = 0; i < nomes.size(); ++i)
    lista += (i == 0 ? "" : i + 1 == nomes.size() ? " e " : ", ") + nomes[i];
  if (nomes.size() == 1)
    return cp("Nada foi restaurado: o arquivo ") + lista +
           cp(" está em uso por outro programa ou por outra execução deste programa. Feche-o e tente novamente.");
  return cp("Nada foi restaurado: os arquivos ") + lista +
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
  bool tempCriada = false;
  for (const fs::path& pasta : pastas) {
    // A restore at work, in this copy of the program or another, keeps its
    // folder; an ended one's is this run's to clear.
    TMarcaExecucao marca;
    if (!marca.Assume(pasta / kMarca)) continue;
    tempCriada = marca.Texto().find(platform::utf8ToCp1252(std::string(kTempCriada))) != std::string::npos || tempCriada;
    std::error_code e;
    bool concluida = false;
    if (std::optional<TTroca> troca = TTroca::Le(dados, pasta, concluida)) {
      if (!concluida) {
        if (!troca->Desfaz()) {
          interrompidas.restantes = TextoCaminho(troca->Guardados());
          continue;
        }
        ++interrompidas.desfeitas;
      }
      fs::remove_all(pasta, e);
      continue;
    }
    if (fs::exists(fs::symlink_status(pasta / kDiario, e))) {
      // A journal this program cannot read: nothing is touched.
      interrompidas.restantes = TextoCaminho(pasta);
      continue;
    }
    // No journal: nothing of the data folder was moved by this restore. The
    // files an earlier version set aside and could not put back are the
    // clerk's: they stay, with the folder that holds them.
    bool guardados = false;
    std::vector<fs::path> sobras;
    for (fs::directory_iterator it(pasta, e), fim; !e && it != fim; it.increment(e)) {
      const fs::path& p = it->path();
      std::error_code v;
      if (p.filename() == kMarca) continue;
      if (comeca(p, kGuardados) && diretorio(p) && !fs::is_empty(p, v)) guardados = true;
      else sobras.push_back(p);
    }
    for (const fs::path& p : sobras) fs::remove_all(p, e);
    if (!guardados) {
      fs::remove(pasta / kMarca, e);
      fs::remove(pasta, e);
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
  const fs::path temp = DiretorioTemporario();
  std::error_code ec;
  criouTemp_ = !fs::exists(fs::symlink_status(temp, ec));
  fs::create_directories(temp, ec);
  for (int i = 0;; ++i) {
    trabalho_ = temp / (std::string(kPastaTrabalho) + (i ? "-" + std::to_string(i) : std::string()));
    if (fs::exists(fs::symlink_status(trabalho_, ec))) continue;
    if (fs::create_directory(trabalho_, ec)) break;
    if (ec != std::errc::file_exists) return false;
  }
  std::string texto = cp("Pasta de trabalho da restauração de cópia de segurança; apagada ao fim da restauração.\r\n");
  if (criouTemp_) texto += platform::utf8ToCp1252(std::string(kTempCriada)) + "\r\n";
  return marca_.Cria(trabalho_ / kMarca, texto);
}

int TRestauracaoCopia::Descompacta(const std::string& arquivo, VeskProgresso progresso) {
  // Only into a work folder of its own.
  if (!usado_ || trabalho_.empty()) return 0;
  const std::string destino = TextoCaminho(trabalho_);
  try {
    return Descomprimir(arquivo.c_str(), destino.c_str(), progresso);
  } catch (...) {
    return 0;
  }
}

fs::path TRestauracaoCopia::ArquivoNaPasta(const std::string& nome) const {
  return platform::resolveNoCase(trabalho_ / platform::cp1252ToUtf8(nome));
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
    Falhou(cp("Não foi possível ler o banco de dados VESK.FDB da cópia de segurança: ") + e.text());
    return false;
  }
}

void TRestauracaoCopia::Desfaz(TTroca& troca) {
  if (troca.Desfaz()) return;
  guardaTrabalho_ = true;
  falha_ += cp("\nNão foi possível devolver todos os arquivos anteriores à pasta de dados; os que faltam estão em ") +
            TextoCaminho(troca.Guardados()) + ".";
}

bool TRestauracaoCopia::RestauraBancoCompleto(const std::function<void(int, int)>& progresso) {
  if (!controle_ || !controle_->connected()) {
    Falhou(cp("A cópia de segurança não contém o banco de dados VESK.FDB."));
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
    if (arquivo.parent_path() != trabalho_ || !fs::is_regular_file(fs::symlink_status(arquivo, ec))) {
      Falhou(cp("O arquivo ") + nome + cp(" não está na cópia de segurança."));
      return false;
    }
    if (!Sadio(arquivo)) return false;
    arquivos.emplace_back(arquivo, nome);
  }
  const fs::path controle = ArquivoNaPasta("VESK.FDB");

  TColecao::FechaConexoes();
  const fs::path dados = DiretorioDados();
  TTroca troca(dados, trabalho_);
  bool semLista = false;
  const std::vector<fs::path> atuais = bancosDaPasta(dados, &semLista);
  if (semLista) {
    Falhou(cp("Não foi possível ler a pasta de dados."));
    return false;
  }
  for (const fs::path& atual : atuais) troca.Separa(atual.filename());
  for (const auto& [arquivo, nome] : arquivos) troca.Coloca(arquivo.filename(), platform::cp1252ToUtf8(nome));
  troca.Coloca(controle.filename(), TColecao::ArquivoControle);
  // No file another process holds is set aside or replaced; while the swap
  // runs this process holds them, so none is taken meanwhile.
  std::vector<std::string> emUso;
  const std::vector<platform::fb::detail::FileLock> travas = trava(atuais, emUso);
  if (!emUso.empty()) {
    Falhou(TextoEmUso(emUso));
    return false;
  }
  if (!troca.NomesValidos()) {
    Falhou(cp("A pasta de dados contém um arquivo de nome inválido."));
    return false;
  }
  if (!troca.Grava()) {
    Falhou(cp("Não foi possível preparar a troca dos arquivos da pasta de dados."));
    Desfaz(troca);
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
    Desfaz(troca);
    return false;
  }
  if (progresso) progresso(maximo, maximo);
  return true;
}

int TRestauracaoCopia::RestauraDeclaracao() {
  std::vector<fs::path> bancos;
  std::error_code ec;
  for (fs::directory_iterator it(trabalho_, ec), fim; !ec && it != fim; it.increment(ec)) {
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
  TColecao::FechaConexoes();
  const fs::path dados = DiretorioDados();
  const fs::path destino = platform::resolveNoCase(dados / platform::cp1252ToUtf8(proprio));
  const fs::path controle = platform::resolveNoCase(dados / TColecao::ArquivoControle);
  TTroca troca(dados, trabalho_);
  troca.Copia(controle.filename());
  std::vector<fs::path> atuais;
  if (fs::exists(fs::symlink_status(destino, ec))) {
    troca.Separa(destino.filename());
    atuais.push_back(destino);
  }
  troca.Coloca(arquivo.filename(), destino.filename());
  std::vector<std::string> emUso;
  std::vector<platform::fb::detail::FileLock> travaControle = trava({controle}, emUso);
  const std::vector<platform::fb::detail::FileLock> travas = trava(atuais, emUso);
  if (!emUso.empty()) {
    Falhou(TextoEmUso(emUso));
    return 0;
  }
  if (!troca.Grava()) {
    Falhou(cp("Não foi possível preparar a troca dos arquivos da pasta de dados."));
    Desfaz(troca);
    return 0;
  }
  std::string falha;
  if (!troca.Executa(falha, {})) {
    Falhou(falha);
    Desfaz(troca);
    return 0;
  }
  // The catalogue's own connection checks its file first, in a helper
  // process that must be able to take it.
  travaControle.clear();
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
    Falhou(cp("Não foi possível registrar a declaração no banco de dados VESK.FDB."));
    Desfaz(troca);
    return 0;
  }
  if (!troca.Conclui()) {
    Falhou(cp("Não foi possível gravar no disco o arquivo da cópia de segurança."));
    Desfaz(troca);
    return 0;
  }
  return 1;
}

// A swap this restore left unfinished (its run went on after a failure it
// could not handle) is taken back before the work folder goes.
void TRestauracaoCopia::DesfazPendente() {
  bool concluida = false;
  std::optional<TTroca> troca = TTroca::Le(DiretorioDados(), trabalho_, concluida);
  if (!troca || concluida) return;
  Desfaz(*troca);
}

void TRestauracaoCopia::Conclui() {
  controle_.reset();
  if (!usado_ || guardaTrabalho_) return;
  if (!trabalho_.empty()) DesfazPendente();
  if (guardaTrabalho_) return;
  usado_ = false;
  std::error_code ec;
  if (!trabalho_.empty()) fs::remove_all(trabalho_, ec);
  marca_.Solta();
  // Only when empty.
  if (criouTemp_) fs::remove(DiretorioTemporario(), ec);
}

} // namespace vesk
