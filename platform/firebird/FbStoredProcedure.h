#pragma once
// An executable stored procedure called by name. Its parameter list, read
// from the database when prepared, is the inputs in declared order followed
// by the outputs; parameters are set by name or by that position, and the
// outputs are read the same way after execute().

#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbValue.h"

#include <string>
#include <vector>

namespace platform::fb {

class Transaction;

class StoredProcedure {
public:
  explicit StoredProcedure(Transaction* transaction = nullptr, std::string name = {});

  void setTransaction(Transaction* transaction);
  Transaction* transaction() const { return statement_.transaction(); }
  void setName(std::string name);
  const std::string& name() const { return name_; }

  // Reads the parameter list and prepares the call. Throws Error (an unknown
  // procedure included).
  void prepare();
  bool prepared() const { return statement_.prepared(); }

  int paramCount() const { return static_cast<int>(names_.size()); }
  int inputCount() const { return inputs_; }
  const std::string& paramName(int index) const { return names_.at(static_cast<size_t>(index)); }
  bool hasParam(const std::string& name) const { return indexOf(name) >= 0; }
  // Setting an output does nothing; an unknown name throws Error.
  void setParam(const std::string& name, Value value);
  void setParam(int index, Value value);
  const Value& param(const std::string& name) const;
  const Value& param(int index) const { return values_.at(static_cast<size_t>(index)); }
  // Every input back to null.
  void clearParams();

  // Runs the call with the inputs set (null where nothing was set) and keeps
  // the outputs. Throws Error.
  void execute();

private:
  int indexOf(const std::string& name) const;

  std::string name_;
  Statement statement_;
  std::vector<std::string> names_;
  std::vector<Value> values_;
  int inputs_ = 0;
};

} // namespace platform::fb
