// fbservice: runs one of the engine's services on a database file in a
// process of its own (see FbOutsideServices.h), writing the service's output
// to standard output line by line as it comes and a failure's message to the
// error output (CP1252):
//   fbservice mend <database>
//   fbservice validate <database>
//   fbservice backup <database> <backup file>
//   fbservice restore <backup file> <database> <replace 0|1> <page buffers>
// The user name and password come from ISC_USER and ISC_PASSWORD. Ends with
// one of the service exit codes, or with the process that started it.

#include "platform/firebird/FbChildProcess.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbOutsideServices.h"
#include "platform/firebird/FbServices.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace platform::fb;

[[noreturn]] void finish(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  // Without the process's exit handlers: the engine's threads may be stuck
  // on a damaged file, and nothing here needs saving.
  std::_Exit(code);
}

void writeLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void writeReport(const std::string& report) {
  std::fwrite(report.data(), 1, report.size(), stdout);
  if (!report.empty() && report.back() != '\n') std::fputc('\n', stdout);
}

std::string environment(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

} // namespace

int main(int argc, char** argv) {
  platform::fb::detail::endWithStarter();
  namespace code = platform::fb::serviceProgram;
  const std::string action = argc > 1 ? argv[1] : "";
  const bool validation = action == "mend" || action == "validate";
  if (!((validation && argc == 3) || (action == "backup" && argc == 4) || (action == "restore" && argc == 6))) {
    std::fputs("uso: fbservice mend|validate <banco> | backup <banco> <copia> | "
               "restore <copia> <banco> <substitui> <buffers>\n",
               stderr);
    finish(code::kUsage);
  }
  Services services(environment("ISC_USER", "SYSDBA"), environment("ISC_PASSWORD", ""));
  const ServiceOutput output{writeLine, {}};
  // The database is this process's until it ends; one that another
  // process has open is refused with the program's message.
  detail::FileLock hold;
  try {
    hold = detail::FileLock::take(action == "restore" ? argv[3] : argv[2]);
    if (validation) {
      // The service answers what it found as a failure: a report of its
      // findings (sometimes its title alone) is the answer, any other
      // failure the engine's message.
      std::string report;
      try {
        report = action == "mend" ? services.mend(argv[2]) : services.validateIgnoringChecksums(argv[2]);
      } catch (const Error& e) {
        const ValidationFindings findings = countValidationFindings(e.text());
        if (e.text().empty() || !(findings.understood || findings.titleOnly)) throw;
        report = e.text();
      }
      writeReport(report);
    } else if (action == "backup") {
      services.backup(argv[2], argv[3], output);
    } else {
      RestoreOptions options;
      options.replace = std::string(argv[4]) == "1";
      options.pageBuffers = static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10));
      services.restore(argv[2], argv[3], options, output);
    }
  } catch (const Error& e) {
    std::fwrite(e.text().data(), 1, e.text().size(), stderr);
    switch (e.refusal()) {
    case FileRefusal::InUse: finish(code::kInUse);
    case FileRefusal::NotWritable: finish(code::kNotWritable);
    case FileRefusal::HeldHere: finish(code::kHeldHere);
    case FileRefusal::EngineFolderFull: finish(code::kEngineFolderFull);
    case FileRefusal::None: break;
    }
    finish(code::kFailed);
  }
  // The service has closed its files; the engine is not shut down, since
  // its service thread may still be winding up and would run on in code the
  // shutdown unloads.
  finish(code::kDone);
}
