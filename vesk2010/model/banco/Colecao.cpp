#include "vesk2010/model/banco/Colecao.h"

#include "vesk2010/model/banco/CopiasGuardadas.h"
#include "vesk2010/model/banco/DadosRetidos.h"
#include "vesk2010/model/banco/MensagemRetornada.h"
#include "vesk2010/model/banco/RecuperaArquivo.h"

#include "platform/files/AtomicFile.h"
#include "platform/text/Cp1252.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/EventPump.h"
#include "platform/files/Paths.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbNormalClose.h"
#include "platform/firebird/FbServices.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/trabalho/PastaDados.h"
#include "vesk2010/model/valores/DadosGravados.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace vesk {

namespace fs = std::filesystem;
using platform::fb::Error;

namespace {

std::unique_ptr<TColecao::Database> bancoControle;
std::unique_ptr<TColecao::Database> bancoDeclaracao;
bool controleInutilizavel = false;
bool declaracaoInutilizavel = false;
// The connection's file was refused (by the guard or the engine): while its
// flag stays set it is not tried again, so that a broken file costs one wait
// and one message, not one per collection.
bool controleRecusado = false;
bool declaracaoRecusada = false;
std::function<void(int)> encerramento;
std::function<bool()> descarte;

const char* const kMensagemVersao = "A versão do banco de dados é incompatível com esta versão do programa.";

// Texts of this unit are written in UTF-8 here and shown as CP1252, like
// every model text.
std::string cp(const char* utf8) { return platform::utf8ToCp1252(utf8); }

void mostra(const std::string& texto) { TErro::MostraMensagem(texto, TipoDialogo::Erro, 0, Botao::Ok); }

std::string nomeLocal(const fs::path& p) { return p.string(); }

// The engine's text, as CP1252 (its messages are plain ASCII in practice).
std::string textoMotor(const Error& e) { return e.text(); }

void defineParametros(TColecao::Database& banco) {
  banco.clearParams();
  banco.addParam(std::string("user_name=") + TColecao::UsuarioBanco);
  banco.addParam(std::string("password=") + TColecao::SenhaBanco);
}

// The file named as the clerk knows it wherever the text names it.
std::string comCaminhoExibido(std::string texto, const std::string& arquivo) {
  const std::string local = platform::utf8ToCp1252(arquivo);
  const std::string exibido = CaminhoExibido(fs::path(arquivo));
  if (local.empty() || local == exibido) return texto;
  for (auto pos = texto.find(local); pos != std::string::npos; pos = texto.find(local, pos + exibido.size()))
    texto.replace(pos, local.size(), exibido);
  return texto;
}

// causa: what the system refused the engine on the file, in the program's
// words (CausaDoArquivo), before the engine's text.
std::string mensagemConexao(const std::string& arquivo, const std::string& motivo, const std::string& causa = {}) {
  return comCaminhoExibido(cp("Não foi possível estabelecer a conexão com o banco de dados ") + arquivo + cp(". ") +
                               causa + cp("Mensagem retornada: ") + motivo,
                           arquivo);
}

bool mesmoArquivo(const std::string& a, const std::string& b) { return platform::cp1252EqualsNoCase(a, b); }

// Whether a connection's file is the data folder's file of that name
// (CP1252): every declaration's connection is on a file of the folder.
bool mesmoNome(const std::string& caminho, const std::string& nome) {
  return platform::cp1252EqualsNoCase(platform::utf8ToCp1252(fs::path(caminho).filename().string()), nome);
}

std::string naoEncontrado(const fs::path& arquivo) {
  return cp("O arquivo da declaração não foi encontrado: ") + CaminhoExibido(arquivo) + ".";
}

// A declaration file name is a plain name inside the data folder.
bool nomeSimples(const std::string& arquivo) {
  if (arquivo.empty() || arquivo == "." || arquivo == "..") return false;
  return arquivo.find('/') == std::string::npos && arquivo.find('\\') == std::string::npos &&
         arquivo.find(':') == std::string::npos;
}

// The template is copied into the file through the door (whole, under a
// temporary name renamed over the target). A copy that fails is told for
// what it is (mensagem, CP1252): both files named, then what kept it from
// being made, in the program's words.
bool copiaModelo(const std::string& arquivo, std::string& mensagem) {
  const TPastaDados::TArquivo doModelo = TPastaDados::Arquivo(TColecao::ArquivoModelo);
  const TPastaDados::TArquivo doAlvo = TPastaDados::Arquivo(arquivo);
  if (!doModelo || !doAlvo) {
    mensagem = doModelo ? doAlvo.motivo : doModelo.motivo;
    return false;
  }
  const fs::path& modelo = doModelo.caminho;
  const fs::path& alvo = doAlvo.caminho;
  const std::string inicio = cp("Não foi possível copiar o arquivo modelo ") + CaminhoExibido(modelo) + cp(" para ") +
                             CaminhoExibido(alvo) + ". ";
  std::error_code ec;
  if (!fs::is_regular_file(modelo, ec)) {
    mensagem = inicio + cp("O arquivo modelo não foi encontrado. Instale o programa novamente.");
    return false;
  }
  const TPastaDados::TCopia copia = TPastaDados::Copia(TColecao::ArquivoModelo, arquivo);
  if (copia) return true;
  if (copia.bloqueada) {
    mensagem = copia.motivo;
    return false;
  }
  // A template that cannot be read is no fault of the target's folder.
  mensagem = inicio + (copia.naOrigem ? cp("O arquivo modelo não pôde ser lido. Permita a leitura do arquivo ou "
                                           "instale o programa novamente.")
                                      : CausaDaGravacao(copia.erro, alvo));
  while (!mensagem.empty() && mensagem.back() == ' ') mensagem.pop_back();
  return false;
}

// What the user is told to do about a file the guard refused.
const char* const kConselhoDeclaracao = "\nUtilize a opção reparar banco de dados de declaração do menu ferramentas.";
const char* const kConselhoControle =
    "\nRestaure uma cópia de segurança dos bancos de dados ou instale o programa novamente.";

// A database file that this run did not just make from the template may
// come from outside (a restart, a restore, a repair, a copy, a run that was
// killed): the engine is given it only when the guard finds it sound. The
// guard's wait can be ended by the user. A file whose writes were left
// asynchronous (an import that never finished) gets safe writes back before
// it is attached.
bool arquivoSadio(const std::string& arquivo, std::string& motivo, const char* conselho, bool* semDano = nullptr) {
  using Resultado = platform::fb::OutsideDatabaseCheck::Result;
  // One this run closed normally and nobody touched since is as sound as it
  // was then: no new wait for it (unless its writes were left asynchronous).
  if (platform::fb::unchangedSinceNormalClose(arquivo)) {
    const platform::fb::HeaderCheck cabecalho = platform::fb::checkHeaderPage(arquivo);
    if (cabecalho.sound() && cabecalho.header.forcedWrites()) {
      if (semDano) *semDano = false;
      return true;
    }
  }
  const platform::fb::OutsideDatabaseCheck v = VerificaArquivoDeFora(arquivo);
  // A file another program holds, or that cannot be written, is sound: it
  // needs no repair, nor a backup over the clerk's work, only what is said;
  // so is one left unchecked.
  const bool naoJulgado = v.result == Resultado::NotVerified || v.result == Resultado::Cancelled ||
                          v.result == Resultado::InUse || v.result == Resultado::NotWritable;
  if (semDano) *semDano = naoJulgado;
  if (v.sound()) {
    if (!v.header.forcedWrites()) {
      try {
        platform::fb::Services(TColecao::UsuarioBanco, TColecao::SenhaBanco).setForcedWrites(arquivo, true);
      } catch (const Error& e) {
        mostra(MensagemRetornada(cp("Não foi possível alterar o modo de escrita do banco. Mensagem retornada: "), e));
      }
    }
    return true;
  }
  if (v.result == Resultado::OtherVersion) motivo = cp(kMensagemVersao);
  else if (naoJulgado) motivo = v.detail;
  else motivo = v.detail + cp(conselho);
  return false;
}

using Fim = TColecao::Database::EndAction;

// A connection ends normally when its database is usable and the program
// does not give up on it; a file whose connection so ended, all its work
// kept, is remembered as it was left.
void fecha(TColecao::Database& banco, bool normal) {
  if (banco.disconnect(normal ? Fim::Commit : Fim::Rollback) && normal)
    platform::fb::rememberNormalClose(banco.fileName());
}

// The declaration's connection has its file no longer at the declaration's
// path: removed, moved or replaced while open.
bool arquivoForaDoLugar() {
  if (!bancoDeclaracao || !bancoDeclaracao->connected()) return false;
  using Estado = platform::fb::FilePlace::State;
  // A name that cannot be looked up (a drive that went) is the engine's to
  // report, when it can no longer write either.
  const Estado estado = bancoDeclaracao->filePlace().state;
  return estado != Estado::AtName && estado != Estado::Unknown;
}

// The declaration in use was asked to close, since the connection began,
// because its file lost its place.
bool fechamentoPedido = false;

// A copy of the declaration's file made while the connection of this
// generation still had it (PreservaArquivoDeclaracao): where the file stood
// then (the copy may have its name now) and the places tried, the last one
// holding it.
std::optional<TArquivoRecuperado> preservado;
std::uint64_t geracaoPreservada = 0;

bool preservadoAgora() {
  return bancoDeclaracao && preservado && geracaoPreservada == bancoDeclaracao->generation();
}

const char* const kTentaraDeNovo =
    "\nNão feche o programa. Libere espaço ou permita a gravação em uma dessas pastas: o programa tentará gravar "
    "os dados de novo ao salvar e ao fechar uma declaração.";

// Where the data went, or that no place took them, is told whatever window
// is open. At the program's end the end shows only what nothing else will
// tell (the record names the rest) and data left in a folder the system may
// empty, and asks the clerk itself about data no place took.
void conta(const TArquivoRecuperado& r, const std::string& mensagem) {
  if (FimDoPrograma()) {
    if (r.Gravado() && r.ForaDoNome() &&
        (r.registro.empty() || r.NumaPastaTemporaria()))
      AvisaNoFim(mensagem);
    return;
  }
  TErro::MostraMensagemSempre(mensagem, TipoDialogo::Erro, 0, Botao::Ok);
}

void tentaRetidos() {
  // Told once the list is settled: a box lets events run.
  for (const TArquivoRecuperado& r : TentaDadosRetidos()) conta(r, r.Mensagem());
}

// A file that lost its place still takes the engine's writes, where nobody
// will look for them, and a removed one is gone with the last descriptor:
// when the connection ends, the data are written back where the next
// opening finds them, or where the clerk is told they are, and a removed
// file no place could take is held open meanwhile. True when it was so (the
// connection has then ended, committing when normal).
bool guardaArquivoForaDoLugar(bool normal) {
  const bool pedido = std::exchange(fechamentoPedido, false);
  const bool comCopia = preservadoAgora();
  const std::optional<TArquivoRecuperado> copia = std::exchange(preservado, std::nullopt);
  if (!arquivoForaDoLugar()) return false;
  TArquivoRecuperado recuperado =
      comCopia ? RecuperaArquivo(*bancoDeclaracao, copia->lugar, normal ? Fim::Commit : Fim::Rollback, &*copia)
               : RecuperaArquivo(*bancoDeclaracao, bancoDeclaracao->filePlace(), normal ? Fim::Commit : Fim::Rollback);
  std::string mensagem = recuperado.Mensagem();
  if (pedido) mensagem += cp("\nA declaração foi fechada.");
  if (!recuperado.Gravado() && recuperado.UnicaCopia()) {
    mensagem += cp(kTentaraDeNovo);
    RetemDados(std::move(recuperado));
  }
  conta(recuperado, mensagem);
  return true;
}

// The one way the declaration's connection ends. What its transactions hold
// is never committed while the database is unusable (a step broke half-way
// on it) nor when the program gives up; otherwise it is. A file that lost
// its place meanwhile is put back.
void encerraDeclaracao(bool desiste) {
  tentaRetidos();
  if (!bancoDeclaracao) return;
  const bool normal = !desiste && !declaracaoInutilizavel;
  if (!guardaArquivoForaDoLugar(normal)) fecha(*bancoDeclaracao, normal);
}

// The message of a failure of the declaration's database when the
// declaration in use is closed because of it: it says so, and that the
// changes were not saved unless it said that already.
std::string comDescarte(const std::string& mensagem) {
  const std::string salvar = cp("Não foi possível salvar as alterações.");
  const bool disse = mensagem.compare(0, salvar.size(), salvar) == 0;
  const std::string ponto = !mensagem.empty() && mensagem.back() == '.' ? "" : ".";
  return mensagem + ponto + cp(disse ? "\nA declaração será fechada." :
                                        "\nAs alterações não foram salvas e a declaração será fechada.");
}

// The program ends through its own end, from wherever this comes (a
// dialog of the start, the main loop, no loop at all): the databases are
// detached already, and the end stops the engine.
void encerramentoPadrao(int status) { platform::endProgram(status); }

} // namespace

