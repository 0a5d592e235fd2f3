#include "platform/firebird/FbPrefetch.h"

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace platform::fb {

namespace {
// Rows travel in batches, so that the two threads meet once per batch; a few
// batches ahead keep the reader busy without holding the whole result.
constexpr std::size_t kBatchRows = 256;
constexpr std::size_t kBatchesAhead = 4;

std::atomic<std::uint64_t> handedOver{0};

struct Batch {
  std::vector<std::vector<Value>> rows;  // kept between uses: their texts keep their buffers
  std::size_t count = 0;
};
} // namespace

struct Prefetch::Shared {
  std::mutex mutex;
  std::condition_variable filled;  // a batch, the end, or the start's outcome
  std::condition_variable freed;   // a batch given back, or stop
  std::deque<Batch> full;
  std::vector<Batch> spare;
  bool started = false;
  bool startFailed = false;
  bool done = false;
  bool stop = false;
  std::exception_ptr error;
  std::thread reader;

  // The caller's side.
  Batch current;
  std::size_t position = 0;

  void run(std::string fileName, std::vector<std::string> dbParams, std::string sql, std::vector<Value> params);
  void finish(std::exception_ptr e);
};

void Prefetch::Shared::finish(std::exception_ptr e) {
  {
    std::lock_guard lock(mutex);
    error = std::move(e);
    done = true;
  }
  filled.notify_all();
}

void Prefetch::Shared::run(std::string fileName, std::vector<std::string> dbParams, std::string sql,
                           std::vector<Value> params) {
  // Nothing leaves this thread: a failure before the first row is read tells
  // start() so (the caller then reads through its own connection), one after
  // it reaches the caller after the rows read before it.
  bool opened = false;
  try {
    // Destroyed in reverse order: the cursor, then the transaction, then the
    // connection.
    Database database(std::move(fileName));
    database.setParams(std::move(dbParams));
    Transaction transaction(&database, {"read", "read_committed", "rec_version", "nowait"});
    Statement statement(&transaction);
    database.connect();
    statement.setSql(sql);
    for (std::size_t i = 0; i < params.size(); ++i) statement.setParam(static_cast<int>(i), std::move(params[i]));
    statement.openCursor();
    // The first row belongs to the start: a select that this read-only
    // transaction refuses fails only at its first fetch, and the caller's
    // own cursor may well read it.
    Batch batch;
    batch.rows.emplace_back();
    bool end = !statement.fetch(batch.rows[0]);
    batch.count = end ? 0 : 1;
    {
      std::lock_guard lock(mutex);
      started = opened = true;
    }
    filled.notify_all();
    for (;;) {
      std::exception_ptr failure;  // given after the rows read before it
      try {
        while (!end && batch.count < kBatchRows) {
          if (batch.rows.size() <= batch.count) batch.rows.emplace_back();
          if (!statement.fetch(batch.rows[batch.count])) {
            end = true;
            break;
          }
          ++batch.count;
        }
      } catch (...) {
        failure = std::current_exception();
        end = true;
      }
      {
        std::lock_guard lock(mutex);
        full.push_back(std::move(batch));
        error = failure;
        done = end;
      }
      filled.notify_all();
      if (end) return;
      {
        std::unique_lock lock(mutex);
        freed.wait(lock, [this] { return stop || full.size() < kBatchesAhead; });
        if (stop) return;
        if (spare.empty()) {
          batch = Batch();
        } else {
          batch = std::move(spare.back());
          spare.pop_back();
        }
      }
      batch.count = 0;
    }
  } catch (...) {
    if (opened) {
      finish(std::current_exception());  // a failure outside the engine's fetch (memory, say)
      return;
    }
    {
      std::lock_guard lock(mutex);
      started = startFailed = true;
    }
    filled.notify_all();
  }
}

Prefetch::Prefetch() : shared_(std::make_unique<Shared>()) {}

std::unique_ptr<Prefetch> Prefetch::start(const Database& database, const std::string& sql,
                                          const std::vector<Value>& params) {
  if (!database.connected()) return nullptr;
  std::unique_ptr<Prefetch> p(new Prefetch());
  Shared& s = *p->shared_;
  try {
    s.reader = std::thread(&Shared::run, &s, database.fileName(), database.params(), sql, params);
  } catch (...) {
    return nullptr;  // no thread to be had (or no memory for its copies): the usual cursor does
  }
  std::unique_lock lock(s.mutex);
  s.filled.wait(lock, [&s] { return s.started; });
  if (s.startFailed) {
    lock.unlock();
    s.reader.join();
    return nullptr;
  }
  return p;
}

Prefetch::~Prefetch() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
  }
  shared_->freed.notify_all();
  if (shared_->reader.joinable()) shared_->reader.join();
}

bool Prefetch::next(std::vector<Value>& row) {
  Shared& s = *shared_;
  for (;;) {
    if (s.position < s.current.count) {
      std::swap(row, s.current.rows[s.position++]);
      return true;
    }
    std::unique_lock lock(s.mutex);
    if (!s.current.rows.empty()) {
      s.spare.push_back(std::move(s.current));
      s.current = Batch();
    }
    s.position = 0;
    s.freed.notify_all();
    s.filled.wait(lock, [&s] { return !s.full.empty() || s.done; });
    if (s.full.empty()) {
      if (s.error) std::rethrow_exception(std::exchange(s.error, nullptr));
      return false;
    }
    s.current = std::move(s.full.front());
    s.full.pop_front();
    handedOver.fetch_add(s.current.count, std::memory_order_relaxed);
  }
}

std::uint64_t Prefetch::rowsHandedOver() { return handedOver.load(std::memory_order_relaxed); }

} // namespace platform::fb
