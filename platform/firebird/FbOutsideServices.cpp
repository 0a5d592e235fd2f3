#include "platform/firebird/FbOutsideServices.h"

#include "platform/text/Cp1252.h"
#include "platform/text/Text.h"
#include "platform/firebird/FbChildProcess.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbLockRoom.h"
#include "platform/firebird/FbNormalClose.h"

#include <sys/wait.h>

#include <chrono>
#include <filesystem>

namespace platform::fb {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxErrorText = 16 * 1024;

// Hands over the complete lines of text and keeps the start of the next;
// stop is asked once they are all over, not after each: a caller that shows
// them may show them together. False when stop asked to end.
bool deliverLines(std::string& text, const ServiceOutput& output) {
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (output.line) output.line(line);
  }
  text.erase(0, start);
  return !(start > 0 && output.stop && output.stop());
}

} // namespace

OutsideServices::OutsideServices(std::string userName, std::string password)
    : userName_(std::move(userName)), password_(std::move(password)) {}

ServiceEnd OutsideServices::run(const std::string& database, const std::vector<std::string>& arguments,
                                const ServiceOutput& output) {
  // A restore or a repair writes the file in the child, which has its own
  // records: this process's record of the file goes before it starts.
  forgetNormalClose(database);
  endLeftConnections();
  // The child would find the file held and blame another program.
  if (heldByLeftConnection(database)) throw FileHeldHere(database);
  static constexpr char kWhat[] = "O programa de serviços do banco de dados";
  const std::filesystem::path program = detail::findHelperProgram(kServiceProgram);
  if (program.empty()) throw Error(detail::helperNotStarted(kWhat, kServiceProgram, program));
  detail::ChildProcess child;
  std::string why;
  if (!child.start(program, arguments, false, {"ISC_USER=" + userName_, "ISC_PASSWORD=" + password_}, why))
    throw Error(detail::helperNotStarted(kWhat, kServiceProgram, program, &child, why));
  child.limitErrors(kMaxErrorText);

  for (;;) {
    child.read(20);
    if (!deliverLines(child.output(), output)) {
      child.kill();
      return ServiceEnd::Stopped;
    }
    if (child.ended() || child.lost()) break;
    if (output.stop && output.stop()) {
      child.kill();
      return ServiceEnd::Stopped;
    }
  }
  // The rest of the output, for a moment at most.
  const auto lastWords = Clock::now() + std::chrono::seconds(1);
  while (child.outputOpen() && Clock::now() < lastWords) child.read(100);
  if (!child.output().empty() && child.output().back() != '\n') child.output() += '\n';
  if (!deliverLines(child.output(), output)) return ServiceEnd::Stopped;

  const int status = child.status();
  const std::string errors(platform::trimRight(child.errors()));
  if (child.lost())
    throw Error(utf8ToCp1252("O programa de serviços do banco de dados terminou sem informar o resultado."));
  if (WIFSIGNALED(status))
    throw Error(utf8ToCp1252("O programa de serviços do banco de dados terminou de forma anormal (sinal ") +
                std::to_string(WTERMSIG(status)) + ")." + (errors.empty() ? "" : "\n" + errors));
  // A failure on the file is one on the database worked on; a refusal of
  // the file keeps its kind.
  auto failure = [&](FileRefusal refusal) {
    Error e(errors.empty() ? std::string("Erro desconhecido do banco de dados") : errors, 0, 0, refusal);
    e.setDatabase(database);
    return e;
  };
  switch (WEXITSTATUS(status)) {
  case serviceProgram::kDone:
    return ServiceEnd::Done;
  case serviceProgram::kFailed:
    throw failure(FileRefusal::None);
  case serviceProgram::kInUse:
    throw failure(FileRefusal::InUse);
  case serviceProgram::kNotWritable:
    throw failure(FileRefusal::NotWritable);
  case serviceProgram::kHeldHere:
    throw failure(FileRefusal::HeldHere);
  case serviceProgram::kEngineFolderFull: {
    // The child's folder is in this process's, on the same disk: the
    // clerk is told of the program's.
    Error e(detail::lockRoomText(), 0, 0, FileRefusal::EngineFolderFull);
    e.setDatabase(database);
    throw e;
  }
  default:
    throw Error(utf8ToCp1252("O programa de serviços do banco de dados terminou de forma anormal (código ") +
                std::to_string(WEXITSTATUS(status)) + ")." + (errors.empty() ? "" : "\n" + errors));
  }
}

ServiceEnd OutsideServices::mend(const std::string& database, const ServiceOutput& output) {
  return run(database, {"mend", database}, output);
}

ServiceEnd OutsideServices::validate(const std::string& database, const ServiceOutput& output) {
  return run(database, {"validate", database}, output);
}

ServiceEnd OutsideServices::backup(const std::string& database, const std::string& backupFile,
                                   const ServiceOutput& output) {
  return run(database, {"backup", database, backupFile}, output);
}

ServiceEnd OutsideServices::restore(const std::string& backupFile, const std::string& database,
                                    const RestoreOptions& options, const ServiceOutput& output) {
  return run(database,
             {"restore", backupFile, database, options.replace ? "1" : "0", std::to_string(options.pageBuffers)},
             output);
}

} // namespace platform::fb