platform::fb::OutsideDatabaseCheck VerificaArquivoDeFora(const fs::path& arquivo) {
  const std::string caminho = arquivo.string();
  const auto espera = platform::dialogs().beginWait(platform::cp1252ToQString(
      cp("Verificando o banco de dados ") + platform::utf8ToCp1252(arquivo.filename().string()) + cp(". Aguarde...")));
  return platform::fb::verifyOutsideDatabase(caminho, platform::fb::verificationTimeFor(caminho),
                                             [&] { return espera->cancelled(); });
}

// --- process-wide state -------------------------------------------------------

bool TColecao::BancoControleInutilizavel() { return controleInutilizavel; }
bool TColecao::BancoDeclaracaoInutilizavel() { return declaracaoInutilizavel; }
void TColecao::DefineBancoControleInutilizavel(bool valor) { controleInutilizavel = valor; }
void TColecao::DefineBancoDeclaracaoInutilizavel(bool valor) { declaracaoInutilizavel = valor; }

void TColecao::DefineEncerramento(std::function<void(int)> f) { encerramento = std::move(f); }

void TColecao::DefineDescarte(std::function<bool()> f) { descarte = std::move(f); }

void TColecao::FalhaBancoDeclaracao(const std::string& mensagem) {
  const bool novo = !declaracaoInutilizavel;
  // Marked before anything else runs, the message box included: nothing
  // more is written on it.
  declaracaoInutilizavel = true;
  const bool descartada = novo && descarte && descarte();
  // A declaration closed under the clerk's eyes is always explained, even
  // from the pending-issues window, which otherwise silences messages.
  if (descartada) TErro::MostraMensagemSempre(comDescarte(mensagem), TipoDialogo::Erro, 0, Botao::Ok);
  else mostra(mensagem);
}

