// What a killed packing leaves beside the file it was writing (a hidden
// temporary file of the library's pattern) goes at the next run for that
// file; names of any other pattern, and those of processes still running,
// stay.

#include "Ambiente.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace vesknettest;

namespace {

// A process number that runs no process now: a child that has ended.
pid_t processoTerminado() {
  const pid_t filho = ::fork();
  if (filho == 0) ::_exit(0);
  ::waitpid(filho, nullptr, 0);
  return filho;
}

} // namespace

class Sobras : public ComUnidades {};

TEST_F(Sobras, NoFileIsTakenForAKilledRunsByItsName) {
  escreve("ORIG/A.DAT", std::string(100000, 'a'));
  const std::string morto = std::to_string(processoTerminado());
  const std::string vivo = std::to_string(::getppid());
  const std::string proprio = std::to_string(::getpid());
  // Left by runs that ended, for this name and for another one.
  escreve("BKP/.COPIA.CMP." + morto + "-123456", "sobra");
  escreve("BKP/.OUTRA.CMP." + morto + "-7", "sobra de outro arquivo");
  // Of another pattern, of a running process, of this one: not ours to take.
  const std::vector<std::string> ficam = {
      ".COPIA.CMP." + vivo + "-1",   ".COPIA.CMP." + proprio + "-2", ".COPIA.CMP." + morto + "-",
      ".COPIA.CMP." + morto + "-x1", ".COPIA.CMP.abc-1",             "COPIA.CMP." + morto + "-1",
      ".COPIA.CMP" + morto + "-1",   ".COPIA.CMP." + morto + "-1.txt"};
  for (const std::string& nome : ficam) escreve("BKP/" + nome, "fica");
  fs::create_directories(c("BKP/.COPIA.CMP." + morto + "-99"));  // a folder of that name stays too

  adiciona("C:\\ORIG\\A.DAT");
  ASSERT_EQ(Comprimir("C:\\BKP\\COPIA.CMP", nullptr), 1);
  // Nothing is taken for a killed run's by its name: what a run made is
  // removed by its record alone (MadeNames), so this one stays too.
  EXPECT_EQ(le("BKP/.COPIA.CMP." + morto + "-123456"), "sobra");
  EXPECT_TRUE(fs::exists(c("BKP/.OUTRA.CMP." + morto + "-7")));
  for (const std::string& nome : ficam) EXPECT_EQ(le("BKP/" + nome), "fica") << nome;
  EXPECT_TRUE(fs::is_directory(c("BKP/.COPIA.CMP." + morto + "-99")));
  EXPECT_TRUE(fs::exists(c("BKP/COPIA.CMP")));
}
