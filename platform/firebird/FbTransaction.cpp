/*
 * Starts and ends an engine transaction and keeps the statements that use it informed. A nonzero
 * handle_ means active; start() sets it through the engine, and commit, rollback or the loss of
 * the connection clears it and raises generation_, by which cursors opened earlier are known to be
 * gone. The database and the statements are held as plain pointers, so each side has to tell the
 * other before it goes away.
 */
#include "platform/firebird/FbTransaction.h"

#include "platform/text/Cp1252.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbStatus.h"

#include <cctype>

namespace platform::fb {

namespace {
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Turns the parameter lines into the engine's parameter buffer: a version byte, then one byte per
// line. Case, outer blanks and an "isc_tpb_" prefix are ignored, so " ISC_TPB_NoWait " counts as
// "nowait". A blank line is refused like an unknown one.
std::string buildTpb(const std::vector<std::string>& params) {
  std::string tpb(1, static_cast<char>(isc_tpb_version3));
  for (const std::string& raw : params) {
    std::string p = lower(raw);
    while (!p.empty() && std::isspace(static_cast<unsigned char>(p.back()))) p.pop_back();
    while (!p.empty() && std::isspace(static_cast<unsigned char>(p.front()))) p.erase(0, 1);
    if (p.rfind("isc_tpb_", 0) == 0) p.erase(0, 8);
    if (p == "read_committed") tpb += static_cast<char>(isc_tpb_read_committed);
    else if (p == "rec_version") tpb += static_cast<char>(isc_tpb_rec_version);
    else if (p == "no_rec_version") tpb += static_cast<char>(isc_tpb_no_rec_version);
    else if (p == "nowait") tpb += static_cast<char>(isc_tpb_nowait);
    else if (p == "wait") tpb += static_cast<char>(isc_tpb_wait);
    else if (p == "concurrency") tpb += static_cast<char>(isc_tpb_concurrency);
    else if (p == "consistency") tpb += static_cast<char>(isc_tpb_consistency);
    else if (p == "read") tpb += static_cast<char>(isc_tpb_read);
    else if (p == "write") tpb += static_cast<char>(isc_tpb_write);
    else throw Error(utf8ToCp1252("Parâmetro de transação desconhecido: ") + raw);
  }
  return tpb;
}
} // namespace

Transaction::Transaction(Database* database, std::vector<std::string> params) : params_(std::move(params)) {
  setDatabase(database);
}

Transaction::~Transaction() {
  // Walks a copy, so that a statement removing itself from statements_ during the call cannot
  // upset the loop.
  for (Statement* s : std::vector<Statement*>(statements_)) s->transactionGone();
  if (active()) {
    ISC_STATUS_ARRAY status{};
    isc_rollback_transaction(status, &handle_);
    handle_ = 0;
  }
  if (database_) database_->detach(this);
}

const std::string& Transaction::databaseFile() const {
  static const std::string none;
  return database_ ? database_->fileName() : none;
}

void Transaction::setDatabase(Database* database) {
  if (database_ == database) return;
  for (Statement* s : statements_) s->unprepare();
  if (database_) database_->detach(this);
  database_ = database;
  if (database_) database_->attach(this);
}

void Transaction::start() {
  if (active()) return;
  if (!database_ || !database_->connected()) throw Error(utf8ToCp1252("O banco de dados não está conectado."));
  // An unknown parameter throws here, before the engine is called, and the transaction stays
  // inactive.
  const std::string tpb = buildTpb(params_);
  ISC_STATUS_ARRAY status{};
  isc_start_transaction(status, &handle_, 1, database_->handle(), static_cast<unsigned short>(tpb.size()),
                        tpb.data());
  detail::check(status, databaseFile());
}

void Transaction::commit() {
  if (!active()) return;
  ISC_STATUS_ARRAY status{};
  isc_commit_transaction(status, &handle_);
  // A failed commit throws before ended() runs: the handle and the generation stay as they were,
  // and the caller can still roll back.
  detail::check(status, databaseFile());
  ended();
}

void Transaction::commitRetaining() {
  if (!active()) return;
  ISC_STATUS_ARRAY status{};
  isc_commit_retaining(status, &handle_);
  // ended() is not called, since the retaining kinds keep the handle valid and the generation
  // unchanged.
  detail::check(status, databaseFile());
}

void Transaction::rollback() {
  if (!active()) return;
  ISC_STATUS_ARRAY status{};
  isc_rollback_transaction(status, &handle_);
  detail::check(status, databaseFile());
  ended();
}

void Transaction::rollbackRetaining() {
  if (!active()) return;
  ISC_STATUS_ARRAY status{};
  isc_rollback_retaining(status, &handle_);
  detail::check(status, databaseFile());
}

void Transaction::ended() {
  handle_ = 0;
  ++generation_;
}

// The caller sets asAsked to true beforehand, as it is only ever cleared here. A commit that fails
// and is then rolled back gives asAsked false and returns 0; if the rollback fails too, the handle
// is returned.
unsigned int Transaction::endForDisconnect(bool commit, bool& asAsked) {
  if (!active()) return 0;
  // What was written stays written: a connection closed under an open
  // transaction commits it, and rolls back only what cannot be committed
  // (or everything, when the program gives up after a failure).
  ISC_STATUS_ARRAY status{};
  if (commit) isc_commit_transaction(status, &handle_);
  if (commit && detail::failed(status)) asAsked = false;
  if (!commit || detail::failed(status)) isc_rollback_transaction(status, &handle_);
  // status holds the result of the last call made, and the handle must be read before ended()
  // zeroes it.
  const unsigned int left = detail::failed(status) ? handle_ : 0;
  if (left) asAsked = false;
  ended();
  return left;
}

// Makes no engine call and does not detach; it only drops the references, and the new generation
// marks earlier cursors as gone.
void Transaction::forgetDatabase() {
  for (Statement* s : statements_) s->databaseGone();
  handle_ = 0;
  database_ = nullptr;
  ++generation_;
}

void Transaction::addStatement(Statement* s) {
  // Adding a statement twice has no effect, so each is told once.
  if (std::find(statements_.begin(), statements_.end(), s) == statements_.end()) statements_.push_back(s);
}

void Transaction::removeStatement(Statement* s) { std::erase(statements_, s); }

} // namespace platform::fb
