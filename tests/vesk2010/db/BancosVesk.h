#pragma once
// A program folder of its own with fresh copies of the shipped control
// database and declaration template, for tests that use the real engine and
// build several such folders in one test (tables of cases).

#include "BancosTeste.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "support/TestSupport.h"
#include "vesk2010/model/banco/Colecao.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

class BancosVesk {
public:
  BancosVesk() : antes_(platform::programFolder()) {
    namespace fs = std::filesystem;
    platform::setProgramFolder(dir_.path());
    fs::create_directories(Dados());
    const fs::path origem = bancosteste::pastaDadosConstruida();
    fs::copy_file(origem / "Vesk.FDB", Dados() / "Vesk.FDB");
    fs::copy_file(origem / "VESK2010PD.FDB", Dados() / "VESK2010PD.FDB");
    vesk::TColecao::DefineBancoControleInutilizavel(false);
    vesk::TColecao::DefineBancoDeclaracaoInutilizavel(false);
    vesk::TColecao::DefineEncerramento([](int) { ADD_FAILURE() << "the program would have ended"; });
  }
  ~BancosVesk() {
    vesk::TColecao::FechaConexoes();
    vesk::TColecao::DefineBancoControleInutilizavel(false);
    vesk::TColecao::DefineBancoDeclaracaoInutilizavel(false);
    vesk::TColecao::DefineEncerramento(nullptr);
    platform::setProgramFolder(antes_);
  }
  BancosVesk(const BancosVesk&) = delete;
  BancosVesk& operator=(const BancosVesk&) = delete;

  std::filesystem::path Dados() const { return dir_ / "DADOS"; }

  // The first row of a select on a connection, column -> text ("<null>" for
  // nulls, CHAR padding removed); empty when there is no row.
  static std::map<std::string, std::string> PrimeiraLinha(platform::fb::Database* banco, const std::string& sql) {
    std::map<std::string, std::string> linha;
    platform::fb::Transaction t(banco);
    platform::fb::Query q(&t);
    q.setSql(sql);
    q.open();
    if (!q.isEmpty())
      for (const std::string& c : q.columnNames()) {
        const platform::fb::Value& v = q.field(c);
        std::string texto = v.isNull() ? "<null>" : v.asString();
        while (!texto.empty() && texto.back() == ' ') texto.pop_back();
        linha[c] = texto;
      }
    q.close();
    t.commit();
    return linha;
  }

  platform::ScriptedDialogs dialogos;

private:
  TempDir dir_;
  std::filesystem::path antes_;
};

} // namespace testsupport