TColecao::BancoDaFalha TColecao::BancoDe(const Error& erro) {
  const std::string& arquivo = erro.database();
  if (arquivo.empty()) return BancoDaFalha::Declaracao;
  if (bancoControle && mesmoArquivo(bancoControle->fileName(), arquivo)) return BancoDaFalha::Controle;
  if (bancoDeclaracao && mesmoArquivo(bancoDeclaracao->fileName(), arquivo)) return BancoDaFalha::Declaracao;
  return BancoDaFalha::Outro;
}

void TColecao::EncerraBancoDeclaracao() { encerraDeclaracao(false); }

void TColecao::DesligaBancoDeclaracao() {
  encerraDeclaracao(false);
  if (bancoDeclaracao) bancoDeclaracao->setFileName({});
}

void TColecao::ReabilitaBancoDeclaracao() {
  encerraDeclaracao(false);
  declaracaoInutilizavel = false;
}

bool TColecao::ArquivoDeclaracaoPerdido() { return arquivoForaDoLugar(); }

void TColecao::ConfereArquivoDeclaracao() {
  // The work under way goes on into the file the connection has open; the
  // declaration closes once it is done, and the connection's end puts the
  // data back.
  // Asked again at each save: a close the clerk's own field refused is
  // tried again.
  if (arquivoForaDoLugar() && descarte && descarte()) fechamentoPedido = true;
  tentaRetidos();
}

