#include "vesk2010/wizards/RestauracaoCopia.h"

#include "platform/Cp1252.h"
#include "platform/EventPump.h"
#include "platform/Paths.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/wizards/CopiaSeguranca.h"

#include <QDateTime>

#include <algorithm>
#include <fstream>
#include <iterator>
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

// The work folder of a restore: ".restauracao" in TEMP (with "-1", "-2"...
// when that name is taken), holding the file that marks it as the
// restore's. The mark says too whether the restore made TEMP.
constexpr std::string_view kPastaTrabalho = ".restauracao";
constexpr const char* kMarca = "restauracao.marca";
constexpr std::string_view kTempCriada = "TEMP criada pela restauração";
// Files of the data folder set aside in the work folder (TTroca).
constexpr std::string_view kGuardados = ".anteriores";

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

bool marcaTempCriada(const fs::path& marca) {
  std::ifstream f(marca, std::ios::binary);
  const std::string conteudo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return conteudo.find(platform::utf8ToCp1252(std::string(kTempCriada))) != std::string::npos;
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

// The moves of one restore, so that they can be taken back: files of the
// data folder set aside into a folder of the work folder, and files of the
// work folder put in their place.
class TRestauracaoCopia::TTroca {
public:
  explicit TTroca(const fs::path& trabalho) {
    std::error_code ec;
    for (int i = 0;; ++i) {
      guardados_ = trabalho / (".anteriores" + (i ? "-" + std::to_string(i) : std::string()));
      if (!fs::exists(guardados_, ec)) break;
    }
  }

  const fs::path& Guardados() const { return guardados_; }

  bool Separa(const fs::path& arquivo) {
    std::error_code ec;
    if (!fs::is_directory(guardados_, ec) && !fs::create_directory(guardados_, ec)) return false;
    const fs::path destino = guardados_ / arquivo.filename();
    if (!MoveArquivo(arquivo, destino)) return false;
    separados_.emplace_back(arquivo, destino);
    return true;
  }

  bool Coloca(const fs::path& de, const fs::path& para) {
    if (!MoveArquivo(de, para)) return false;
    colocados_.emplace_back(de, para);
    return true;
  }

  // Everything back where it was, newest first; false when something could
  // not be put back (it stays where it is).
  bool Desfaz() {
    bool tudo = true;
    for (auto it = colocados_.rbegin(); it != colocados_.rend(); ++it) tudo = MoveArquivo(it->second, it->first) && tudo;
    colocados_.clear();
    for (auto it = separados_.rbegin(); it != separados_.rend(); ++it) tudo = MoveArquivo(it->second, it->first) && tudo;
    separados_.clear();
    return tudo;
  }

private:
  fs::path guardados_;
  std::vector<std::pair<fs::path, fs::path>> separados_;  // (place in the data folder, set aside)
  std::vector<std::pair<fs::path, fs::path>> colocados_;  // (work folder, data folder)
};

TRestauracaoCopia::TRestauracaoCopia() = default;

TRestauracaoCopia::~TRestauracaoCopia() { Conclui(); }

void TRestauracaoCopia::Falhou(std::string texto) {
  if (falha_.empty()) falha_ = std::move(texto);
}

void TRestauracaoCopia::LimpaSobras() {
  const fs::path temp = DiretorioTemporario();
  if (!diretorio(temp)) return;
  std::error_code ec;
  std::vector<fs::path> pastas;
  for (fs::directory_iterator it(temp, ec), fim; !ec && it != fim; it.increment(ec))
    if (pastaDaRestauracao(it->path())) pastas.push_back(it->path());
  bool tempCriada = false;
  for (const fs::path& pasta : pastas) {
    const fs::path marca = pasta / kMarca;
    tempCriada = marcaTempCriada(marca) || tempCriada;
    // The data folder's files that a restore could not put back are the
    // clerk's: they stay, with the folder that holds them.
    bool guardados = false;
    std::vector<fs::path> sobras;
    std::error_code e;
    for (fs::directory_iterator it(pasta, e), fim; !e && it != fim; it.increment(e)) {
      const fs::path& p = it->path();
      std::error_code v;
      if (p.filename() == kMarca) continue;
      if (comeca(p, kGuardados) && diretorio(p) && !fs::is_empty(p, v)) guardados = true;
      else sobras.push_back(p);
    }
    for (const fs::path& p : sobras) fs::remove_all(p, e);
    if (!guardados) {
      fs::remove(marca, e);
      fs::remove(pasta, e);
    }
  }
  // Only when empty.
  if (tempCriada) fs::remove(temp, ec);
}

bool TRestauracaoCopia::PreparaPastaTrabalho() {
  if (controle_) controle_.reset();
  LimpaSobras();
  usado_ = true;
  guardaTrabalho_ = false;
  const fs::path temp = DiretorioTemporario();
  std::error_code ec;
  criouTemp_ = !fs::exists(fs::symlink_status(temp, ec));
  fs::create_directories(temp, ec);
  for (int i = 0;; ++i) {
    trabalho_ = temp / (std::string(kPastaTrabalho) + (i ? "-" + std::to_string(i) : std::string()));
    if (!fs::exists(fs::symlink_status(trabalho_, ec))) break;
  }
  if (!fs::create_directory(trabalho_, ec)) return false;
  std::ofstream marca(trabalho_ / kMarca, std::ios::binary);
  marca << cp("Pasta de trabalho da restauração de cópia de segurança; apagada ao fim da restauração.\r\n");
  if (criouTemp_) marca << platform::utf8ToCp1252(std::string(kTempCriada)) << "\r\n";
  marca.close();
  return marca.good();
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
  TTroca troca(trabalho_);
  const int maximo = static_cast<int>(arquivos.size()) + 1;
  try {
    std::vector<fs::path> atuais;
    std::error_code ec;
    for (fs::directory_iterator it(dados, ec), fim; !ec && it != fim; it.increment(ec)) {
      const std::string nome = maiusculo(it->path());
      std::error_code e;
      if (nome.size() >= 8 && nome.compare(0, 4, "VESK") == 0 && nome.compare(nome.size() - 4, 4, ".FDB") == 0 &&
          nome != TColecao::ArquivoModelo && it->is_regular_file(e))
        atuais.push_back(it->path());
    }
    if (ec) {
      Falhou(cp("Não foi possível ler a pasta de dados."));
      return false;
    }
    for (const fs::path& atual : atuais)
      if (!troca.Separa(atual)) {
        Falhou(cp("Não foi possível retirar o arquivo ") + platform::utf8ToCp1252(atual.filename().string()) +
               cp(" da pasta de dados."));
        Desfaz(troca);
        return false;
      }
    int posicao = 0;
    for (const auto& [arquivo, nome] : arquivos) {
      if (!troca.Coloca(arquivo, dados / platform::cp1252ToUtf8(nome))) {
        Falhou(cp("Não foi possível colocar o arquivo ") + nome + cp(" na pasta de dados."));
        Desfaz(troca);
        return false;
      }
      if (progresso) progresso(++posicao, maximo);
    }
    if (!troca.Coloca(controle, dados / TColecao::ArquivoControle)) {
      Falhou(cp("Não foi possível colocar o arquivo VESK.FDB na pasta de dados."));
      Desfaz(troca);
      return false;
    }
    if (progresso) progresso(maximo, maximo);
  } catch (...) {
    Falhou(cp("Não foi possível colocar os arquivos da cópia de segurança na pasta de dados."));
    Desfaz(troca);
    return false;
  }
  return true;
}

int TRestauracaoCopia::RestauraDeclaracao(TColecaoVesk& catalogo) {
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

  TColecao::DesligaBancoDeclaracao();
  const fs::path destino = platform::resolveNoCase(DiretorioDados() / platform::cp1252ToUtf8(proprio));
  TTroca troca(trabalho_);
  if (fs::exists(destino, ec) && !troca.Separa(destino)) {
    Falhou(cp("Não foi possível retirar o arquivo ") + proprio + cp(" da pasta de dados."));
    return 0;
  }
  if (!troca.Coloca(arquivo, destino)) {
    Falhou(cp("Não foi possível colocar o arquivo ") + proprio + cp(" na pasta de dados."));
    Desfaz(troca);
    return 0;
  }
  bool gravou = false;
  try {
    catalogo.AtualizaControle(vesk);
    gravou = !TColecao::BancoControleInutilizavel() && !vesk.ObtemVeskDk().empty();
  } catch (...) {
  }
  if (!gravou) {
    Falhou(cp("Não foi possível registrar a declaração no banco de dados VESK.FDB."));
    Desfaz(troca);
    return 0;
  }
  return 1;
}

void TRestauracaoCopia::Conclui() {
  controle_.reset();
  if (!usado_ || guardaTrabalho_) return;
  usado_ = false;
  std::error_code ec;
  if (!trabalho_.empty()) fs::remove_all(trabalho_, ec);
  // Only when empty.
  if (criouTemp_) fs::remove(DiretorioTemporario(), ec);
}

} // namespace vesk
