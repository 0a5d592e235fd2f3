#include "gdlumo/data/ugValoresEdicao.h"

#include <gtest/gtest.h>

namespace {

TEST(ugValoresEdicao, StoredCentsShownTypedAndTakenBack) {
  // Shown: seven digits, comma, two, through the amount format.
  EXPECT_EQ(gdlumo::FormataValorExibicao("000123450"), "       1.234,50");
  EXPECT_EQ(gdlumo::FormataValorExibicao("123450"), "       1.234,50");
  EXPECT_EQ(gdlumo::FormataValorExibicao(""), "              0,00");
  EXPECT_EQ(gdlumo::FormataValorExibicao("000000000"), "              0,00");
  // Edited: trimmed, no points; nothing stays nothing.
  EXPECT_EQ(gdlumo::PreparaValorEdicao("     1.234,50"), "1234,50");
  EXPECT_EQ(gdlumo::PreparaValorEdicao("   "), "");
  // Taken back: the digits padded to nine; a longer text keeps its length,
  // for the check to refuse.
  EXPECT_EQ(gdlumo::ConverteValorCentavos("     1.234,50"), "000123450");
  EXPECT_EQ(gdlumo::ConverteValorCentavos("1.234,5"), "000012345"); // the box is formatted first
  EXPECT_EQ(gdlumo::ConverteValorCentavos("0,00"), "000000000");
  EXPECT_EQ(gdlumo::ConverteValorCentavos("12.345.678,90"), "1234567890");
  EXPECT_EQ(gdlumo::ConverteValorCentavosOito("  123,45"), "00012345");
  EXPECT_EQ(gdlumo::ConverteValorCentavosOito("1.234.567,89"), "123456789");
}

TEST(ugValoresEdicao, CountersShownWithoutTheirZeros) {
  EXPECT_EQ(gdlumo::NormalizaNumero("000123", "000000"), "123");
  EXPECT_EQ(gdlumo::NormalizaNumero("000000", "000000"), "");
  EXPECT_EQ(gdlumo::NormalizaNumero("", "000"), "");
  EXPECT_EQ(gdlumo::NormalizaNumero("050", "000"), "50");
  EXPECT_EQ(gdlumo::NormalizaNumero("0A1", "000"), "0A1"); // not a number: as stored
}

} // namespace
