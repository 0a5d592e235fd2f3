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

// Why a database file was refused when the file itself is sound: the clerk
// is told what is true (close the other program, let the file be written,
// restart this one), never to repair or restore it.
enum class FileRefusal {
  None,         // any other failure
  InUse,        // another process, or another engine, has the file open
  NotWritable,  // the file cannot be written (read-only, immutable)
  HeldHere,     // a connection of this process whose end the engine refused
  EngineFolderFull,  // the disk of the engine's lock folder has no room for its control files (FbLockRoom.h)
};

class Error : public std::runtime_error {
public:
  Error(std::string text, long sqlCode = 0, std::intptr_t gdsCode = 0, FileRefusal refusal = FileRefusal::None);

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
  // Set when the failure is a refusal of the file that is no fault of the
  // file (see FileRefusal).
  FileRefusal refusal() const { return refusal_; }
  // A read or write of a database file that the operating system refused:
  // its error number (errno), the operation ("read", "write", ...) and the
  // file, as the engine reported them. osError() is 0 for any other failure.
  int osError() const { return osError_; }
  const std::string& ioOperation() const { return ioOperation_; }
  const std::string& ioFile() const { return ioFile_; }
  // The failure came while rows were read (a dataset's open or fetch), not
  // while something was written.
  bool duringRead() const { return duringRead_; }
  void setDuringRead() { duringRead_ = true; }
  void setIoFailure(int osError, std::string operation, std::string file) {
    osError_ = osError;
    ioOperation_ = std::move(operation);
    ioFile_ = std::move(file);
  }

private:
  long sqlCode_;
  std::intptr_t gdsCode_;
  std::string text_;
  std::string database_;
  FileRefusal refusal_;
  bool duringRead_ = false;
  int osError_ = 0;
  std::string ioOperation_;
  std::string ioFile_;
};

} // namespace platform::fb
