/*
 * Sends requests to the engine's service manager and turns its answers into lines of text. Each
 * public call packs its action into a parameter block and hands it to run, which refuses a file
 * still held by this process, takes the file lock and passes the request to serve. There the
 * manager is attached, the work started, the output read until it ends or the caller stops it, and
 * the manager detached. The counting of a validation report works on text alone and needs no
 * engine.
 */
#include "platform/firebird/FbServices.h"

#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbStatus.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace platform::fb {

// The report is a summary: a title, then lines "Number of <what> errors"
// or "... warnings", a colon and the count.
ValidationFindings countValidationFindings(const std::string& report) {
  // An empty report leaves these defaults: no errors, no warnings, understood, so not damaged.
  ValidationFindings f;
  std::istringstream in(report);
  std::string line;
  bool counted = false;
  bool anything = false;
  while (std::getline(in, line)) {
    const auto start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) continue;
    // Leading blanks go first, because the prefix tests below look at position 0 only.
    line.erase(0, start);
    anything = true;
    if (line.rfind("Summary of validation", 0) == 0) continue;
    // The last colon splits label from count: "Number of index page errors: 3" gives the label
    // "Number of index page errors" and the count 3.
    const auto colon = line.rfind(':');
    if (line.rfind("Number of ", 0) != 0 || colon == std::string::npos) {
      f.understood = false;
      continue;
    }
    char* end = nullptr;
    const long count = std::strtol(line.c_str() + colon + 1, &end, 10);
    while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    const std::string what = line.substr(0, colon);
    // Only white space may follow the number, so "3 pages" makes the report not understood.
    // Warnings are tested before errors: a label holding both words counts as warnings.
    if (!end || *end != '\0' || count < 0) f.understood = false;
    else if (what.find("warnings") != std::string::npos) f.warnings += count;
    else if (what.find("errors") != std::string::npos) f.errors += count;
    else f.understood = false;
    counted = true;
  }
  // A title without its counts tells nothing: it is no sound file.
  if (anything && !counted) f.understood = false;
  // The whole trimmed report must equal the title; one further line, even a count, leaves
  // titleOnly false.
  const auto start = report.find_first_not_of(" \t\r\n");
  const auto end = report.find_last_not_of(" \t\r\n");
  f.titleOnly = start != std::string::npos && report.compare(start, end - start + 1, "Summary of validation errors") == 0;
  return f;
}

Services::Services(std::string userName, std::string password)
    : userName_(std::move(userName)), password_(std::move(password)) {}

// Collects the lines of the other overload, ending each with a line end. With no stop callback the
// reading cannot be cut short, so its answer carries nothing here.
std::string Services::run(const std::string& database, const std::string& request) {
  std::string log;
  run(database, request, ServiceOutput{[&log](const std::string& line) { log.append(line) += '\n'; }, {}});
  return log;
}

// The order matters: connections left over are dealt with first, then the file is tested for one
// that still holds it, and only then is the lock taken. The lock is a local object, so it is held
// until the service has ended, also when serve throws.
bool Services::run(const std::string& database, const std::string& request, const ServiceOutput& output) {
  endLeftConnections();
  if (heldByLeftConnection(database)) throw FileHeldHere(database);
  const detail::FileLock lock = detail::FileLock::take(database);
  try {
    return serve(request, output);
  } catch (const Error& e) {
    // The checks in serve do not name a file; the database is supplied here.
    rethrowForFile(e, database);
  }
}

