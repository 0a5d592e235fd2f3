#include "vesk2010/wizards/restauracao/RestauracaoCopia.h"

#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Paths.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbNormalClose.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/banco/TextoCampo.h"
#include "vesk2010/model/declaracao/CabecalhoCatalogo.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/wizards/CopiaSeguranca.h"
#include "vesk2010/model/trabalho/JuizoRestauracoes.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/model/trabalho/PortaoDados.h"
#include "vesk2010/model/trabalho/TextosRestauracao.h"
#include "vesk2010/model/trabalho/OperacoesArquivo.h"
#include "vesk2010/model/trabalho/RegistroTrabalho.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace vesk {

namespace fs = std::filesystem;
namespace textos = textos_restauracao;
using platform::fb::Database;
using platform::fb::Query;
using platform::fb::Transaction;

namespace {

std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

std::string maiusculo(const fs::path& p) { return platform::cp1252UpperText(platform::utf8ToCp1252(p.filename().string())); }

// The work folder of a restore and its mark (JuizoRestauracoes.h), in
// sight: what a restore leaves there can be found. The mark says too
// whether the restore made TEMP.
constexpr std::string_view kPastaTrabalho = kPastaRestauracao;
constexpr std::string_view kMarca = kMarcaRestauracao;
constexpr std::string_view kTempCriada = "TEMP criada pela restauração";

std::function<void(TRestauracaoCopia::TPasso)>& aposPasso() {
  static std::function<void(TRestauracaoCopia::TPasso)> f;
  return f;
}

void passo(TRestauracaoCopia::TPasso p) {
  if (aposPasso()) aposPasso()(p);
}

bool tempCriada(const std::string& textoMarca) {
  return textoMarca.find(platform::utf8ToCp1252(std::string(kTempCriada))) != std::string::npos;
}

// The declaration databases of the data folder a whole restore sets aside:
// "VESK*.FDB" in any case but the template, listed through the folder's
// door (falha: why they could not be).
std::vector<fs::path> bancosDaPasta(std::string* falha = nullptr) {
  std::vector<fs::path> bancos;
  const TPastaDados::TLista lista = TPastaDados::Lista();
  for (const fs::directory_entry& e : lista.entradas) {
    const std::string nome = maiusculo(e.path());
    std::error_code erro;
    if (nome.size() >= 8 && nome.compare(0, 4, "VESK") == 0 && nome.compare(nome.size() - 4, 4, ".FDB") == 0 &&
        nome != TColecao::ArquivoModelo && e.is_regular_file(erro))
      bancos.push_back(e.path());
  }
  if (falha) *falha = lista ? std::string() : lista.motivo;
  std::sort(bancos.begin(), bancos.end());
  return bancos;
}

// A database of the archive, with the program's user.
std::unique_ptr<Database> abreBanco(const fs::path& arquivo) {
  auto banco = std::make_unique<Database>(arquivo.string());
  banco->addParam(std::string("user_name=") + TColecao::UsuarioBanco);
  banco->addParam(std::string("password=") + TColecao::SenhaBanco);
  banco->connect();
  return banco;
}

// TEMP of the data folder, where it was made by a restore and nothing else is
// in it, goes.
void removeTempCriada(bool criada) {
  if (criada) TPastaDados::RemoveTemporariaVazia();
}

// A work folder of a version before journals, holding files of the data
// folder it set aside and could not put back: it stays with them, and with
// whatever else is not the restore's own; what is goes. True when there
// were such files.
bool guardaAnteriores(TPastaTrabalho& pasta) {
  std::error_code ec;
  bool guardados = false;
  for (fs::directory_iterator it(pasta.Pasta(), ec), fim; !ec && it != fim; it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string nome = p.filename().string();
    std::error_code e;
    if ((nome.starts_with("anteriores") || nome.starts_with(".anteriores")) && PastaSimples(p) && !fs::is_empty(p, e))
      guardados = true;
  }
  if (!guardados) return false;
  std::vector<fs::path> proprios = PropriosDoTrabalho(pasta);
  // Its own folders stay, holding what is not its own; the record that
  // tells whose the rest is goes with the files it names.
  std::erase_if(proprios, [](const fs::path& p) { return p == TTroca::kGuardados || p == TTroca::kCopias; });
  pasta.RemoveDentro(proprios);
  return true;
}

} // namespace

