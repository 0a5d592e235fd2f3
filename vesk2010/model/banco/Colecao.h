#pragma once
// Base of every persistent collection: one table, view or selectable
// procedure seen as a cursor whose current row loads into a domain object.
// It owns the two process-wide connections (control database and the open
// declaration's database), checks their versions, and turns every database
// failure into one message, marking the database unusable so that the
// program stops touching it. Every attach of either asks the gate to the
// data folder first (TPortaoDados): while it keeps the folder shut, nothing
// is attached, copied or checked there, and its box says why.

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbStoredProcedure.h"
#include "platform/firebird/FbTransaction.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace vesk {

class TDadosGravados;

// Domain objects that collections load derive from this (it only gives them
// a common, polymorphic type).
class TObjeto {
public:
  virtual ~TObjeto() = default;
};

// The guard's check of a database file that may come from outside, before
// the engine is given it, in the wait box the user may end ("Verificando o
// banco de dados ... Aguarde...").
platform::fb::OutsideDatabaseCheck VerificaArquivoDeFora(const std::filesystem::path& arquivo);

class TColecao {
public:
  using Database = platform::fb::Database;
  using Transaction = platform::fb::Transaction;
  using Query = platform::fb::Query;
  using StoredProcedure = platform::fb::StoredProcedure;

  // The year and the lowest version of database this program accepts.
  static constexpr int AnoBanco = 2010;
  static constexpr int VersaoMinima = 100;
  static constexpr const char* ArquivoControle = "Vesk.FDB";
  static constexpr const char* ArquivoModelo = "VESK2010PD.FDB";
  static constexpr const char* UsuarioBanco = "sysdba";
  static constexpr const char* SenhaBanco = "tulipbark";

  TColecao();
  virtual ~TColecao();
  TColecao(const TColecao&) = delete;
  TColecao& operator=(const TColecao&) = delete;