bool TColecao::PreservaArquivoDeclaracao() {
  if (!arquivoForaDoLugar() || preservadoAgora()) return true;
  // Data also under another name are there whatever the copy does: the
  // end puts them back as before.
  if (bancoDeclaracao->filePlace().state != platform::fb::FilePlace::State::Removed) return true;
  TArquivoRecuperado r = PreservaArquivo(*bancoDeclaracao);
  if (r.Gravado()) {
    preservado = std::move(r);
    geracaoPreservada = bancoDeclaracao->generation();
    return true;
  }
  TErro::MostraMensagemSempre(r.Mensagem() + cp("\nA declaração continua aberta. Libere espaço ou permita a "
                                                 "gravação em uma dessas pastas: o programa tentará gravar os dados "
                                                 "de novo ao salvar e ao fechar a declaração."),
                              TipoDialogo::Erro, 0, Botao::Ok);
  return false;
}

bool TColecao::VerificaArquivoExterno(const std::string& arquivo, std::string& motivo, bool* semDano) {
  // A file of the data folder is given to no engine, not even a helper's,
  // while the gate keeps the folder shut; that says nothing of the file.
  if (std::string bloqueio = TPastaDados::Bloqueio(); !bloqueio.empty()) {
    motivo = std::move(bloqueio);
    if (semDano) *semDano = true;
    return false;
  }
  return arquivoSadio(arquivo, motivo, kConselhoDeclaracao, semDano);
}

bool TColecao::ConectaAvulso(const std::string& arquivo, Database& banco, std::string& motivo) {
  if (!nomeSimples(arquivo)) {
    motivo = cp("Nome de arquivo inválido: ") + arquivo;
    return false;
  }
  const TPastaDados::TArquivo alvo = TPastaDados::Arquivo(arquivo);
  if (!alvo) {
    motivo = alvo.motivo;
    return false;
  }
  const std::string nome = nomeLocal(alvo.caminho);
  banco.setFileName(nome);
  defineParametros(banco);
  std::error_code ec;
  if (!fs::exists(alvo.caminho, ec)) {
    motivo = naoEncontrado(alvo.caminho);
    return false;
  }
  // The file of the declaration in use is this run's own, attached already.
  const bool emUso = bancoDeclaracao && bancoDeclaracao->connected() && mesmoArquivo(bancoDeclaracao->fileName(), nome);
  std::string recusa;
  if (!emUso && !arquivoSadio(nome, recusa, kConselhoDeclaracao)) {
    motivo = mensagemConexao(nome, recusa);
    return false;
  }
  try {
    banco.connect();
  } catch (const Error& e) {
    motivo = mensagemConexao(nome, textoMotor(e), CausaDoArquivo(e));
    return false;
  }
  return true;
}

namespace {

// Connects the control database when it is not connected; a failure is told
// once and marks it unusable.
void conectaControle() {
  if (bancoControle && bancoControle->connected()) return;
  if (!bancoControle) bancoControle = std::make_unique<TColecao::Database>();
  fecha(*bancoControle, !controleInutilizavel);
  if (controleInutilizavel && controleRecusado) return;
  // Every attach, at the start or later in a running program (after a
  // wizard closed the databases, say), goes through the door, which asks
  // the gate first: a data folder a restore left half swapped, or one that
  // cannot be judged, is not opened at all.
  const TPastaDados::TArquivo controle = TPastaDados::Arquivo(TColecao::ArquivoControle);
  if (!controle) {
    if (!controleInutilizavel) mostra(controle.motivo);
    controleInutilizavel = true;
    controleRecusado = true;
    return;
  }
  const fs::path& arquivo = controle.caminho;
  bancoControle->setFileName(nomeLocal(arquivo));
  defineParametros(*bancoControle);
  auto recusa = [&](const std::string& motivo, const std::string& causa = {}) {
    if (!controleInutilizavel) mostra(mensagemConexao(bancoControle->fileName(), motivo, causa));
    controleInutilizavel = true;
    controleRecusado = true;
  };
  // The control database is a file from outside too (the one of the last
  // run, or one restored from a backup): a damaged header can make the
  // engine grow without end at attach.
  std::string motivo;
  if (!arquivoSadio(nomeLocal(arquivo), motivo, kConselhoControle)) return recusa(motivo);
  try {
    bancoControle->connect();
    controleRecusado = false;
  } catch (const Error& e) {
    recusa(textoMotor(e), CausaDoArquivo(e));
  }
}

} // namespace

TColecao::Database* TColecao::ObtemBancoControle() {
  conectaControle();
  return bancoControle.get();
}

TColecao::Database* TColecao::ObtemBancoDeclaracao() { return bancoDeclaracao.get(); }

std::unique_ptr<TColecao::Transaction> TColecao::CriaTransacaoDeclaracao() {
  return std::make_unique<Transaction>(bancoDeclaracao.get(),
                                       std::vector<std::string>{"read_committed", "rec_version", "nowait"});
}

void TColecao::FechaConexoes() {
  encerraDeclaracao(false);
  if (bancoControle) fecha(*bancoControle, !controleInutilizavel);
  bancoDeclaracao.reset();
  bancoControle.reset();
}

// --- life ------------------------------------------------------------------------

TColecao::TColecao()
    : consultaContagem_(std::make_unique<Query>(nullptr, Query::Mode::Cached)),
      consultaExecucao_(std::make_unique<Query>(nullptr, Query::Mode::Forward)),
      consultaPrincipal_(std::make_unique<Query>(nullptr, Query::Mode::Cached)) {
  cursorAtual_ = consultaPrincipal_.get();
}

TColecao::~TColecao() {
  if (transacaoDeclaracao_ && transacaoDeclaracao_->active()) TColecao::ConfirmaMantendo();
}

