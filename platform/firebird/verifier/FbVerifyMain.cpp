// fbverify <database>: checks one database file in a process of its own, so
// that a damaged file that hangs or crashes the engine takes only this
// process down. Runs the header check, the engine's full validation, and a
// trial of what the first statements do: attach, read a row of every table
// and view, prepare a call of every stored procedure; a file another process
// or another engine has open is left alone (kInUse), and one it cannot
// write is not judged either (kNotWritable). Writes what it found to
// standard output (CP1252) and ends with one of the verifier exit codes, or
// with the process that started it.

#include "platform/firebird/FbChildProcess.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbFileLock.h"
#include "platform/firebird/FbHeaderPage.h"
#include "platform/firebird/FbOutsideDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbServices.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace platform::fb;

constexpr int kValidationAttempts = 6;

[[noreturn]] void finish(int code, const std::string& text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  // Without the process's exit handlers: the engine's threads may be stuck
  // on the damaged file, and nothing here needs saving.
  std::_Exit(code);
}

std::string quotedName(const std::string& name) {
  std::string q = "\"";
  for (char c : name) {
    q += c;
    if (c == '"') q += '"';
  }
  return q + "\"";
}

void tryFirstStatements(const std::string& path) {
  Database db(path);
  db.setParams({"user_name=SYSDBA"});
  db.connect();
  {
    // Reading only, committed at its start: the trial leaves no transaction
    // of its own in the file's inventory.
    Transaction t(&db, {"read", "read_committed", "rec_version", "nowait"});
    Query names(&t);
    names.setSql("SELECT TRIM(RDB$RELATION_NAME) AS NOME FROM RDB$RELATIONS "
                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    names.open();
    std::vector<std::string> relations;
    for (; !names.eof(); names.next()) relations.push_back(names.field("NOME").asString());
    for (const std::string& r : relations) {
      Query one(&t, Query::Mode::Forward);
      one.setSql("SELECT FIRST 1 * FROM " + quotedName(r));
      one.open();
    }
    names.setSql("SELECT TRIM(R.RDB$PROCEDURE_NAME) AS NOME, (SELECT COUNT(*) FROM RDB$PROCEDURE_PARAMETERS P "
                 "WHERE P.RDB$PROCEDURE_NAME = R.RDB$PROCEDURE_NAME AND P.RDB$PARAMETER_TYPE = 0) AS ENTRADAS "
                 "FROM RDB$PROCEDURES R WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    names.open();
    for (; !names.eof(); names.next()) {
      std::string sql = "EXECUTE PROCEDURE " + quotedName(names.field("NOME").asString());
      const int inputs = names.field("ENTRADAS").asInt();
      for (int i = 0; i < inputs; ++i) sql += i == 0 ? "(?" : ", ?";
      if (inputs > 0) sql += ")";
      Statement call(&t);
      call.setSql(sql);
      call.prepare();
    }
    t.rollback();
  }
  db.disconnect(Database::EndAction::Rollback);
}

} // namespace

int main(int argc, char** argv) {
  platform::fb::detail::endWithStarter();
  namespace v = platform::fb::verifier;
  if (argc != 2) finish(v::kUsage, "uso: fbverify <banco de dados>\n");
  const std::string path = argv[1];

  const HeaderCheck header = checkHeaderPage(path);
  switch (header.result) {
  case HeaderCheck::Result::Sound:
    break;
  case HeaderCheck::Result::Unreadable:
    finish(v::kUnreadable, header.problem);
  case HeaderCheck::Result::OtherVersion:
    finish(v::kOtherVersion, header.problem);
  case HeaderCheck::Result::Damaged:
    finish(v::kDamaged, header.problem);
  }
  // The file is this process's for the whole check: one another process
  // has open is refused, not judged.
  // A refusal that is no fault of the file says so in the program's words.
  const auto refused = [&](const Error& e) {
    switch (e.refusal()) {
    case FileRefusal::InUse: finish(v::kInUse, FileInUse(path).text());
    case FileRefusal::NotWritable: finish(v::kNotWritable, FileNotWritable(path).text());
    case FileRefusal::EngineFolderFull: finish(v::kEngineFolderFull, e.text());
    case FileRefusal::HeldHere:
    case FileRefusal::None: break;
    }
  };
  detail::FileLock hold;
  try {
    hold = detail::FileLock::take(path);
  } catch (const Error& e) {
    refused(e);
    finish(v::kDamaged, e.text());
  }
  try {
    // The service answers its findings as a failure; any other failure is
    // the engine's own message. Warnings alone (pages a killed process had
    // taken and not yet linked in) cost space only: such a file is sound to
    // work with.
    // The engine sometimes answers the summary's title without its counts:
    // that one is asked again.
    std::string report;
    for (int attempt = 0; attempt < kValidationAttempts; ++attempt) {
      try {
        report = Services().validate(path);
      } catch (const Error& e) {
        report = e.text();
        if (report.empty() || e.refusal() != FileRefusal::None) throw;
      }
      if (!countValidationFindings(report).titleOnly) break;
    }
    if (!report.empty() && countValidationFindings(report).damaged()) finish(v::kDamaged, report);
    tryFirstStatements(path);
  } catch (const Error& e) {
    refused(e);
    finish(v::kDamaged, e.text());
  }
  shutdownEngine();
  finish(v::kSound, {});
}
