#include "platform/firebird/FbDatabase.h"


#include "platform/text/Text.h"
#include "platform/firebird/FbStatus.h"
#include "platform/firebird/FbTransaction.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <type_traits>
#include <vector>

namespace platform::fb {

static_assert(std::is_same_v<FB_API_HANDLE, unsigned int>, "the engine's handles are 32-bit here");

namespace {
// The engine keeps worker threads and caches for the whole process once a
// connection was made: the program stops them itself before main returns
// (shutdownEngine).
std::atomic<bool> engineUsed = false;  // a reading-ahead thread connects too

// Connections whose end the engine refused, with their transactions it
// could not roll back.
struct LeftConnection {
  unsigned int handle = 0;
  std::vector<unsigned int> transactions;
  detail::FileLock lock;
};
std::mutex leftMutex;
std::vector<LeftConnection>& leftConnections() {
  static std::vector<LeftConnection> list;
  return list;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(std::string_view s) { return std::string(platform::trim(s)); }

// "name=value" lines of the settings, as the connection component took them.
detail::ParameterBlock buildDpb(const std::vector<std::string>& lines) {
  detail::ParameterBlock dpb(isc_dpb_version1);
  bool hasUser = false;
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    const std::string name = lower(trim(line.substr(0, eq)));
    const std::string value = eq == std::string::npos ? std::string() : trim(line.substr(eq + 1));
    if (name == "user_name") {
      dpb.text(isc_dpb_user_name, value);
      hasUser = true;
    } else if (name == "password") {
      dpb.text(isc_dpb_password, value);
    } else if (name == "sql_role_name") {
      dpb.text(isc_dpb_sql_role_name, value);
    }
    // Other lines (lc_ctype included) are ours to decide: the character set
    // is always WIN1252.
  }
  if (!hasUser) dpb.text(isc_dpb_user_name, "SYSDBA");
  dpb.text(isc_dpb_lc_ctype, "WIN1252");
  dpb.tag(isc_dpb_utf8_filename);  // file names are UTF-8 here
  dpb.tag(0);
  dpb.text(isc_dpb_config, detail::kEngineSettings);
  return dpb;
}
} // namespace

Database::~Database() {
  disconnect(EndAction::Commit);
  for (Transaction* t : transactions_) t->forgetDatabase();
}

void Database::setFileName(std::string fileName) { fileName_ = std::move(fileName); }

void Database::connect() {
  if (connected()) return;
  endLeftConnections();
  if (heldByLeftConnection(fileName_)) throw FileHeldHere(fileName_);
  const detail::ParameterBlock dpb = buildDpb(params_);
  detail::FileLock lock = detail::FileLock::take(fileName_);
  ISC_STATUS_ARRAY status{};
  isc_db_handle h = 0;
  engineUsed = true;
  // The guard knows the lock folder before the engine maps its files.
  detail::holdLockFolder();
  isc_attach_database(status, 0, fileName_.c_str(), &h, dpb.size(), dpb.data());
  try {
    detail::check(status, fileName_);
  } catch (const Error& e) {
    rethrowForFile(e, fileName_);
  }
  handle_ = h;
  fileLock_ = std::move(lock);
  ++generation_;
  // The file the lock holds is the one the engine opened under that name.
  identified_ = fileLock_.held();
  device_ = fileLock_.device();
  inode_ = fileLock_.inode();
  if (struct stat st {}; !identified_ && ::stat(fileName_.c_str(), &st) == 0) {
    identified_ = true;
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
}

bool Database::disconnect(EndAction action) {
  if (!connected()) return false;
  LeftConnection left;
  bool asAsked = true;
  for (Transaction* t : transactions_)
    if (const unsigned int h = t->endForDisconnect(action == EndAction::Commit, asAsked)) left.transactions.push_back(h);
  ISC_STATUS_ARRAY status{};
  isc_detach_database(status, &handle_);
  if (detail::failed(status)) asAsked = false;
  if (detail::failed(status) && handle_ != 0) {
    // Kept with its lock, and ended again later: forgotten, it would hold
    // the file in this engine until the process ends.
    left.handle = handle_;
    left.lock = std::move(fileLock_);
    std::lock_guard guard(leftMutex);
    leftConnections().push_back(std::move(left));
  }
  handle_ = 0;
  fileLock_.release();
  identified_ = false;
  ++generation_;
  return asAsked;
}

void endLeftConnections() {
  std::lock_guard guard(leftMutex);
  std::vector<LeftConnection>& all = leftConnections();
  std::erase_if(all, [](LeftConnection& c) {
    ISC_STATUS_ARRAY status{};
    std::erase_if(c.transactions, [&](unsigned int& h) {
      isc_rollback_transaction(status, &h);
      return !detail::failed(status) || h == 0;
    });
    // Tried even when a rollback still fails: the engine may have shut the
    // connection down meanwhile, and then lets it go with what it held.
    isc_detach_database(status, &c.handle);
    return !detail::failed(status) || c.handle == 0;
  });
}

bool heldByLeftConnection(const std::string& fileName) {
  std::lock_guard guard(leftMutex);
  const std::vector<LeftConnection>& all = leftConnections();
  return std::any_of(all.begin(), all.end(), [&](const LeftConnection& c) { return c.lock.heldOn(fileName); });
}

void Database::writePages() {
  // Asking for the allocated size makes the engine write its cache first.
  const char items[] = {isc_info_allocation, isc_info_end};
  char answer[64];
  ISC_STATUS_ARRAY status{};
  isc_database_info(status, &handle_, sizeof items, items, sizeof answer, answer);
  detail::check(status, fileName_);
}

FilePlace Database::filePlace() const {
  if (!connected() || !identified_) return {};
  return detail::placeOf(fileName_, device_, inode_);
}

KeptFile Database::keepFile() const {
  if (!connected() || !identified_) return {};
  return KeptFile::reopen(detail::descriptorOf(device_, inode_));
}

void Database::create(const std::string& fileName, int pageSize) {
  std::string quoted;
  for (char c : fileName) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  const std::string sql = "CREATE DATABASE '" + quoted + "' USER 'SYSDBA' PAGE_SIZE " + std::to_string(pageSize) +
                          " DEFAULT CHARACTER SET WIN1252";
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  engineUsed = true;
  isc_dsql_execute_immediate(status, &db, &tr, 0, sql.c_str(), SQL_DIALECT_V6, nullptr);
  detail::check(status);
  isc_detach_database(status, &db);
  detail::check(status);
}

void Database::attach(Transaction* t) {
  if (std::find(transactions_.begin(), transactions_.end(), t) == transactions_.end()) transactions_.push_back(t);
}

void Database::detach(Transaction* t) { std::erase(transactions_, t); }

void shutdownEngine() {
  if (engineUsed.exchange(false)) fb_shutdown(0, fb_shutrsn_app_stopped);
}

} // namespace platform::fb
