#pragma once
// A failure reported by the database engine: its SQLCODE, its GDS code (the
// first error of the status vector), its text and the database file it
// happened on, so that a caller far from the statement can tell which of
// its databases failed.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform::fb {

class Error : public std::runtime_error {
public:
  Error(std::string text, long sqlCode = 0, std::intptr_t gdsCode = 0);

  long sqlCode() const { return sqlCode_; }
  std::intptr_t gdsCode() const { return gdsCode_; }
  // The engine's text, lines joined by "\n" (CP1252 bytes as they came).
  const std::string& text() const { return text_; }
  // The engine ran out of memory (the callers word that case differently).
  bool outOfMemory() const;
  // The file of the database whose connection, transaction or statement
  // failed, as the connection names it; empty when not known.
  const std::string& database() const { return database_; }
  void setDatabase(std::string fileName) { database_ = std::move(fileName); }

private:
  long sqlCode_;
  std::intptr_t gdsCode_;
  std::string text_;
  std::string database_;
};

} // namespace platform::fb
