// What the wizards show of a run's bits, tested in the wizards' order.
#include "gdlumo/data/analise/AnalisaDeclaracao.h"
#include "gdlumo/data/analise/SituacaoAnalise.h"

#include <gtest/gtest.h>

namespace {

TEST(SituacaoAnaliseTest, BitsInTheirOrder) {
  const std::pair<int, const char*> casos[] = {
      {0, "3"},
      {gdlumo::AnaliseComErros | gdlumo::AnaliseComAvisos, "2"},
      {gdlumo::AnaliseComErros, "1"},
      {gdlumo::AnaliseComAvisos, "0"},
      // Not a value the run answers, but the error bit still comes first.
      {gdlumo::AnaliseComErros | gdlumo::AnaliseComAvisos | gdlumo::AnaliseInterrompida, "1"},
  };
  for (const auto& [bits, situacao] : casos) EXPECT_EQ(gdlumo::SituacaoAnalise(bits), situacao) << bits;
}

} // namespace