TColecao::Transaction& TColecao::CriaTransacaoPropria() {
  transacaoPropria_ = std::make_unique<Transaction>();
  transacaoDeclaracao_ = transacaoPropria_.get();
  return *transacaoPropria_;
}

// --- connections -------------------------------------------------------------------

void TColecao::AbreBancoControle() {
  transacaoControle_ = std::make_unique<Transaction>();
  conectaControle();
  bancoControle_ = bancoControle.get();
  transacaoControle_->setDatabase(bancoControle_);
  if (bancoControle_->connected()) VerificaVersaoControle();
}

void TColecao::AbreBancoDeclaracao(const std::string& arquivo, bool copia) {
  bool jaExistia = false;
  const bool mesmo = bancoDeclaracao && mesmoNome(bancoDeclaracao->fileName(), arquivo);
  const bool jaRecusado = mesmo && declaracaoInutilizavel && declaracaoRecusada;
  if ((!mesmo || !bancoDeclaracao->connected()) && !jaRecusado) {
    if (bancoDeclaracao) encerraDeclaracao(false);
    else bancoDeclaracao = std::make_unique<Database>();

    std::string motivo;
    std::string causa;
    // The template could not be made into the file: said as such (motivo
    // holds the whole message), not as a connection that failed.
    bool semCopia = false;
    bool pronto = nomeSimples(arquivo);
    if (!pronto) motivo = cp("Nome de arquivo inválido: ") + arquivo;
    // Nothing of the data folder is copied or attached before the door's
    // gate lets through (as for the catalogue).
    TPastaDados::TArquivo alvo;
    if (pronto) alvo = TPastaDados::Arquivo(arquivo);
    const std::string bloqueio = alvo.bloqueada ? alvo.motivo : std::string();
    if (!alvo) pronto = false;
    // Refused before the folder was looked at: the connection keeps the
    // plain name, so that the same file is not tried again.
    const std::string nomeAlvo = alvo ? nomeLocal(alvo.caminho) : platform::cp1252ToUtf8(arquivo);
    // A file already connected once is never replaced by the template again
    // here; neither is the control database.
    if (pronto && bancoControle && mesmoArquivo(bancoControle->fileName(), nomeAlvo)) {
      pronto = false;
      motivo = cp("O arquivo está em uso pelo banco de controle.");
    }
    if (pronto) {
      std::error_code ec;
      const bool existe = fs::exists(alvo.caminho, ec);
      if ((copia && !mesmo) || !existe) {
        pronto = copiaModelo(arquivo, motivo);
        semCopia = !pronto;
      } else {
        jaExistia = true;
        pronto = arquivoSadio(nomeAlvo, motivo, kConselhoDeclaracao);
      }
    }

    bancoDeclaracao->setFileName(nomeAlvo);
    defineParametros(*bancoDeclaracao);
    if (pronto) {
      try {
        bancoDeclaracao->connect();
      } catch (const Error& e) {
        motivo = textoMotor(e);
        causa = CausaDoArquivo(e);
        pronto = false;
      }
    }
    declaracaoRecusada = !pronto;
    if (!pronto)
      FalhaBancoDeclaracao(!bloqueio.empty() ? bloqueio : semCopia ? motivo : mensagemConexao(nomeAlvo, motivo, causa));
  }
  bancoDeclaracao_ = bancoDeclaracao.get();
  if (transacaoDeclaracao_) transacaoDeclaracao_->setDatabase(bancoDeclaracao_);
  if (jaExistia && bancoDeclaracao_->connected()) {
    VerificaVersaoDeclaracao();
    ReativaIndicesItens();
  }
}

void TColecao::RecusaArquivoAusente(const std::string& arquivo) {
  if (!nomeSimples(arquivo)) return;  // refused with its own message when opened
  const bool mesmo = bancoDeclaracao && mesmoNome(bancoDeclaracao->fileName(), arquivo);
  if (mesmo && (bancoDeclaracao->connected() || (declaracaoInutilizavel && declaracaoRecusada))) return;
  // A file missing from a data folder the gate keeps shut is the gate's to
  // tell, at the open that follows, and so is a copy of its data kept
  // elsewhere, offered back only once the gate lets through.
  const TPastaDados::TArquivo alvo = TPastaDados::Arquivo(arquivo);
  if (!alvo) return;
  const std::optional<TCopiaGuardada> guardada = CopiaGuardadaDe(alvo.caminho);
  std::error_code ec;
  if (!guardada && fs::exists(alvo.caminho, ec)) return;
  if (guardada && OfereceDevolucao(*guardada)) return;
  if (fs::exists(alvo.caminho, ec)) return;
  const std::string nomeAlvo = nomeLocal(alvo.caminho);
  if (bancoDeclaracao) encerraDeclaracao(false);
  else bancoDeclaracao = std::make_unique<Database>();
  bancoDeclaracao->setFileName(nomeAlvo);
  defineParametros(*bancoDeclaracao);
  declaracaoRecusada = true;
  const std::string onde =
      guardada ? cp(" Os dados dessa declaração estão guardados em ") + CaminhoExibido(guardada->copia) + "." : "";
  FalhaBancoDeclaracao(naoEncontrado(alvo.caminho) + onde + cp("\nA declaração não foi aberta."));
}