TRestauracaoCopia::TInterrompidas::TInterrompidas() = default;
TRestauracaoCopia::TInterrompidas::~TInterrompidas() = default;
TRestauracaoCopia::TInterrompidas::TInterrompidas(TInterrompidas&&) noexcept = default;
TRestauracaoCopia::TInterrompidas& TRestauracaoCopia::TInterrompidas::operator=(TInterrompidas&&) noexcept = default;

TRestauracaoCopia::TRestauracaoCopia() = default;

TRestauracaoCopia::~TRestauracaoCopia() { Conclui(); }

void TRestauracaoCopia::DefineAposPasso(std::function<void(TPasso)> f) {
  aposPasso() = std::move(f);
  if (!aposPasso()) {
    TTroca::DefineAposPasso({});
    return;
  }
  TTroca::DefineAposPasso([](TTroca::Passo p) {
    switch (p) {
      case TTroca::Passo::Diario: passo(TPasso::Diario); break;
      case TTroca::Passo::Movimento: passo(TPasso::Movimento); break;
      case TTroca::Passo::Escrita: passo(TPasso::Catalogo); break;
      case TTroca::Passo::Concluida: passo(TPasso::Concluida); break;
      case TTroca::Passo::Desfeita: passo(TPasso::Desfeita); break;
    }
  });
}

void TRestauracaoCopia::DefineEspacoLivre(std::optional<std::uintmax_t> bytes) { vesk::DefineEspacoLivre(bytes); }

void TRestauracaoCopia::Falhou(std::string t) {
  if (falha_.empty()) falha_ = std::move(t);
}

std::string TRestauracaoCopia::TextoInterrompidas(const TInterrompidas& interrompidas) {
  // Each thing said once, however many restores it holds for.
  std::string t;
  std::vector<std::string> ditos;
  for (const std::string& aviso : interrompidas.avisos) {
    if (std::find(ditos.begin(), ditos.end(), aviso) != ditos.end()) continue;
    ditos.push_back(aviso);
    t += (t.empty() ? "" : "\r\r") + aviso;
  }
  if (!interrompidas.bloqueio.empty()) t += (t.empty() ? "" : "\r\r") + interrompidas.bloqueio;
  return t;
}

void TRestauracaoCopia::Avisa(TInterrompidas& interrompidas) {
  if (interrompidas.Alguma()) {
    const bool grave = interrompidas.Bloqueia() ||
                       std::any_of(interrompidas.avisos.begin(), interrompidas.avisos.end(), [](const std::string& a) {
                         return a != textos::Interrompida() && a != textos::InterrompidaConcluida({});
                       });
    platform::showMessage(platform::cp1252ToQString(TextoInterrompidas(interrompidas)),
                          grave ? platform::DialogType::Warning : platform::DialogType::Information);
  }
  // Told: their work folders go. A kill before this point tells them again.
  for (std::unique_ptr<TPastaTrabalho>& pasta : interrompidas.pastas) {
    const bool criada = tempCriada(pasta->Marca().Texto());
    if (RemoveTrabalho(*pasta)) removeTempCriada(criada);
  }
  interrompidas.pastas.clear();
  interrompidas.avisos.clear();
}

std::string TRestauracaoCopia::TextoEmUso(const std::vector<std::string>& nomes) {
  return textos::NadaRestauradoEmUso(nomes);
}

TRestauracaoCopia::TEmUso TRestauracaoCopia::EmUso(bool completo) {
  TEmUso r;
  // Nothing of the data folder is listed or opened before its door's gate
  // lets through.
  r.bloqueio = TPastaDados::Bloqueio();
  if (!r.bloqueio.empty()) return r;
  std::vector<fs::path> arquivos;
  if (completo) arquivos = bancosDaPasta();
  else if (const TPastaDados::TArquivo controle = TPastaDados::Arquivo(TColecao::ArquivoControle))
    arquivos.push_back(controle.caminho);
  for (const fs::path& p : arquivos)
    if (platform::fb::detail::heldElsewhere(p.string()))
      r.nomes.push_back(platform::utf8ToCp1252(p.filename().string()));
  return r;
}