  // --- process-wide state ---------------------------------------------------
  // The control connection; opened (without the version check) when no
  // collection has opened it yet, with the connection message on failure.
  static Database* ObtemBancoControle();
  // The declaration connection, or nullptr before the first declaration.
  static Database* ObtemBancoDeclaracao();
  static bool BancoControleInutilizavel();
  static bool BancoDeclaracaoInutilizavel();
  static void DefineBancoControleInutilizavel(bool valor);
  static void DefineBancoDeclaracaoInutilizavel(bool valor);
  // A new shared declaration transaction ("read_committed", "rec_version",
  // "nowait") on the declaration connection, for TVesk to own.
  static std::unique_ptr<Transaction> CriaTransacaoDeclaracao();
  // How the program ends after a failed cursor open, once the databases were
  // detached. The default ends the program through its own end
  // (platform::endProgram) with the given status, wherever this comes from;
  // tests install their own. nullptr restores the default.
  static void DefineEncerramento(std::function<void(int status)> encerramento);
  // True when the transaction runs on a database marked unusable: what it
  // holds is never committed (the commit steps skip it; the connection's
  // end rolls it back).
  static bool SemConfirmacao(const Transaction* transacao);
  // Closes and forgets both connections (end of the run; tests); what an
  // unusable one still holds is rolled back. No collection may be alive.
  static void FechaConexoes();
  // Every end of the declaration's connection comes here: what its
  // transactions hold is rolled back while the database is unusable,
  // committed otherwise. The connection stays, detached, under its file
  // name (the next open of that file attaches it again).
  static void EncerraBancoDeclaracao();
  // The same, and the file name is forgotten.
  static void DesligaBancoDeclaracao();
  // The declaration's database taken as usable again: its connection ends
  // first (EncerraBancoDeclaracao), so that nothing a broken step left on it
  // is committed by a later step.
  static void ReabilitaBancoDeclaracao();
  // A failure of the declaration's database: the database is marked
  // unusable and the message shown. When this is what made it unusable and
  // the program closes the declaration in use because of it (DefineDescarte),
  // the message also says that the changes were not saved and that the
  // declaration will be closed, and it is shown whatever window is open.
  static void FalhaBancoDeclaracao(const std::string& mensagem);
  // Who closes the declaration in use once its database has become
  // unusable: called then (before the failure's message shows), it answers
  // true when it will close it, rolling back what the failed step left, as
  // soon as nothing that uses it runs any more. Also called when its file
  // has lost its place (ConfereArquivoDeclaracao): the database is usable
  // then, and the close saves what it holds. nullptr: nobody.
  static void DefineDescarte(std::function<bool()> descarte);
  // Before a save on the declaration's database: its file must still be
  // the one its connection opened, at the declaration's path. A file
  // removed, moved or replaced while open still takes the save, and the
  // declaration in use is asked to close (DefineDescarte), saving as any
  // close does; when the connection ends, the data are written back under
  // the file's name (or beside it when another file has the name) and the
  // clerk is told where. Nothing happens when the file is in place.
  static void ConfereArquivoDeclaracao();
  // True while the declaration's connection has a file that is no longer
  // at its path.
  static bool ArquivoDeclaracaoPerdido();
  // Before the declaration in use lets go of its connection: a file that
  // has no name left (removed while open) is copied now, while the
  // connection still holds it, where a place takes it (the data folder,
  // then the program folder, then the user's folder C:) and read back; the
  // connection's end then puts in that copy what it writes itself, and says
  // where the data are. True when the data are safe (so is a file in its
  // place, or one that has another name). False when no place could take
  // them: the clerk is told so, plainly, and the connection goes on, so
  // that the declaration stays open and the next save and close try again.
  // A removed file whose connection ends without such a copy (any other end)
  // is copied then, and when no place takes it, held open by the program
  // and tried again at every save and every end of the connection.
  static bool PreservaArquivoDeclaracao();
  // The database an engine failure happened on: the control database, the
  // declaration's (also when the failure does not say which), or another
  // one (a file a window opened on its own).
  enum class BancoDaFalha { Controle, Declaracao, Outro };
  static BancoDaFalha BancoDe(const platform::fb::Error& erro);
  // The guard for a declaration file from outside this run, behind a wait
  // the user may end, once the gate to the data folder lets through: true
  // when it is sound (its writes are then made synchronous again);
  // otherwise motivo says why, CP1252. The file must not
  // be attached in this process. semDano, when given, is set when the
  // refusal says nothing against the file: it is held elsewhere or by this
  // run, cannot be written, or was not checked (the wait was ended, the
  // check could not run).
  static bool VerificaArquivoExterno(const std::string& arquivo, std::string& motivo, bool* semDano = nullptr);
  // A declaration's database of the data folder (its file name, CP1252) on
  // a connection of the caller's own, for reading it beside the
  // declaration in use (a report over every declaration): through the
  // door, so its gate first, then the guard for a file from outside, unless
  // it is the file the declaration's connection has open. Nothing of the
  // declaration's connection changes. False, with motivo (CP1252, naming
  // the file), when it was refused.
  static bool ConectaAvulso(const std::string& arquivo, Database& banco, std::string& motivo);

  // --- transactions -----------------------------------------------------------
  virtual void Confirma();
  virtual void ConfirmaMantendo();
  virtual void Desfaz();
  virtual void DesfazMantendo();
  virtual void IniciaTransacao();

  virtual void DefineInterativo(bool flag) { interativo_ = flag ? 1 : 0; }
  virtual void DefineImportacao(bool flag) { importacao_ = flag ? 1 : 0; }

  // --- navigation and loading ------------------------------------------------
  virtual bool AbreCursor(Query& consulta, int direcao) = 0;
  virtual void Primeiro();
  virtual void Anterior();
  virtual void Proximo();
  virtual void Ultimo();
  // Each answers Vazia().
  virtual bool CarregaPrimeiro(TObjeto& objeto);
  virtual bool CarregaAnterior(TObjeto& objeto);
  virtual bool CarregaProximo(TObjeto& objeto);
  virtual bool CarregaProximoChave(TObjeto& chave);
  virtual bool CarregaUltimo(TObjeto& objeto);
  virtual bool CarregaAtual(TObjeto& objeto);
  virtual void CarregaObjeto(TObjeto& objeto, Query& consulta) = 0;
  virtual void CarregaObjetoChave(TObjeto& chave, Query& consulta);
  virtual void AbreBancoDeclaracao(const std::string& arquivo, bool copiaModelo);

  void AbreBancoControle();
  void Reabre();
  int ObtemQuantidade();
  virtual bool Vazia() { return ObtemQuantidade() < 1; }
  bool NoInicio() { return marcaInicio_ != 0 || Vazia(); }
  bool NoFim() { return marcaFim_ != 0 || Vazia(); }
  void ProcedimentoVazio() {}

