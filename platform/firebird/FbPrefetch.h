#pragma once
// The rows of a select read ahead on a thread of its own, through a second
// connection to the same file in a read-only transaction, while the
// caller works on the rows already read. The second connection does not see
// what the caller's transaction has not committed: only for reads of
// committed data.

#include "platform/firebird/FbValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::fb {

class Database;

class Prefetch {
public:
  // Connects, opens the cursor and reads the first row, then goes on
  // reading; nullptr when any of that fails (the caller then reads through
  // its own connection as usual).
  static std::unique_ptr<Prefetch> start(const Database& database, const std::string& sql,
                                         const std::vector<Value>& params);
  ~Prefetch();  // stops the reader and waits for it
  Prefetch(const Prefetch&) = delete;
  Prefetch& operator=(const Prefetch&) = delete;

  // The next row, swapped into `row`; false at the end. An error of the
  // reader is thrown here, after the rows read before it.
  bool next(std::vector<Value>& row);

  // The rows every read-ahead of this process has handed to its caller so
  // far: how a test tells that a walk's rows came through a second
  // connection, not through the caller's own after a failed start.
  static std::uint64_t rowsHandedOver();

private:
  struct Shared;
  Prefetch();

  std::unique_ptr<Shared> shared_;
};

} // namespace platform::fb