TRestauracaoCopia::TInterrompidas TRestauracaoCopia::LimpaSobras(bool noInicio) {
  using S = TRestauracaoVista::Situacao;
  TInterrompidas r;
  const fs::path temp = TPastaDados::Temporaria();
  // What ended runs left half made or half removed goes. A restore ended
  // while its work folder was being made is told all the same: the restore
  // asked for never happened.
  // A folder being removed holds only what its run made, unless something
  // came in since: that is kept in sight, never removed with it.
  const auto removeAcabada = [](TPastaTrabalho& pasta) {
    RecolheEstranhos(pasta.Pasta(), pasta.Marca().Legivel() ? FichaDaMarca(pasta.Marca().Texto()) : std::string());
    return RemoveTrabalho(pasta);
  };
  bool tempDaRestauracao = false;
  for (std::string_view base : {kPastaRestauracao, kPastaRestauracaoOculta})
    for (const TPastaTrabalho::TRemovida& removida : TPastaTrabalho::LimpaInacabadas(temp, base, kMarca, removeAcabada)) {
      tempDaRestauracao = tempCriada(removida.texto) || tempDaRestauracao;
      if (removida.fase == TPastaTrabalho::Fase::Nascendo) r.avisos.push_back(textos::Interrompida());
    }
  removeTempCriada(tempDaRestauracao);

  TJuizoRestauracoes juizo = JulgaRestauracoes();
  // What no start of this user can take back stands in the way first.
  if (!juizo.naoListada.empty()) {
    r.bloqueio = TPortaoDados::Bloqueio(juizo, noInicio);
    return r;
  }
  for (const TRestauracaoVista& v : juizo.vistas)
    if (v.Impede() && v.situacao != S::Quente) {
      r.bloqueio = TPortaoDados::Bloqueio(juizo, noInicio);
      return r;
    }
  // Newest first: an older swap is taken back only over a data folder that
  // the newer ones left as they found them.
  std::stable_sort(juizo.vistas.begin(), juizo.vistas.end(), [](const TRestauracaoVista& a, const TRestauracaoVista& b) {
    const std::int64_t ia = a.troca ? a.troca->Instante() : 0, ib = b.troca ? b.troca->Instante() : 0;
    return ia > ib;
  });
  for (TRestauracaoVista& v : juizo.vistas) {
    if (v.situacao == S::Propria) continue;
    auto pasta = std::make_unique<TPastaTrabalho>();
    if (!pasta->Assume(v.pasta, v.base, kMarca)) {
      // Held meanwhile by another run: judged again below.
      if (v.situacao == S::Quente && errno != EAGAIN) {
        r.bloqueio = textos::InterrompidaSemPermissao(v.semPermissao.empty() ? v.pasta / kMarca : v.semPermissao);
        return r;
      }
      continue;
    }
    // Read again under the mark now held: it is this run's to judge.
    const auto ficha = pasta->Marca().Legivel() ? std::optional<std::string>(FichaDaMarca(pasta->Marca().Texto()))
                                                : std::optional<std::string>();
    TLeituraDiario leitura = TPastaDados::LeDiario(v.pasta, ficha);
    if (leitura.resultado != TLeituraDiario::Resultado::Lido) {
      if (leitura.resultado != TLeituraDiario::Resultado::Ausente) {
        // Changed since the look: nothing is touched, and the look below
        // says why.
        continue;
      }
      // No journal: nothing of the data folder was moved by this restore.
      // The files a version before journals set aside and could not put
      // back are the clerk's: they stay, with the folder that holds them.
      if (guardaAnteriores(*pasta)) continue;
      // Ended before it moved anything: the clerk is told all the same, as
      // the restore asked for never happened, and what was in its work
      // folder and is not its own is kept in sight. What cannot be moved
      // stays there, with the folder, for the next start.
      const TTroca::TDesfazimento d = RecolheEstranhos(v.pasta, ficha.value_or(std::string()));
      r.avisos.push_back(textos::InterrompidaDesfeita(d));
      if (d.completo) r.pastas.push_back(std::move(pasta));
      continue;
    }
    TTroca& troca = *leitura.troca;
    TTroca::TDesfazimento d;
    // Complete, or taken back, and ended before it was told; the work
    // folder goes once told, with nothing in it the journal does not
    // account for.
    if (troca.Concluida() || troca.Desfeita()) troca.Recolhe(d);
    else d = troca.Desfaz();
    if (troca.Concluida()) {
      // What could not be put in sight stays where it is, in the work
      // folder, which stays too: the next start tries again.
      r.avisos.push_back(textos::InterrompidaConcluida(d));
      if (d.completo) r.pastas.push_back(std::move(pasta));
      continue;
    }
    if (!d.completo) {
      r.bloqueio = textos::InterrompidaImpedida(d);
      return r;
    }
    r.avisos.push_back(textos::InterrompidaDesfeita(d));
    r.pastas.push_back(std::move(pasta));
  }
  // The start goes on only where the gate lets everything through: the
  // work folders just taken are this run's now.
  r.bloqueio = TPortaoDados::Bloqueio(JulgaRestauracoes(), noInicio);
  return r;
}