  // One statement each, with its failure message; false on failure and,
  // without a message, while the database it runs on is unusable.
  bool ExecutaProcedure(StoredProcedure& procedimento);
  bool ExecutaConsulta(Query& consulta);
  // A failed open here ends the program after its message.
  bool AbreConsulta(Query& consulta);
  // Windows' own queries: a failed open is reported, the database it ran on
  // (the control database or the declaration's) is marked unusable, and the
  // program goes on.
  static bool AbreDataSet(Query& dataset);

  void VerificaVersaoControle();
  void VerificaVersaoDeclaracao();

  int ObtemVersaoBanco() const { return versaoBanco_; }
  int ObtemChaveAtual() const { return chaveAtual_; }

  // The record of what the declaration's database holds, kept by the
  // declaration this collection belongs to (nullptr: none). Each write the
  // collection stores is counted there; a count or rows it read before
  // another collection stored something are read again.
  void AcompanhaGravacoes(TDadosGravados* gravados) { gravados_ = gravados; }

protected:
  // A declaration the catalogue lists opens from its own file only; a kept
  // copy of its data is offered back first (CopiasGuardadas.h). A file still
  // missing (not the one attached) is refused, the clerk told which and where
  // its data are kept, so the open that follows copies no template in.
  void RecusaArquivoAusente(const std::string& arquivo);

  // The catalogue of declarations marks the control database unusable on a
  // statement failure; every other collection the declaration database.
  virtual bool EhCatalogo() const { return false; }

  // A collection that keeps its own declaration transaction (the catalogue)
  // makes it here; the others are given the declaration's shared one.
  Transaction& CriaTransacaoPropria();

  // A write of this collection was stored: counted with the declaration.
  // What the collection itself read stays valid, its own bookkeeping
  // following its writes.
  void RegistraGravacao();
  // True, once, when another collection stored something since this one
  // last asked: rows it keeps are to be read again.
  bool LidosDesatualizados();

  // Owned statements and transactions. The transactions are declared first so
  // that they are destroyed last: a statement never outlives the transaction
  // it runs in, and derived classes need not free base members by hand.
  std::unique_ptr<Transaction> transacaoControle_;
  std::unique_ptr<Transaction> transacaoPropria_;
  std::unique_ptr<StoredProcedure> procedimento_;
  std::array<std::unique_ptr<Query>, 4> consultasAuxiliares_;
  std::unique_ptr<Query> consultaContagem_;
  std::unique_ptr<Query> consultaExecucao_;
  std::unique_ptr<Query> consultaPrincipal_;

  std::int32_t quantidade_ = -1;
  Database* bancoDeclaracao_ = nullptr;
  Database* bancoControle_ = nullptr;
  Transaction* transacaoDeclaracao_ = nullptr;  // own or shared
  Query* cursorAtual_ = nullptr;
  std::int32_t chaveAtual_ = -1;
  std::uint8_t interativo_ = 1;
  std::uint8_t marcaInicio_ = 0;
  std::uint8_t marcaFim_ = 0;
  std::uint8_t importacao_ = 0;
  std::int32_t versaoBanco_ = -1;

private:
  TDadosGravados* gravados_ = nullptr;
  // The versions of the stored data the count and the rows were read at.
  std::uint64_t versaoContada_ = 0;
  std::uint64_t versaoLida_ = 0;

  bool Pulado(const Transaction* transacao) const;
  // A failed statement: its message, and its database marked unusable.
  void Falha(const std::string& mensagem);
  // A failed step of the transaction: charged to the database it runs on.
  void FalhaTransacao(const Transaction* transacao, const char* texto, const platform::fb::Error& erro);
  bool MarcaSeVazio();
  // How a load moves the cursor; the marks each step leaves follow from it.
  enum class Passo { Primeiro, Anterior, Proximo, ProximoChave, Ultimo, Atual };
  bool Carrega(Passo passo, TObjeto& objeto);
  // One step of the declaration's transaction, when one is running.
  void PassoTransacao(void (Transaction::*passo)(), const char* textoFalha);
  void VerificaVersao(Database& banco, bool controle);
  void ReativaIndicesItens();
  bool DatasetVazio() const;
};

} // namespace vesk
