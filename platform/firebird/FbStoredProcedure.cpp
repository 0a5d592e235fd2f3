/*
 * Runs a stored procedure through one Statement, using a parameter list read from the database's
 * system tables. prepare() fills names_ and values_ side by side, inputs first, and builds the
 * call text. The setters write only to values_; execute() hands the inputs to the statement, runs
 * it and stores the outputs behind them.
 */
#include "platform/firebird/FbStoredProcedure.h"

#include "platform/text/Cp1252.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"

namespace platform::fb {

StoredProcedure::StoredProcedure(Transaction* transaction, std::string name)
    : name_(upperName(name)), statement_(transaction) {}

void StoredProcedure::setTransaction(Transaction* transaction) { statement_.setTransaction(transaction); }

void StoredProcedure::setName(std::string name) {
  name_ = upperName(name);
  // An empty text drops the preparation, so the next execute() goes through prepare() and reads
  // the new procedure's parameters.
  statement_.setSql({});
  names_.clear();
  values_.clear();
  inputs_ = 0;
}

void StoredProcedure::prepare() {
  Transaction* t = statement_.transaction();
  if (!t) throw Error(utf8ToCp1252("O procedimento não tem transação."));
  Query list(t, Query::Mode::Cached);
  // Inputs have type 0 and outputs type 1, so sorting by type first gives the order that the index
  // arithmetic with inputs_ relies on.
  list.setSql("SELECT TRIM(RDB$PARAMETER_NAME) AS NOME, RDB$PARAMETER_TYPE AS TIPO "
              "FROM RDB$PROCEDURE_PARAMETERS WHERE RDB$PROCEDURE_NAME = :PROC "
              "ORDER BY RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER");
  list.setParam("PROC", Value::text(name_));
  list.open();
  // A procedure without parameters gives an empty list just as an unknown name does; this count
  // tells them apart.
  Query exists(t, Query::Mode::Cached);
  exists.setSql("SELECT COUNT(*) AS N FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :PROC");
  exists.setParam("PROC", Value::text(name_));
  exists.open();
  if (exists.field("N").asInt() == 0) throw Error("Procedimento desconhecido: " + name_, -204);

  names_.clear();
  inputs_ = 0;
  for (; !list.eof(); list.next()) {
    names_.push_back(upperName(list.field("NOME").asString()));
    if (list.field("TIPO").asInt() == 0) ++inputs_;
    if (list.recordNumber() + 1 == list.recordCount()) break;
  }
  values_.assign(names_.size(), Value());
  std::string sql = "EXECUTE PROCEDURE " + name_;
  // Two inputs give "(?, ?)"; with none the parentheses are left out.
  if (inputs_ > 0) {
    sql += "(";
    for (int i = 0; i < inputs_; ++i) sql += i ? ", ?" : "?";
    sql += ")";
  }
  statement_.setSql(sql);
  statement_.prepare();
}

int StoredProcedure::indexOf(const std::string& name) const {
  const std::string n = upperName(name);
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == n) return static_cast<int>(i);
  return -1;
}

void StoredProcedure::setParam(const std::string& name, Value value) {
  const int i = indexOf(name);
  if (i < 0) throw Error(utf8ToCp1252("Parâmetro desconhecido do procedimento ") + name_ + ": " + name);
  setParam(i, std::move(value));
}

void StoredProcedure::setParam(int index, Value value) {
  if (index < 0 || index >= paramCount()) throw Error(utf8ToCp1252("Parâmetro fora da lista do procedimento ") + name_);
  // An output's index passes the range check but is not stored, so outputs change only through
  // execute().
  if (index < inputs_) values_[static_cast<size_t>(index)] = std::move(value);
}

const Value& StoredProcedure::param(const std::string& name) const {
  const int i = indexOf(name);
  if (i < 0) throw Error(utf8ToCp1252("Parâmetro desconhecido do procedimento ") + name_ + ": " + name);
  return values_[static_cast<size_t>(i)];
}

void StoredProcedure::clearParams() {
  for (int i = 0; i < inputs_; ++i) values_[static_cast<size_t>(i)] = Value();
}

void StoredProcedure::execute() {
  if (!statement_.prepared()) {
    // Prepared again on a new connection; the values set are kept.
    std::vector<Value> kept = values_;
    // prepare() sets every value to null, hence the copy; it goes back by position, and only if
    // the parameter count is unchanged.
    prepare();
    if (kept.size() == values_.size()) values_ = std::move(kept);
  }
  for (int i = 0; i < inputs_; ++i) statement_.setParam(i, values_[static_cast<size_t>(i)]);
  const std::vector<Value> out = statement_.execute();
  // With 2 inputs, out[0] lands in values_[2]; the second bound keeps a longer row from writing
  // past the end.
  for (size_t k = 0; k < out.size() && static_cast<size_t>(inputs_) + k < values_.size(); ++k)
    values_[static_cast<size_t>(inputs_) + k] = out[k];
}

} // namespace platform::fb