bool TRestauracaoCopia::PreparaPastaTrabalho() {
  controle_.reset();
  TInterrompidas interrompidas = LimpaSobras();
  Avisa(interrompidas);
  usado_ = true;
  trabalho_.clear();
  if (interrompidas.Bloqueia()) {
    Falhou(cp("Nada foi restaurado. ") + interrompidas.bloqueio);
    usado_ = false;
    return false;
  }
  const fs::path temp = TPastaDados::Temporaria();
  struct stat st {};
  criouTemp_ = false;
  if (::lstat(temp.c_str(), &st) == 0) {
    // The swap renames between the work folder and the data folder: only a
    // plain folder of the data folder's own disk will do.
    if (S_ISLNK(st.st_mode)) {
      Falhou(textos::NadaRestauradoPastaLigada(temp));
      usado_ = false;
      return false;
    }
    if (!S_ISDIR(st.st_mode)) {
      Falhou(textos::NadaRestauradoTempArquivo(temp));
      usado_ = false;
      return false;
    }
    if (!TPastaDados::MesmoDisco(temp)) {
      Falhou(textos::NadaRestauradoOutroDisco(temp));
      usado_ = false;
      return false;
    }
  } else if (::mkdir(temp.c_str(), 0755) == 0) {
    criouTemp_ = true;
    Operou();
    TPastaDados::Sincroniza();
  }
  ficha_ = TextoAleatorio(16);  // a token no other run has
  std::string t = cp("Pasta de trabalho da restauração de cópia de segurança; apagada ao fim da restauração.\r\n");
  if (criouTemp_) t += platform::utf8ToCp1252(std::string(kTempCriada)) + "\r\n";
  t += std::string(kFichaMarca) + ficha_ + "\r\n";
  // No mark, no restore: what it would leave could never be told apart.
  const auto descompactada = [&] {
    if (::mkdir((pasta_.Pasta() / TTroca::kDescompactada).c_str(), 0755) != 0) return false;
    Operou();
    return true;
  };
  if (ficha_.empty() || !pasta_.Cria(temp, kPastaTrabalho, kMarca, t) || !descompactada()) {
    const int erro = errno;
    RemoveTrabalho(pasta_);
    removeTempCriada(criouTemp_);
    usado_ = false;
    Falhou(textos::NadaRestauradoSemPasta(temp, erro));
    return false;
  }
  trabalho_ = pasta_.Pasta();
  return true;
}

