#include "vesk2010/model/banco/Colecao.h"

#include "platform/Cp1252.h"
#include "platform/Paths.h"
#include "vesk2010/model/comum/Erro.h"

#include <cstdlib>
#include <system_error>

namespace vesk {

namespace fs = std::filesystem;
using platform::fb::Error;

namespace {

std::unique_ptr<TColecao::Database> bancoControle;
std::unique_ptr<TColecao::Database> bancoDeclaracao;
bool controleInutilizavel = false;
bool declaracaoInutilizavel = false;
std::function<void(int)> encerramento;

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

std::string mensagemConexao(const std::string& arquivo, const std::string& motivo) {
  return cp("Não foi possível estabelecer a conexão com o banco de dados ") + arquivo +
         cp(". Mensagem retornada: ") + motivo;
}

bool mesmoArquivo(const std::string& a, const std::string& b) { return platform::cp1252EqualsNoCase(a, b); }

// A declaration file name is a plain name inside the data folder.
bool nomeSimples(const std::string& arquivo) {
  if (arquivo.empty() || arquivo == "." || arquivo == "..") return false;
  return arquivo.find('/') == std::string::npos && arquivo.find('\\') == std::string::npos &&
         arquivo.find(':') == std::string::npos;
}

// The template goes to a temporary name beside the target and is then renamed
// over it, so that the target is never a half-copied file.
bool copiaModelo(const fs::path& modelo, const fs::path& alvo, std::string& motivo) {
  std::error_code ec;
  if (!fs::is_regular_file(modelo, ec)) {
    motivo = cp("Arquivo modelo não encontrado: ") + nomeLocal(modelo);
    return false;
  }
  const fs::path temporario = alvo.parent_path() / (alvo.filename().string() + ".copia~");
  fs::copy_file(modelo, temporario, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(temporario, alvo, ec);
  if (ec) {
    std::error_code ignorado;
    fs::remove(temporario, ignorado);
    motivo = cp("Não foi possível copiar o arquivo modelo: ") + ec.message();
    return false;
  }
  return true;
}

void encerramentoPadrao(int status) {
  platform::fb::shutdownEngine();
  std::_Exit(status);
}

} // namespace

// --- process-wide state -------------------------------------------------------

bool TColecao::BancoControleInutilizavel() { return controleInutilizavel; }
bool TColecao::BancoDeclaracaoInutilizavel() { return declaracaoInutilizavel; }
void TColecao::DefineBancoControleInutilizavel(bool valor) { controleInutilizavel = valor; }
void TColecao::DefineBancoDeclaracaoInutilizavel(bool valor) { declaracaoInutilizavel = valor; }

void TColecao::DefineEncerramento(std::function<void(int)> f) { encerramento = std::move(f); }

fs::path TColecao::PastaDados() { return platform::dataFolder("DADOS"); }

TColecao::Database* TColecao::ObtemBancoControle() {
  if (!bancoControle || !bancoControle->connected()) {
    const fs::path arquivo = platform::resolveNoCase(PastaDados() / ArquivoControle);
    if (!bancoControle) bancoControle = std::make_unique<Database>();
    bancoControle->setFileName(nomeLocal(arquivo));
    defineParametros(*bancoControle);
    try {
      bancoControle->connect();
    } catch (const Error& e) {
      if (!controleInutilizavel) mostra(mensagemConexao(bancoControle->fileName(), textoMotor(e)));
      controleInutilizavel = true;
    }
  }
  return bancoControle.get();
}

TColecao::Database* TColecao::ObtemBancoDeclaracao() { return bancoDeclaracao.get(); }

std::unique_ptr<TColecao::Transaction> TColecao::CriaTransacaoDeclaracao() {
  return std::make_unique<Transaction>(bancoDeclaracao.get(),
                                       std::vector<std::string>{"read_committed", "rec_version", "nowait"});
}

void TColecao::FechaConexoes() {
  if (bancoDeclaracao) bancoDeclaracao->disconnect();
  if (bancoControle) bancoControle->disconnect();
  bancoDeclaracao.reset();
  bancoControle.reset();
}

// --- life ------------------------------------------------------------------------

TColecao::TColecao()
    : ConsultaContagem(std::make_unique<Query>(nullptr, Query::Mode::Cached)),
      ConsultaExecucao(std::make_unique<Query>(nullptr, Query::Mode::Forward)),
      ConsultaPrincipal(std::make_unique<Query>(nullptr, Query::Mode::Cached)) {
  CursorAtual = ConsultaPrincipal.get();
}

TColecao::~TColecao() {
  if (TransacaoDeclaracao && TransacaoDeclaracao->active()) TColecao::ConfirmaMantendo();
  // Queries before the transactions they run in.
  ConsultaPrincipal.reset();
  ConsultaContagem.reset();
  ConsultaExecucao.reset();
  for (auto& q : ConsultasAuxiliares) q.reset();
  Procedimento.reset();
  TransacaoControle.reset();
}

// --- connections -------------------------------------------------------------------

void TColecao::AbreBancoControle() {
  TransacaoControle = std::make_unique<Transaction>();
  if (!bancoControle || !bancoControle->connected()) {
    const fs::path arquivo = platform::resolveNoCase(PastaDados() / ArquivoControle);
    if (!bancoControle) bancoControle = std::make_unique<Database>();
    bancoControle->disconnect();
    bancoControle->setFileName(nomeLocal(arquivo));
    defineParametros(*bancoControle);
    try {
      bancoControle->connect();
    } catch (const Error& e) {
      if (!controleInutilizavel) mostra(mensagemConexao(bancoControle->fileName(), textoMotor(e)));
      controleInutilizavel = true;
    }
  }
  BancoControle = bancoControle.get();
  TransacaoControle->setDatabase(BancoControle);
  if (BancoControle->connected()) VerificaVersaoControle();
}

void TColecao::AbreBancoDeclaracao(const std::string& arquivo, bool copia) {
  const fs::path pasta = PastaDados();
  const fs::path alvo = platform::resolveNoCase(pasta / platform::cp1252ToUtf8(arquivo));
  const std::string nomeAlvo = nomeLocal(alvo);

  bool jaExistia = false;
  const bool mesmo = bancoDeclaracao && mesmoArquivo(bancoDeclaracao->fileName(), nomeAlvo);
  if (!mesmo || !bancoDeclaracao->connected()) {
    if (bancoDeclaracao) bancoDeclaracao->disconnect();
    else bancoDeclaracao = std::make_unique<Database>();

    std::string motivo;
    bool pronto = nomeSimples(arquivo);
    if (!pronto) motivo = cp("Nome de arquivo inválido: ") + arquivo;
    // A file already connected once is never replaced by the template again
    // here; neither is the control database.
    if (pronto && bancoControle && mesmoArquivo(bancoControle->fileName(), nomeAlvo)) {
      pronto = false;
      motivo = cp("O arquivo está em uso pelo banco de controle.");
    }
    if (pronto) {
      std::error_code ec;
      const bool existe = fs::exists(alvo, ec);
      if ((copia && !mesmo) || !existe) {
        const fs::path modelo = platform::resolveNoCase(pasta / ArquivoModelo);
        pronto = copiaModelo(modelo, alvo, motivo);
      } else {
        jaExistia = true;
      }
    }

    bancoDeclaracao->setFileName(nomeAlvo);
    defineParametros(*bancoDeclaracao);
    if (pronto) {
      try {
        bancoDeclaracao->connect();
      } catch (const Error& e) {
        motivo = textoMotor(e);
        pronto = false;
      }
    }
    if (!pronto) {
      mostra(mensagemConexao(nomeAlvo, motivo));
      declaracaoInutilizavel = true;
    }
  }
  BancoDeclaracao = bancoDeclaracao.get();
  if (TransacaoDeclaracao) TransacaoDeclaracao->setDatabase(BancoDeclaracao);
  if (jaExistia && BancoDeclaracao->connected()) VerificaVersaoDeclaracao();
}

void TColecao::VerificaVersaoControle() {
  if (BancoControle) VerificaVersao(*BancoControle, true);
}

void TColecao::VerificaVersaoDeclaracao() {
  if (BancoDeclaracao) VerificaVersao(*BancoDeclaracao, false);
}

void TColecao::VerificaVersao(Database& banco, bool controle) {
  bool& flag = controle ? controleInutilizavel : declaracaoInutilizavel;
  auto recusa = [&] {
    if (!flag) mostra(cp(kMensagemVersao));
    flag = true;
  };
  // Outside the collection's transactions: a short one of its own.
  Transaction transacao(&banco);
  try {
    Query versao(&transacao, Query::Mode::Cached);
    versao.setSql("SELECT * FROM VERSAO");
    versao.open();
    if (versao.isEmpty()) {
      recusa();
    } else {
      if (versao.field("ANO").asInt() != AnoBanco) recusa();
      VersaoBanco = -1;
      const int numero = versao.field("VERSAO").asInt();
      if (numero < VersaoMinima) recusa();
      else VersaoBanco = numero;
    }
    versao.close();
    transacao.commit();
  } catch (const Error&) {
    recusa();
  }
}

// --- transactions ------------------------------------------------------------------

void TColecao::FalhaTransacao(const char* texto, const Error& erro) {
  mostra(cp(texto) + textoMotor(erro));
  declaracaoInutilizavel = true;
}

namespace {
constexpr const char* kFalhaSalvar = "Não foi possível salvar as alterações. Mensagem retornada: ";
constexpr const char* kFalhaDesfazer = "Não foi possível desfazer as alterações. Mensagem retornada: ";
} // namespace

void TColecao::PassoTransacao(void (Transaction::*passo)(), const char* textoFalha) {
  if (!TransacaoDeclaracao || !TransacaoDeclaracao->active()) return;
  try {
    ((*TransacaoDeclaracao).*passo)();
  } catch (const Error& e) {
    FalhaTransacao(textoFalha, e);
  }
}

void TColecao::Confirma() { PassoTransacao(&Transaction::commit, kFalhaSalvar); }
void TColecao::ConfirmaMantendo() { PassoTransacao(&Transaction::commitRetaining, kFalhaSalvar); }
void TColecao::Desfaz() { PassoTransacao(&Transaction::rollback, kFalhaDesfazer); }
void TColecao::DesfazMantendo() { PassoTransacao(&Transaction::rollbackRetaining, kFalhaDesfazer); }

void TColecao::IniciaTransacao() {
  if (!TransacaoDeclaracao) return;
  try {
    if (TransacaoDeclaracao->active()) TransacaoDeclaracao->commitRetaining();
    else TransacaoDeclaracao->start();
  } catch (const Error& e) {
    FalhaTransacao("Não foi possível iniciar a transação. Mensagem retornada: ", e);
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

void TColecao::MarcaFalha() {
  if (EhCatalogo()) controleInutilizavel = true;
  else declaracaoInutilizavel = true;
}

bool TColecao::ExecutaProcedure(StoredProcedure& procedimento) {
  if (Pulado(procedimento.transaction())) return false;
  try {
    procedimento.execute();
    return true;
  } catch (const Error& e) {
    mostra(cp("Não foi possível executar a procedure ") + procedimento.name() + cp(". Mensagem retornada: ") +
           textoMotor(e));
    MarcaFalha();
    return false;
  }
}

bool TColecao::ExecutaConsulta(Query& consulta) {
  if (Pulado(consulta.transaction())) return false;
  try {
    consulta.execute();
    return true;
  } catch (const Error& e) {
    mostra(cp("Não foi possível executar a consulta. Mensagem retornada: ") + textoMotor(e));
    MarcaFalha();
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
      mostra(cp("Recurso de Memória insuficiente para esta operação. Esta execução do sistema está instável.\n"
                "O programa será fechado automaticamente. Mensagem retornada: ") +
             textoMotor(e));
    else
      mostra(cp("Não foi possível abrir a consulta. Mensagem retornada: ") + textoMotor(e) +
             cp(".\nO programa será fechado automaticamente. Por favor entrar em contato com o suporte Vesk."));
    MarcaFalha();
    // Nothing more is written: what is pending is undone, both databases are
    // detached cleanly, and the program ends.
    if (Transaction* t = consulta.transaction()) {
      try {
        t->rollback();
      } catch (const Error&) {
      }
    }
    if (bancoDeclaracao) bancoDeclaracao->disconnect(Database::EndAction::Rollback);
    if (bancoControle) bancoControle->disconnect(Database::EndAction::Rollback);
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
    if (e.outOfMemory())
      mostra(cp("Recurso de Memória insuficiente para esta operação. Esta execução do sistema está instável. "
                "Deve-se obrigatóriamente reiniciar o programa. Mensagem retornada: ") +
             textoMotor(e));
    else
      mostra(cp("Não foi possível abrir a consulta. Mensagem retornada: ") + textoMotor(e));
    declaracaoInutilizavel = true;
    return false;
  }
}

// --- counting and reopening --------------------------------------------------------------

int TColecao::ObtemQuantidade() {
  if (Quantidade < 0 && ConsultaContagem && !ConsultaContagem->sql().empty()) {
    ConsultaContagem->close();
    if (AbreConsulta(*ConsultaContagem)) {
      Quantidade = ConsultaContagem->field("Total").asInt();
      ConsultaContagem->close();
    }
  }
  return Quantidade;
}

void TColecao::Reabre() {
  if (!CursorAtual) return;
  Quantidade = -1;
  ConfirmaMantendo();
  CursorAtual->close();
  if (Transaction* t = CursorAtual->transaction()) {
    try {
      t->commit();
      t->start();
    } catch (const Error& e) {
      FalhaTransacao("Não foi possível iniciar a transação. Mensagem retornada: ", e);
      return;
    }
  }
  AbreConsulta(*CursorAtual);
}

// --- navigation ----------------------------------------------------------------------------

void TColecao::Primeiro() {
  if (CursorAtual) AbreCursor(*CursorAtual, 1);
}

void TColecao::Anterior() {
  if (CursorAtual && CursorAtual->isOpen() && CursorAtual->mode() == Query::Mode::Cached) CursorAtual->prior();
}

void TColecao::Proximo() {
  if (CursorAtual) CursorAtual->next();
}

void TColecao::Ultimo() {
  if (CursorAtual) CursorAtual->last();
}

bool TColecao::DatasetVazio() const { return !CursorAtual || (CursorAtual->bof() && CursorAtual->eof()); }

// An empty dataset stands at both ends.
bool TColecao::MarcaSeVazio() {
  if (!DatasetVazio()) return false;
  MarcaInicio = MarcaFim = 1;
  return true;
}

bool TColecao::CarregaPrimeiro(TObjeto& objeto) {
  Primeiro();
  if (MarcaSeVazio()) return Vazia();
  CarregaObjeto(objeto, *CursorAtual);
  MarcaInicio = 1;
  MarcaFim = Vazia() ? 1 : 0;
  return Vazia();
}

bool TColecao::CarregaAnterior(TObjeto& objeto) {
  Anterior();
  if (MarcaSeVazio()) return Vazia();
  CarregaObjeto(objeto, *CursorAtual);
  MarcaInicio = CursorAtual->bof() ? 1 : 0;
  MarcaFim = Vazia() ? 1 : 0;
  return Vazia();
}

bool TColecao::CarregaProximo(TObjeto& objeto) {
  Proximo();
  if (MarcaSeVazio()) return Vazia();
  CarregaObjeto(objeto, *CursorAtual);
  MarcaInicio = Vazia() ? 1 : 0;
  MarcaFim = CursorAtual->eof() ? 1 : 0;
  return Vazia();
}

bool TColecao::CarregaProximoChave(TObjeto& chave) {
  Proximo();
  if (MarcaSeVazio()) return Vazia();
  CarregaObjetoChave(chave, *CursorAtual);
  MarcaInicio = Vazia() ? 1 : 0;
  MarcaFim = CursorAtual->eof() ? 1 : 0;
  return Vazia();
}

bool TColecao::CarregaUltimo(TObjeto& objeto) {
  Ultimo();
  if (MarcaSeVazio()) return Vazia();
  CarregaObjeto(objeto, *CursorAtual);
  MarcaInicio = Vazia() ? 1 : 0;
  MarcaFim = 1;
  return Vazia();
}

bool TColecao::CarregaAtual(TObjeto& objeto) {
  if (MarcaSeVazio()) return Vazia();
  CarregaObjeto(objeto, *CursorAtual);
  MarcaInicio = MarcaFim = Vazia() ? 1 : 0;
  return Vazia();
}

void TColecao::CarregaObjetoChave(TObjeto&, Query&) {}

} // namespace vesk
