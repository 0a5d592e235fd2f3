#include "platform/firebird/FbOutsideDatabase.h"

#include "platform/text/Cp1252.h"
#include "platform/text/Text.h"
#include "platform/firebird/FbChildProcess.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbLockRoom.h"
#include "platform/firebird/FbValidationWatch.h"

#include <sys/wait.h>

#include <filesystem>
#include <system_error>

namespace platform::fb {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The engine's start, then ten megabytes a second, which any disk reads and
// the validation of a sound file keeps up with several times over.
constexpr std::int64_t kBaseTime = 4000;
constexpr std::int64_t kTimePerMegabyte = 100;
constexpr size_t kMaxReport = 16 * 1024;

OutsideDatabaseCheck result(OutsideDatabaseCheck::Result r, std::string detailCp1252) {
  OutsideDatabaseCheck c;
  c.result = r;
  c.detail = std::move(detailCp1252);
  return c;
}

std::string trimmed(std::string_view s) { return std::string(platform::trimRight(s)); }

} // namespace

std::chrono::milliseconds verificationTimeFor(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  const std::uint64_t megabytes = ec ? 0 : size / (1024 * 1024);
  return std::chrono::milliseconds(kBaseTime + kTimePerMegabyte * static_cast<std::int64_t>(megabytes));
}

OutsideDatabaseCheck verifyOutsideDatabase(const std::string& path, std::chrono::milliseconds timeout,
                                           const std::function<bool()>& stop) {
  return detail::verifyOutsideDatabase(path, timeout, stop, detail::lookAt);
}

namespace detail {

OutsideDatabaseCheck verifyOutsideDatabase(const std::string& path, std::chrono::milliseconds timeout,
                                           const std::function<bool()>& stop, const ChildLook& look) {
  using R = OutsideDatabaseCheck::Result;
  endLeftConnections();
  // The header first, here: a page-buffer bomb never reaches any engine.
  const HeaderCheck header = checkHeaderPage(path);
  const auto answer = [&](R r, std::string detailCp1252) {
    OutsideDatabaseCheck c = result(r, std::move(detailCp1252));
    c.header = header.header;
    return c;
  };
  // The child would find the file held and blame another program.
  if (heldByLeftConnection(path)) return answer(R::InUse, FileHeldHere(path).text());
  switch (header.result) {
  case HeaderCheck::Result::Sound:
    break;
  case HeaderCheck::Result::Unreadable:
    return answer(R::Unreadable, header.problem);
  case HeaderCheck::Result::OtherVersion:
    return answer(R::OtherVersion, header.problem);
  case HeaderCheck::Result::Damaged:
    return answer(R::Damaged, header.problem);
  }

  static constexpr char kWhat[] = "O programa de validação do banco de dados";
  const fs::path program = detail::findHelperProgram(kVerifierProgram);
  if (program.empty()) return answer(R::NotVerified, detail::helperNotStarted(kWhat, kVerifierProgram, program));
  detail::ChildProcess child;
  std::string why;
  if (!child.start(program, {path}, true, {}, why))
    return answer(R::NotVerified, detail::helperNotStarted(kWhat, kVerifierProgram, program, &child, why));
  child.limitOutput(kMaxReport);

  using Verdict = ValidationWatch::Verdict;
  ValidationWatch watch(timeout, look(child));
  Verdict verdict = Verdict::Going;
  bool cancelled = false;
  for (;;) {
    child.read(20);
    // The caller's stop first: once asked for, it holds, whatever the child
    // did meanwhile.
    if (stop && stop()) {
      cancelled = true;
      break;
    }
    if (child.ended()) break;
    if (child.lost())  // someone else collected it: how it ended is unknown
      return answer(R::Crashed, utf8ToCp1252("A validação do banco de dados terminou sem informar o resultado."));
    if ((verdict = watch.judge(look(child))) != Verdict::Going) break;
  }
  if (cancelled || verdict != Verdict::Going) {
    child.kill();
    if (cancelled) return answer(R::Cancelled, utf8ToCp1252("A verificação do banco de dados foi cancelada."));
    return answer(R::Hung, verdict == Verdict::PastMemory
                               ? utf8ToCp1252("A validação do banco de dados consumiu memória sem limite e foi interrompida.")
                               : utf8ToCp1252("A validação do banco de dados não terminou no tempo previsto e foi interrompida."));
  }
  // The rest of the output, for a moment at most.
  const auto lastWords = Clock::now() + std::chrono::seconds(1);
  while (child.outputOpen() && Clock::now() < lastWords) child.read(100);
  const std::string report = trimmed(child.output());
  const int status = child.status();

  if (WIFSIGNALED(status))
    return answer(R::Crashed, utf8ToCp1252("A validação do banco de dados terminou de forma anormal (sinal ") +
                                  std::to_string(WTERMSIG(status)) + ").");
  switch (WEXITSTATUS(status)) {
  case verifier::kSound:
    return answer(R::Sound, {});
  case verifier::kUnreadable:
    return answer(R::Unreadable, report);
  case verifier::kOtherVersion:
    return answer(R::OtherVersion, report);
  case verifier::kDamaged:
    return answer(R::Damaged, report);
  case verifier::kInUse:
    return answer(R::InUse, report);
  case verifier::kNotWritable:
    return answer(R::NotWritable, report);
  case verifier::kEngineFolderFull:
    // The child's folder is in this process's, on the same disk: the
    // clerk is told of the program's.
    return answer(R::NotVerified, detail::lockRoomText());
  default:
    return answer(R::Crashed, utf8ToCp1252("A validação do banco de dados terminou de forma anormal (código ") +
                                  std::to_string(WEXITSTATUS(status)) + ")." + (report.empty() ? "" : "\n" + report));
  }
}

} // namespace detail

} // namespace platform::fb