int TRestauracaoCopia::Descompacta(const std::string& arquivo, VeskProgresso progresso) {
  // Only into a folder of its own, which holds nothing of the restore's.
  if (!usado_ || trabalho_.empty() || !pasta_.Mantida()) return 0;
  const fs::path pasta = trabalho_ / TTroca::kDescompactada;
  const std::string destino = TextoCaminho(pasta);
  arquivo_ = arquivo;
  // Every file the archive is unpacked into is recorded as the restore's
  // own before it has its name: only those go with the work folder, and a
  // kill at any step leaves none unrecorded (kept in sight as anyone's).
  TRegistroTrabalho registro(trabalho_, ficha_);
  int r = 0;
  try {
    const platform::AtomicFile::NameWatch nomes(
        pasta, [&registro](const fs::path& alvo, const fs::path&, std::optional<ino_t> numero) {
          return !numero || registro.RegistraNumero(fs::path(TTroca::kDescompactada) / alvo.filename(), *numero);
        });
    r = Descomprimir(arquivo.c_str(), destino.c_str(), progresso);
  } catch (...) {
    return 0;
  }
  // The catalogue under the name the program gives it everywhere, whatever
  // case the archive wrote it in: recorded under that name first.
  if (r == 1) {
    const fs::path controle = platform::resolveNoCase(pasta / TColecao::ArquivoControle);
    struct stat st {};
    if (controle.filename() != TColecao::ArquivoControle && ::lstat(controle.c_str(), &st) == 0 &&
        registro.RegistraNumero(fs::path(TTroca::kDescompactada) / TColecao::ArquivoControle, st.st_ino))
      RenomeiaSemSubstituir(controle, pasta / TColecao::ArquivoControle);
  }
  // Every file there, recorded as it is now.
  if (r == 1) {
    std::vector<fs::path> arquivos;
    std::error_code ec;
    for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
      std::error_code e;
      if (it->is_regular_file(e) && !it->is_symlink(e))
        arquivos.push_back(fs::path(TTroca::kDescompactada) / it->path().filename());
    }
    std::sort(arquivos.begin(), arquivos.end());
    errno = 0;
    if (ec || !registro.Registra(arquivos)) {
      Falhou(textos::NaoGravada(trabalho_, ec ? ec.value() : errno ? errno : EIO));
      return 0;
    }
  }
  return r;
}

fs::path TRestauracaoCopia::ArquivoNaPasta(const std::string& nome) const {
  return platform::resolveNoCase(trabalho_ / TTroca::kDescompactada / platform::cp1252ToUtf8(nome));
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
  Falhou(textos::NadaRestauradoSemPreparo(erro));
}

void TRestauracaoCopia::Desfaz() {
  if (!troca_) return;
  const TTroca::TDesfazimento d = troca_->Desfaz();
  troca_.reset();
  if (d.completo) {
    falha_ += "\n" + textos::ComoEstava(d);
    return;
  }
  // The work folder stays with its journal: the next look takes it back.
  impedida_ = true;
  falha_ += cp("\nA troca não pôde ser desfeita: ") + textos::Impedimento(d, false);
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
    for (q.first(); !q.eof(); q.next()) nomes.push_back(TextoCampo(q.field("ARQUIVO")));
    q.close();
    t.commit();
  } catch (const platform::fb::Error& e) {
    Falhou(cp("Não foi possível ler o catálogo da cópia de segurança: ") + e.text());
    return false;
  }
  controle_.reset();

  // Every file the archive's catalogue names: a plain declaration database
  // name, unpacked here and sound. Nothing of the data folder is touched yet.
  const fs::path descompactada = trabalho_ / TTroca::kDescompactada;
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
  // A backup holds the catalogue and the declarations it names, nothing
  // else: another file means the archive is not one this program wrote.
  vistos.push_back("VESK.FDB");
  if (!SoEsperados(vistos)) return false;
  const fs::path controle = ArquivoNaPasta("VESK.FDB");

  TColecao::FechaConexoes();
  std::string motivo;
  troca_ = TPastaDados::Troca(trabalho_, ficha_, motivo);
  if (!troca_) {
    Falhou(cp("Nada foi restaurado. ") + motivo);
    return false;
  }
  TTroca& troca = *troca_;
  const std::vector<fs::path> atuais = bancosDaPasta(&motivo);
  if (!motivo.empty()) {
    troca_.reset();
    Falhou(cp("Nada foi restaurado. ") + motivo);
    return false;
  }
  for (const fs::path& atual : atuais) troca.Separa(atual.filename());
  for (const auto& [arquivo, nome] : arquivos) troca.Coloca(arquivo.filename(), platform::cp1252ToUtf8(nome));
  troca.Coloca(controle.filename(), TColecao::ArquivoControle);
  if (const std::string invalido = troca.NomeInvalido(); !invalido.empty()) {
    troca_.reset();
    Falhou(cp("Nada foi restaurado: a pasta de dados contém um arquivo de nome inválido, \"") + invalido +
           cp("\". Renomeie-o e tente novamente."));
    return false;
  }
  if (const fs::path ligado = troca.Ligado(); !ligado.empty()) {
    troca_.reset();
    Falhou(textos::NadaRestauradoLigado(ligado));
    return false;
  }
  // No file another process holds is set aside or replaced; from here to
  // the end this process holds them, and the files it puts in.
  if (const std::vector<std::string> emUso = troca.Trava(); !emUso.empty()) {
    troca_.reset();
    Falhou(TextoEmUso(emUso));
    return false;
  }
  if (!troca.Grava()) {
    FalhouPreparacao();
    return false;
  }
  const int maximo = static_cast<int>(arquivos.size()) + 1;
  int posicao = 0;
  TTroca::TFalhaMovimento falha;
  bool ok = false;
  std::string texto;
  try {
    ok = troca.Executa(falha, [&] {
      if (progresso && posicao + 1 < maximo) progresso(++posicao, maximo);
    });
    if (!ok) texto = textos::FalhaMovimento(falha);
    errno = 0;
    if (ok && !troca.Conclui()) {
      ok = false;
      texto = textos::NaoGravada(trabalho_, errno ? errno : EIO);
    }
  } catch (...) {
    ok = false;
    texto = cp("Não foi possível colocar os arquivos da cópia de segurança na pasta de dados.");
  }
  if (!ok) {
    Falhou(texto);
    Desfaz();
    return false;
  }
  troca_.reset();
  if (progresso) progresso(maximo, maximo);
  return true;
}