namespace {
// A transaction that only reads: it leaves the file untouched.
const std::vector<std::string> kSoLeitura = {"read", "read_committed", "rec_version", "nowait"};

// Indexes of the items that declarations made by earlier versions lack (the
// template has them): name and definition.
const std::pair<const char*, const char*> kIndicesNovos[] = {
    {"VESK_ITENS_IDX5",
     "VESK_ITENS (E_FONTE_DK, TRIB_TRIBU, E_IN_PF_PJ, E_NR_PF_PJ, E_PROCESSO, E_VARA, E_MUNICIPIO, VESK_ITEM_DK)"},
    {"VESK_ITENS_IDX6", "VESK_ITENS (E_FONTE_DK, E_IN_PF_PJ, E_NR_PF_PJ, TRIB_TRIBU, VESK_ITEM_DK)"},
};
} // namespace

// A large import switches the indexes of the items and beneficiaries off
// while it moves its staged items and builds them again afterwards; a program
// that ended in between left them off. Queries still answer without them,
// only slowly, so they are built again at the next connection, and the
// indexes a declaration from an earlier version lacks are made then too.
void TColecao::ReativaIndicesItens() {
  if (declaracaoInutilizavel || !bancoDeclaracao_) return;
  std::vector<std::string> existentes;
  try {
    // Read in a transaction that writes nothing: the usual case, all of them
    // there and active, then costs the file no write.
    std::vector<std::string> inativos;
    {
      Transaction leitura(bancoDeclaracao_, kSoLeitura);
      Query q(&leitura, Query::Mode::Forward);
      q.setSql("SELECT TRIM(RDB$INDEX_NAME) AS NOME, RDB$INDEX_INACTIVE AS INATIVO FROM RDB$INDICES "
               "WHERE RDB$RELATION_NAME IN ('VESK_ITENS', 'BENEFICIARIOS')");
      for (q.open(); !q.eof(); q.next()) {
        existentes.push_back(q.field("NOME").asString());
        if (q.field("INATIVO").asInt() == 1) inativos.push_back(existentes.back());
      }
      q.close();
      leitura.commit();
    }
    if (!inativos.empty()) {
      Transaction transacao(bancoDeclaracao_);
      for (const std::string& indice : inativos) {
        Query q(&transacao, Query::Mode::Forward);
        q.setSql("ALTER INDEX " + indice + " ACTIVE");
        q.execute();
      }
      transacao.commit();
    }
  } catch (const Error& e) {
    mostra(MensagemRetornada(cp("Não foi possível executar a consulta. Mensagem retornada: "), e));
    return;
  }
  // Each missing index in a step of its own. They only make reading faster:
  // a file that refuses one (read-only, say) is read as before, without a
  // message.
  for (const auto& [nome, definicao] : kIndicesNovos) {
    if (std::find(existentes.begin(), existentes.end(), nome) != existentes.end()) continue;
    try {
      Transaction transacao(bancoDeclaracao_);
      Query q(&transacao, Query::Mode::Forward);
      q.setSql(std::string("CREATE INDEX ") + nome + " ON " + definicao);
      q.execute();
      transacao.commit();
    } catch (const Error&) {
    }
  }
}

void TColecao::VerificaVersaoControle() {
  if (bancoControle_) VerificaVersao(*bancoControle_, true);
}

void TColecao::VerificaVersaoDeclaracao() {
  if (bancoDeclaracao_) VerificaVersao(*bancoDeclaracao_, false);
}

// Only a row that says so refuses the database as of another version; a
// failure to read it is told as what it is.
void TColecao::VerificaVersao(Database& banco, bool controle) {
  auto recusa = [&](const std::string& mensagem) {
    if (!controle) {
      if (!declaracaoInutilizavel) FalhaBancoDeclaracao(mensagem);
      return;
    }
    if (!controleInutilizavel) mostra(mensagem);
    controleInutilizavel = true;
  };
  const std::string leitura =
      cp("Não foi possível ler a versão do banco de dados ") + CaminhoExibido(fs::path(banco.fileName()));
  // Outside the collection's transactions: a short one of its own, which
  // writes nothing.
  Transaction transacao(&banco, kSoLeitura);
  try {
    Query versao(&transacao, Query::Mode::Cached);
    versao.setSql("SELECT * FROM VERSAO");
    versao.open();
    if (versao.isEmpty()) {
      recusa(leitura + cp(": a tabela VERSAO está vazia."));
    } else {
      if (versao.field("ANO").asInt() != AnoBanco) recusa(cp(kMensagemVersao));
      versaoBanco_ = -1;
      const int numero = versao.field("VERSAO").asInt();
      if (numero < VersaoMinima) recusa(cp(kMensagemVersao));
      else versaoBanco_ = numero;
    }
    versao.close();
    transacao.commit();
  } catch (const Error& e) {
    recusa(MensagemRetornada(leitura + cp(". Mensagem retornada: "), e));
  }
}

// --- transactions ------------------------------------------------------------------

void TColecao::FalhaTransacao(const Transaction* transacao, const char* texto, const Error& erro) {
  // A step refused on a database already marked unusable (the undoing a
  // file that can no longer be written refuses too) belongs to the failure
  // that marked it, which was told: the connection's end undoes the rest.
  if (SemConfirmacao(transacao)) return;
  const Database* banco = transacao ? transacao->database() : nullptr;
  if (banco && banco == bancoControle.get()) {
    mostra(MensagemRetornada(cp(texto), erro));
    controleInutilizavel = true;
    return;
  }
  FalhaBancoDeclaracao(MensagemRetornada(cp(texto), erro));
}

namespace {
constexpr const char* kFalhaSalvar = "Não foi possível salvar as alterações. Mensagem retornada: ";
constexpr const char* kFalhaDesfazer = "Não foi possível desfazer as alterações. Mensagem retornada: ";
} // namespace