// Returns false only when output.stop ended the reading; a failure of the service comes as an
// exception.
bool Services::serve(const std::string& request, const ServiceOutput& output) {
  detail::ParameterBlock spb(isc_spb_version);
  spb.tag(isc_spb_current_version);
  spb.text(isc_spb_user_name, userName_);
  if (!password_.empty()) spb.text(isc_spb_password, password_);
  spb.text(isc_spb_config, detail::kEngineSettings);

  ISC_STATUS_ARRAY status{};
  isc_svc_handle svc = 0;
  char serviceName[] = "service_mgr";
  // The guard knows the lock folder before the engine maps its files.
  detail::holdLockFolder();
  // The length 0 tells the engine that the name is null-terminated. A failed attach leaves nothing
  // to detach, so its check stands before the try block.
  isc_service_attach(status, 0, serviceName, &svc, spb.usize(), spb.data());
  detail::check(status);

  bool finished = true;
  try {
    // The length travels as an unsigned short, so a request must fit in 65535 bytes.
    isc_service_start(status, &svc, nullptr, static_cast<unsigned short>(request.size()), request.data());
    detail::check(status);
    // A caller that may stop asks for an answer at least once a second:
    // the engine can be silent for long (an index of millions of rows).
    const char wait[] = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
    // Without a stop callback no wait block is sent, and a query may block until output comes.
    const bool polled = static_cast<bool>(output.stop);
    const char items[] = {isc_info_svc_line};
    char buffer[16384];
    std::string pending;  // the start of a line cut by the timeout
    for (;;) {
      isc_service_query(status, &svc, nullptr, polled ? sizeof wait : 0, polled ? wait : nullptr, sizeof items,
                        items, sizeof buffer, buffer);
      detail::check(status);
      const char* p = buffer;
      const char* const end = buffer + sizeof buffer;
      // An answer starts with the tag of the item asked for, then a two-byte length, then the
      // text. Anything else ends the loop.
      if (*p != isc_info_svc_line) break;
      ++p;
      const auto len = static_cast<unsigned short>(isc_vax_integer(p, 2));
      p += 2;
      if (p + len > end) break;
      // A line may come in pieces: "writing da" with the timeout flag, then "ta" without it, is
      // delivered once as "writing data".
      pending.append(p, len);
      p += len;
      // Flags after the line: the wait ran out, or nothing was there yet.
      bool incomplete = false;
      for (; p < end && *p != isc_info_end; ++p)
        if (*p == isc_info_svc_timeout || *p == isc_info_data_not_ready) incomplete = true;
      if (!incomplete) {
        // An empty answer ends the loop only when no text is pending. Otherwise the pending text
        // is delivered as a line first, and the next empty answer ends it.
        if (len == 0 && pending.empty()) break;  // no more output: the service has finished
        if (output.line) output.line(pending);
        pending.clear();
      }
      // Asked after incomplete answers too, so a silent engine does not keep the caller from
      // stopping.
      if (polled && output.stop()) {
        finished = false;
        break;
      }
    }
  } catch (...) {
    // A failed start or query must still release the attachment; the exception under way is what
    // the caller gets.
    ISC_STATUS_ARRAY detachStatus{};
    isc_service_detach(detachStatus, &svc);
    throw;
  }
  isc_service_detach(status, &svc);
  return finished;
}

std::string Services::validate(const std::string& database) {
  detail::ParameterBlock req(isc_action_svc_repair);
  req.serviceText(isc_spb_dbname, database);
  req.serviceInt(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_check_db);
  return run(database, std::string(req.data(), req.usize()));
}

// Without isc_spb_rpr_check_db, the read-only flag that validate sets, this run may change the
// file.
std::string Services::validateIgnoringChecksums(const std::string& database) {
  detail::ParameterBlock req(isc_action_svc_repair);
  req.serviceText(isc_spb_dbname, database);
  req.serviceInt(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_ignore_checksum);
  return run(database, std::string(req.data(), req.usize()));
}

std::string Services::mend(const std::string& database) {
  detail::ParameterBlock req(isc_action_svc_repair);
  req.serviceText(isc_spb_dbname, database);
  req.serviceInt(isc_spb_options, isc_spb_rpr_mend_db | isc_spb_rpr_ignore_checksum);
  return run(database, std::string(req.data(), req.usize()));
}

namespace {

std::string backupRequest(const std::string& database, const std::string& backupFile) {
  detail::ParameterBlock req(isc_action_svc_backup);
  req.serviceText(isc_spb_dbname, database);
  req.serviceText(isc_spb_bkp_file, backupFile);
  // Asks for progress lines, which become the log or the calls of output.line.
  req.tag(isc_spb_verbose);
  return std::string(req.data(), req.usize());
}

// The roles are reversed against a backup: isc_spb_bkp_file is the source and isc_spb_dbname the
// target.
std::string restoreRequest(const std::string& backupFile, const std::string& database, const RestoreOptions& options) {
  detail::ParameterBlock req(isc_action_svc_restore);
  req.serviceText(isc_spb_bkp_file, backupFile);
  req.serviceText(isc_spb_dbname, database);
  // With create, the engine refuses a target that exists already.
  req.serviceInt(isc_spb_options, options.replace ? isc_spb_res_replace : isc_spb_res_create);
  if (options.pageBuffers > 0) req.serviceInt(isc_spb_res_buffers, options.pageBuffers);
  req.tag(isc_spb_verbose);
  return std::string(req.data(), req.usize());
}

} // namespace

std::string Services::backup(const std::string& database, const std::string& backupFile) {
  return run(database, backupRequest(database, backupFile));
}

bool Services::backup(const std::string& database, const std::string& backupFile, const ServiceOutput& output) {
  return run(database, backupRequest(database, backupFile), output);
}

std::string Services::restore(const std::string& backupFile, const std::string& database, bool replace) {
  RestoreOptions options;
  options.replace = replace;
  return run(database, restoreRequest(backupFile, database, options));
}

bool Services::restore(const std::string& backupFile, const std::string& database, const RestoreOptions& options,
                       const ServiceOutput& output) {
  return run(database, restoreRequest(backupFile, database, options), output);
}

// The write mode is a tag followed by one bare value byte without a length, so both go in through
// tag.
void Services::setForcedWrites(const std::string& database, bool synchronous) {
  detail::ParameterBlock req(isc_action_svc_properties);
  req.serviceText(isc_spb_dbname, database);
  req.tag(isc_spb_prp_write_mode);
  req.tag(static_cast<char>(synchronous ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async));
  run(database, std::string(req.data(), req.usize()));
}

} // namespace platform::fb
