// The fuzz target's corpus and every input the fuzzing found to fail, run
// through the same exerciser in the ordinary test build: what was once
// found stays found, whether clang's fuzzer is built or not.

#include "fuzz/ExercitaArquivo.h"

#include "Ambiente.h"

#include <algorithm>
#include <vector>

using namespace vesknettest;

class CorpusFuzz : public ComUnidades {};

TEST_F(CorpusFuzz, EveryKeptInputEndsInOrder) {
  const fs::path fuzz = testsupport::sourceDir() / "tests" / "vesknet10" / "fuzz";
  std::vector<fs::path> entradas;
  for (const char* pasta : {"corpus", "achados"})
    for (const auto& e : fs::directory_iterator(fuzz / pasta))
      if (e.is_regular_file() && e.path().filename() != "LEIAME") entradas.push_back(e.path());
  std::sort(entradas.begin(), entradas.end());
  ASSERT_FALSE(entradas.empty());
  for (const fs::path& entrada : entradas) {
    SCOPED_TRACE(entrada.filename().string());
    const std::string bytes = testsupport::readFile(entrada);
    EXPECT_EQ(vesknetfuzz::Exercita(c(""), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "");
  }
}