// The work left on a database that failed under it is never committed: it
// is rolled back when the connection ends.
bool TColecao::SemConfirmacao(const Transaction* transacao) {
  const Database* banco = transacao ? transacao->database() : nullptr;
  return banco && ((declaracaoInutilizavel && banco == bancoDeclaracao.get()) ||
                   (controleInutilizavel && banco == bancoControle.get()));
}

void TColecao::PassoTransacao(void (Transaction::*passo)(), const char* textoFalha) {
  if (!transacaoDeclaracao_ || !transacaoDeclaracao_->active()) return;
  const bool confirma = passo == &Transaction::commit || passo == &Transaction::commitRetaining;
  if (confirma && SemConfirmacao(transacaoDeclaracao_)) return;
  if (confirma && transacaoDeclaracao_->database() == bancoDeclaracao.get()) ConfereArquivoDeclaracao();
  try {
    ((*transacaoDeclaracao_).*passo)();
  } catch (const Error& e) {
    FalhaTransacao(transacaoDeclaracao_, textoFalha, e);
  }
}

void TColecao::Confirma() { PassoTransacao(&Transaction::commit, kFalhaSalvar); }
void TColecao::ConfirmaMantendo() { PassoTransacao(&Transaction::commitRetaining, kFalhaSalvar); }
// What was undone may have been read by anyone, this collection included.
void TColecao::Desfaz() {
  PassoTransacao(&Transaction::rollback, kFalhaDesfazer);
  if (gravados_) gravados_->Registra();
}
void TColecao::DesfazMantendo() {
  PassoTransacao(&Transaction::rollbackRetaining, kFalhaDesfazer);
  if (gravados_) gravados_->Registra();
}

void TColecao::IniciaTransacao() {
  if (!transacaoDeclaracao_) return;
  try {
    if (transacaoDeclaracao_->active()) {
      if (!SemConfirmacao(transacaoDeclaracao_)) {
        if (transacaoDeclaracao_->database() == bancoDeclaracao.get()) ConfereArquivoDeclaracao();
        transacaoDeclaracao_->commitRetaining();
      }
    } else {
      transacaoDeclaracao_->start();
    }
  } catch (const Error& e) {
    FalhaTransacao(transacaoDeclaracao_, "Não foi possível iniciar a transação. Mensagem retornada: ", e);
  }
}

// --- statements ---------------------------------------------------------------------

// Nothing runs on the control database once it is unusable, nor on the
// declaration database once that one is: a broken database gives one message,
// not one per statement.
bool TColecao::Pulado(const Transaction* transacao) const {
  if (controleInutilizavel) return true;
  const Database* banco = transacao ? transacao->database() : nullptr;
  return declaracaoInutilizavel && banco && banco == bancoDeclaracao.get();
}

void TColecao::Falha(const std::string& mensagem) {
  if (!EhCatalogo()) return FalhaBancoDeclaracao(mensagem);
  mostra(mensagem);
  controleInutilizavel = true;
}

bool TColecao::ExecutaProcedure(StoredProcedure& procedimento) {
  if (Pulado(procedimento.transaction())) return false;
  try {
    procedimento.execute();
    RegistraGravacao();
    return true;
  } catch (const Error& e) {
    Falha(MensagemRetornada(
        cp("Não foi possível executar a procedure ") + procedimento.name() + cp(". Mensagem retornada: "), e));
    return false;
  }
}

bool TColecao::ExecutaConsulta(Query& consulta) {
  if (Pulado(consulta.transaction())) return false;
  try {
    consulta.execute();
    RegistraGravacao();
    return true;
  } catch (const Error& e) {
    Falha(MensagemRetornada(cp("Não foi possível executar a consulta. Mensagem retornada: "), e));
    return false;
  }
}

bool TColecao::AbreConsulta(Query& consulta) {
  if (Pulado(consulta.transaction())) return false;
  try {
    consulta.open();
    return true;
  } catch (const Error& e) {
    if (e.outOfMemory())
      mostra(MensagemRetornada(
          cp("Recurso de Memória insuficiente para esta operação. Esta execução do sistema está instável.\n"
             "O programa será fechado automaticamente. Mensagem retornada: "),
          e));
    else
      mostra(MensagemRetornada(cp("Não foi possível abrir a consulta. Mensagem retornada: "), e) +
             cp(".\nO programa será fechado automaticamente. Por favor entrar em contato com o suporte Vesk."));
    // The program ends: no declaration is closed on the way.
    if (EhCatalogo()) controleInutilizavel = true;
    else declaracaoInutilizavel = true;
    // Nothing more is written: what is pending is undone, both databases are
    // detached cleanly, and the program ends.
    if (Transaction* t = consulta.transaction()) {
      try {
        t->rollback();
      } catch (const Error&) {
      }
    }
    encerraDeclaracao(true);
    if (bancoControle) bancoControle->disconnect(Fim::Rollback);
    if (encerramento) encerramento(1);
    else encerramentoPadrao(1);
    return false;
  }
}

