#pragma once
// A stretch of many rule calls over the code tables, as the consistency run
// makes: while it lasts, each code table of the program-wide TdmGDLumo keeps
// one transaction open, so its key searches read the file under a lock
// taken once instead of locking and re-validating it on every search. Rule
// calls outside such a stretch (the forms) answer the same, only slower.
// Nothing is written; a table another connection holds for writing is read
// as usual. A stretch lies within the life of the code-table module.

#include <vector>

namespace platform::table {
class Table;
}

namespace gdlumo {

class TdmGDLumo;

class LeituraCodigos {
public:
  LeituraCodigos();
  ~LeituraCodigos();
  LeituraCodigos(const LeituraCodigos&) = delete;
  LeituraCodigos& operator=(const LeituraCodigos&) = delete;

private:
  TdmGDLumo* dm_ = nullptr;
  std::vector<platform::table::Table*> abertas_;
};

} // namespace gdlumo
