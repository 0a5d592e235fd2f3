#pragma once
// Backups for the wizard tests: a program folder with fresh databases on
// drive C: (the program folder is the root of C:), a diskette drive A:, a
// removable drive B: without a medium, a registry file of its own,
// catalogued declarations, fingerprints of folders and archives unpacked by
// the compression library itself.

#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "platform/files/Registry.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbQuery.h"
#include "platform/firebird/FbTransaction.h"
#include "support/TestSupport.h"
#include "vesk2010/db/BancosVesk.h"
#include "vesk2010/model/banco/Colecao.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/wizards/CopiaSeguranca.h"
#include "vesknet10/Vesknet10.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

class ComCopia : public ::testing::Test {
protected:
  void SetUp() override {
    bancos_ = std::make_unique<BancosVesk>();
    fs::create_directories(Unidades() / "a");
    fs::create_directories(Unidades() / "d");
    platform::DriveTable::instance().set(
        {{'C', platform::Drive{Programa(), platform::DriveType::Fixed, 0}},
         {'A', platform::Drive{Unidades() / "a", platform::DriveType::Removable, 0}},
         {'B', platform::Drive{Unidades() / "b", platform::DriveType::Removable, 0}},
         {'D', platform::Drive{Unidades() / "d", platform::DriveType::Fixed, 0}}});
    platform::setRegistryFile(Unidades() / "registry.ini");
    std::error_code ec;
    pastaAntes_ = fs::current_path(ec);
  }
  void TearDown() override {
    std::error_code ec;
    fs::current_path(pastaAntes_, ec);
    vesk::DefineMoveArquivo({});
    vesk::TColecao::FechaConexoes();
    platform::DriveTable::instance().reset();
    platform::setRegistryFile({});
    bancos_.reset();
  }

  fs::path Programa() const { return bancos_->Dados().parent_path(); }
  fs::path Dados() const { return bancos_->Dados(); }
  fs::path Unidades() const { return outra_.path(); }
  fs::path A() const { return Unidades() / "a"; }
  fs::path D() const { return Unidades() / "d"; }
  platform::ScriptedDialogs& Dialogos() { return bancos_->dialogos; }

  // A catalogued declaration with its own database; answers its file name.
  std::string NovaDeclaracao(const char* ni, const char* ano = "2009", const char* nome = "DECLARANTE TESTE") {
    std::string arquivo;
    {
      vesk::TColecaoVesk catalogo;
      vesk::TErros erros;
      vesk::TVesk v;
      v.DefineErros(&erros);
      v.ObtemContribuinte().AtribuiNi(ni);
      v.ObtemContribuinte().Nome.CarregaNome(cp(nome));
      v.AtribuiAnoCalendario(ano);
      catalogo.IncluiDeclaracao(v);
      arquivo = v.Arquivo;
    }
    // Not catalogued: what the program said.
    EXPECT_FALSE(arquivo.empty()) << Dialogos().texts().join(QStringLiteral(" | ")).toStdString();
    vesk::TColecao::FechaConexoes();
    return arquivo;
  }

  // Runs a statement on a database file (closed before and after).
  static void Executa(const fs::path& arquivo, const std::string& sql) {
    platform::fb::Database banco(arquivo.string());
    banco.setParams({"user_name=sysdba", std::string("password=") + vesk::TColecao::SenhaBanco});
    banco.connect();
    {
      platform::fb::Transaction t(&banco);
      platform::fb::Query q(&t);
      q.setSql(sql);
      q.execute();
      t.commit();
    }
    banco.disconnect(platform::fb::Database::EndAction::Commit);
  }

  // The catalogue rows (ARQUIVO of each, sorted) of a control database file.
  static std::vector<std::string> Catalogo(const fs::path& arquivo) {
    platform::fb::Database banco(arquivo.string());
    banco.setParams({"user_name=sysdba", std::string("password=") + vesk::TColecao::SenhaBanco});
    banco.connect();
    std::vector<std::string> linhas;
    {
      platform::fb::Transaction t(&banco);
      platform::fb::Query q(&t);
      q.setSql("select ARQUIVO from VESKS order by ARQUIVO");
      q.open();
      for (q.first(); !q.eof(); q.next()) {
        std::string a = q.field("ARQUIVO").isNull() ? "<null>" : q.field("ARQUIVO").asString();
        while (!a.empty() && a.back() == ' ') a.pop_back();
        linhas.push_back(a);
      }
      q.close();
      t.commit();
    }
    banco.disconnect(platform::fb::Database::EndAction::Commit);
    return linhas;
  }

  static std::string Sha256(const fs::path& arquivo) {
    QFile f(QString::fromStdString(arquivo.string()));
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex().toStdString();
  }

  // Every file under a folder (relative path -> sha256).
  static std::map<std::string, std::string> Retrato(const fs::path& pasta) {
    std::map<std::string, std::string> r;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec))
      if (it->is_regular_file()) r[fs::relative(it->path(), pasta).string()] = Sha256(it->path());
    return r;
  }

  // An archive unpacked by the library itself into a fresh folder of D:;
  // answers the files found (name -> sha256).
  std::map<std::string, std::string> Desempacota(const std::string& arquivo) {
    static int vez = 0;
    const std::string pasta = "D:\\saida" + std::to_string(++vez);
    fs::create_directories(D() / ("saida" + std::to_string(vez)));
    EXPECT_EQ(Descomprimir(arquivo.c_str(), pasta.c_str(), nullptr), 1) << arquivo;
    return Retrato(D() / ("saida" + std::to_string(vez)));
  }

  // Packs files of the data folder (names) into an archive by the library
  // itself; answers its drive-letter path.
  std::string Empacota(const std::vector<fs::path>& arquivos, const std::string& alvo) {
    for (const fs::path& a : arquivos) {
      std::string c = vesk::TextoCaminho(a);
      EXPECT_EQ(AdicionaArquivo(c.data()), 1) << c;
    }
    EXPECT_EQ(Comprimir(alvo.c_str(), nullptr), 1) << alvo;
    return alvo;
  }

private:
  std::unique_ptr<BancosVesk> bancos_;
  TempDir outra_;
  fs::path pastaAntes_;
};

} // namespace testsupport
