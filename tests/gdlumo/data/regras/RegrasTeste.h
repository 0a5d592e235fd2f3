#pragma once
// The field rules over the shipped tables: one program folder with every
// table made from the repository's data files and the code-table module open
// on it, shared by the cases of a suite. Each answer a case expects is also
// looked up in the message table: a number the rules answer must be a
// message with a kind.
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/ugTextos.h"
#include "../TabelasGDLumo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace gdlumo_test {

// "0000" and "X" (longer than the field) are no messages; every other answer
// is a row of tb8MSG of kind CNF, WAR, INF or ERR.
inline ::testing::AssertionResult EhMensagem(std::string_view numero) {
  if (numero == "0000" || numero == "X") return ::testing::AssertionSuccess();
  auto* dm = gdlumo::dmGDLumo();
  if (!dm) return ::testing::AssertionFailure() << "no code tables open";
  auto& msg = dm->taMensagem;
  if (!msg.findKey({std::string(numero)}))
    return ::testing::AssertionFailure() << "message " << numero << " missing from tb8MSG";
  std::string tipo = msg.value("TpMensagem");
  if (tipo != "CNF" && tipo != "WAR" && tipo != "INF" && tipo != "ERR")
    return ::testing::AssertionFailure() << "message " << numero << " of kind '" << tipo << "'";
  return ::testing::AssertionSuccess();
}

class RegrasTeste : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    programa_ = std::make_unique<PastaPrograma>();
    dm_ = std::make_unique<gdlumo::TdmGDLumo>(programa_->dados());
  }
  static void TearDownTestSuite() {
    dm_.reset();
    programa_.reset();
  }

  static gdlumo::TdmGDLumo& dm() { return *dm_; }
  static const PastaPrograma& programa() { return *programa_; }

private:
  static inline std::unique_ptr<PastaPrograma> programa_;
  static inline std::unique_ptr<gdlumo::TdmGDLumo> dm_;
};

} // namespace gdlumo_test

// The rule's answer equals the expected one, which is a message of tb8MSG.
#define CONFERE(obtido, esperado, contexto)                                                                   \
  do {                                                                                                          \
    std::string esperado_ = (esperado);                                                                         \
    EXPECT_EQ((obtido), esperado_) << contexto;                                                                 \
    EXPECT_TRUE(gdlumo_test::EhMensagem(esperado_)) << contexto;                                                             \
  } while (0)