bool TColecao::AbreDataSet(Query& dataset) {
  if (controleInutilizavel) return false;
  const Database* banco = dataset.transaction() ? dataset.transaction()->database() : nullptr;
  if (declaracaoInutilizavel && banco && banco == bancoDeclaracao.get()) return false;
  try {
    dataset.open();
    return true;
  } catch (const Error& e) {
    const std::string texto =
        e.outOfMemory()
            ? MensagemRetornada(cp("Recurso de Memória insuficiente para esta operação. Esta execução do sistema está "
                                   "instável. Deve-se obrigatóriamente reiniciar o programa. Mensagem retornada: "),
                                e)
            : MensagemRetornada(cp("Não foi possível abrir a consulta. Mensagem retornada: "), e);
    // Charged to the database it failed on: a query of the catalogue's own
    // database (codes, persons, the list of declarations) leaves the open
    // declaration and its work alone.
    if (banco && banco == bancoControle.get()) {
      mostra(texto);
      controleInutilizavel = true;
    } else {
      FalhaBancoDeclaracao(texto);
    }
    return false;
  }
}

// --- counting and reopening --------------------------------------------------------------

int TColecao::ObtemQuantidade() {
  // Counted before another collection stored something: counted again.
  if (gravados_ && versaoContada_ != gravados_->Versao()) quantidade_ = -1;
  if (quantidade_ < 0 && consultaContagem_ && !consultaContagem_->sql().empty()) {
    consultaContagem_->close();
    if (AbreConsulta(*consultaContagem_)) {
      quantidade_ = consultaContagem_->field("Total").asInt();
      consultaContagem_->close();
      if (gravados_) versaoContada_ = gravados_->Versao();
    }
  }
  return quantidade_;
}

void TColecao::RegistraGravacao() {
  if (!gravados_) return;
  const std::uint64_t antes = gravados_->Versao();
  const bool contada = versaoContada_ == antes, lida = versaoLida_ == antes;
  gravados_->Registra();
  if (contada) versaoContada_ = antes + 1;
  if (lida) versaoLida_ = antes + 1;
}

bool TColecao::LidosDesatualizados() {
  if (!gravados_ || versaoLida_ == gravados_->Versao()) return false;
  versaoLida_ = gravados_->Versao();
  return true;
}

void TColecao::Reabre() {
  if (!cursorAtual_) return;
  quantidade_ = -1;
  ConfirmaMantendo();
  cursorAtual_->close();
  if (Transaction* t = cursorAtual_->transaction()) {
    try {
      if (SemConfirmacao(t)) t->rollback();
      else t->commit();
      t->start();
    } catch (const Error& e) {
      FalhaTransacao(t, "Não foi possível iniciar a transação. Mensagem retornada: ", e);
      return;
    }
  }
  AbreConsulta(*cursorAtual_);
}

// --- navigation ----------------------------------------------------------------------------

void TColecao::Primeiro() {
  if (cursorAtual_) AbreCursor(*cursorAtual_, 1);
}

void TColecao::Anterior() {
  if (cursorAtual_ && cursorAtual_->isOpen() && cursorAtual_->mode() == Query::Mode::Cached) cursorAtual_->prior();
}

void TColecao::Proximo() {
  if (cursorAtual_) cursorAtual_->next();
}

void TColecao::Ultimo() {
  if (cursorAtual_) cursorAtual_->last();
}

bool TColecao::DatasetVazio() const { return !cursorAtual_ || (cursorAtual_->bof() && cursorAtual_->eof()); }

// An empty dataset stands at both ends.
bool TColecao::MarcaSeVazio() {
  if (!DatasetVazio()) return false;
  marcaInicio_ = marcaFim_ = 1;
  return true;
}

// One load step: move, load the row (or only its key), then set the marks
// the step leaves. Vazia() is asked after the load, as it may count anew.
bool TColecao::Carrega(Passo passo, TObjeto& objeto) {
  switch (passo) {
  case Passo::Primeiro: Primeiro(); break;
  case Passo::Anterior: Anterior(); break;
  case Passo::Proximo:
  case Passo::ProximoChave: Proximo(); break;
  case Passo::Ultimo: Ultimo(); break;
  case Passo::Atual: break;
  }
  if (MarcaSeVazio()) return Vazia();
  if (passo == Passo::ProximoChave) CarregaObjetoChave(objeto, *cursorAtual_);
  else CarregaObjeto(objeto, *cursorAtual_);
  const std::uint8_t vazia = Vazia() ? 1 : 0;
  switch (passo) {
  case Passo::Primeiro: marcaInicio_ = 1; marcaFim_ = vazia; break;
  case Passo::Anterior: marcaInicio_ = cursorAtual_->bof() ? 1 : 0; marcaFim_ = vazia; break;
  case Passo::Proximo:
  case Passo::ProximoChave: marcaInicio_ = vazia; marcaFim_ = cursorAtual_->eof() ? 1 : 0; break;
  case Passo::Ultimo: marcaInicio_ = vazia; marcaFim_ = 1; break;
  case Passo::Atual: marcaInicio_ = marcaFim_ = vazia; break;
  }
  return vazia != 0;
}

bool TColecao::CarregaPrimeiro(TObjeto& objeto) { return Carrega(Passo::Primeiro, objeto); }
bool TColecao::CarregaAnterior(TObjeto& objeto) { return Carrega(Passo::Anterior, objeto); }
bool TColecao::CarregaProximo(TObjeto& objeto) { return Carrega(Passo::Proximo, objeto); }
bool TColecao::CarregaProximoChave(TObjeto& chave) { return Carrega(Passo::ProximoChave, chave); }
bool TColecao::CarregaUltimo(TObjeto& objeto) { return Carrega(Passo::Ultimo, objeto); }
bool TColecao::CarregaAtual(TObjeto& objeto) { return Carrega(Passo::Atual, objeto); }

void TColecao::CarregaObjetoChave(TObjeto&, Query&) {}

} // namespace vesk