bool TRestauracaoCopia::SoEsperados(const std::vector<std::string>& esperados) {
  const fs::path pasta = trabalho_ / TTroca::kDescompactada;
  std::error_code ec;
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    std::error_code e;
    const std::string nome = maiusculo(it->path());
    if (std::find(esperados.begin(), esperados.end(), nome) != esperados.end() &&
        fs::is_regular_file(fs::symlink_status(it->path(), e)))
      continue;
    Falhou(cp("O arquivo ") + arquivo_ + cp(" contém o arquivo \"") +
           platform::utf8ToCp1252(it->path().filename().string()) +
           cp("\", que não faz parte de uma cópia de segurança gravada por este programa. Nada foi restaurado."));
    return false;
  }
  if (ec) {
    Falhou(cp("Nada foi restaurado. ") + TPastaDados::PastaNaoLida(pasta, ec.value()));
    return false;
  }
  return true;
}

std::optional<std::time_t> TRestauracaoCopia::DataCopia() const {
  struct stat st {};
  if (arquivo_.empty() || ::stat(CaminhoLocalCopia(arquivo_).c_str(), &st) != 0) return std::nullopt;
  return st.st_mtim.tv_sec;
}

int TRestauracaoCopia::RestauraDeclaracao(const std::function<bool(const TVesk& daCopia, bool noCatalogo)>& substitui) {
  std::vector<fs::path> bancos;
  std::error_code ec;
  for (fs::directory_iterator it(trabalho_ / TTroca::kDescompactada, ec), fim; !ec && it != fim; it.increment(ec)) {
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
  if (!SoEsperados({platform::cp1252UpperText(nome)})) return 0;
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
      if (achou) CarregaCabecalhoCatalogo(vesk, q);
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

  // A declaration of the catalogue, or its file, is replaced only when the
  // clerk says so: asked before anything of the data folder changes.
  if (substitui) {
    bool noCatalogo = false;
    try {
      TColecaoVesk catalogo;
      noCatalogo = catalogo.ExisteDeclaracao(vesk);
    } catch (...) {
      // A catalogue that cannot be read is looked at again below.
    }
    TColecao::FechaConexoes();
    if ((noCatalogo || TPastaDados::Existe(proprio)) && !substitui(vesk, noCatalogo)) {
      cancelada_ = true;
      return 0;
    }
  }

  // The catalogue's file is copied aside as it is, with no connection of
  // this process on it, so that taking the swap back restores it whole.
  // Opened (when it was not) and closed normally first: then its connection
  // after the swap needs no check in a helper process, and the catalogue
  // stays held by this process from the check below to the end.
  TColecao::ObtemBancoControle();
  TColecao::FechaConexoes();
  const TPastaDados::TArquivo arquivoDestino = TPastaDados::Arquivo(proprio);
  const TPastaDados::TArquivo arquivoControle = TPastaDados::Arquivo(TColecao::ArquivoControle);
  if (!arquivoDestino || !arquivoControle) {
    Falhou(cp("Nada foi restaurado. ") + (arquivoDestino ? arquivoControle.motivo : arquivoDestino.motivo));
    return 0;
  }
  const fs::path& destino = arquivoDestino.caminho;
  const fs::path& controle = arquivoControle.caminho;
  // The catalogue is written in place: it must be writable.
  if (const int fd = ::open(controle.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK); fd >= 0) {
    ::close(fd);
  } else if (errno == EACCES || errno == EPERM || errno == EROFS) {
    Falhou(textos::NadaRestauradoSemGravacao(controle));
    return 0;
  }
  std::string motivo;
  troca_ = TPastaDados::Troca(trabalho_, ficha_, motivo);
  if (!troca_) {
    Falhou(cp("Nada foi restaurado. ") + motivo);
    return 0;
  }
  TTroca& troca = *troca_;
  troca.Copia(controle.filename());
  if (fs::exists(fs::symlink_status(destino, ec))) troca.Separa(destino.filename());
  troca.Coloca(arquivo.filename(), destino.filename());
  if (const fs::path ligado = troca.Ligado(); !ligado.empty()) {
    troca_.reset();
    Falhou(textos::NadaRestauradoLigado(ligado));
    return 0;
  }
  if (const std::vector<std::string> emUso = troca.Trava(); !emUso.empty()) {
    troca_.reset();
    Falhou(TextoEmUso(emUso));
    return 0;
  }
  if (!troca.Grava()) {
    FalhouPreparacao();
    return 0;
  }
  TTroca::TFalhaMovimento falha;
  if (!troca.Executa(falha, {})) {
    Falhou(textos::FalhaMovimento(falha));
    Desfaz();
    return 0;
  }
  // The catalogue this run closed normally and nobody changed since is
  // attached as it is, under this process's own hold; any other is checked
  // first, in a helper process that must be able to take it. Either way the
  // engine's whole-file lock holds it while it is open.
  troca.SoltaParaEscrita(controle.filename(), !platform::fb::unchangedSinceNormalClose(controle.string()));
  passo(TPasso::Trocada);
  bool gravou = false;
  try {
    TColecaoVesk catalogo;
    catalogo.AtualizaControle(vesk);
    gravou = !TColecao::BancoControleInutilizavel() && !vesk.ObtemVeskDk().empty();
  } catch (...) {
  }
  TColecao::FechaConexoes();
  passo(TPasso::Gravada);
  // Held again, and what this run's engine left in it known: taken back, it
  // is this run's own.
  errno = 0;
  const bool registrada = troca.RetomaAposEscrita(controle.filename());
  const int erroRegistro = errno ? errno : EIO;
  if (!gravou) {
    Falhou(cp("Não foi possível registrar a declaração no banco de dados Vesk.FDB."));
    Desfaz();
    return 0;
  }
  errno = 0;
  if (!registrada || !troca.Conclui()) {
    Falhou(textos::NaoGravada(trabalho_, registrada ? (errno ? errno : EIO) : erroRegistro));
    Desfaz();
    return 0;
  }
  troca_.reset();
  return 1;
}

void TRestauracaoCopia::Conclui() {
  controle_.reset();
  if (!usado_ || impedida_) return;
  // A swap this run left unfinished (it went on after a failure it could
  // not handle) is taken back, from what this run did, before the work
  // folder goes.
  if (troca_) {
    Falhou(cp("A restauração não terminou."));
    Desfaz();
  }
  if (impedida_) return;
  usado_ = false;
  // What is in the work folder and not the restore's own is kept in sight,
  // and named; what cannot be moved keeps the folder for the next start.
  if (!pasta_.Pasta().empty()) {
    TTroca::TDesfazimento d = RecolheEstranhos(pasta_.Pasta(), ficha_);
    // Those moved now; what a take-back of this run kept aside was told
    // already.
    std::erase_if(d.guardados, [](const TTroca::TGuardado& g) { return g.motivo != TTroca::Motivo::ForaDoRegistro; });
    if (d.recolhidos > 0 && !d.guardados.empty())
      platform::showMessage(platform::cp1252ToQString(textos::Terminada(d)), platform::DialogType::Information);
    if (!d.completo) {
      pasta_.Solta();
      return;
    }
  }
  if (RemoveTrabalho(pasta_)) removeTempCriada(criouTemp_);
}

} // namespace vesk
