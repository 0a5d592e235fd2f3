#pragma once
// The authority's transmission program installed for a test: the Windows
// folder of the test with its pon-dax.ini, and the tests' transmission
// library in the folder it names, with its control file and
// its log.

#include "EntregasTeste.h"

#include "platform/files/IniFile.h"

#include <QByteArray>
#include <QtGlobal>

#include <fstream>
#include <vector>

namespace testsupport {

class ComPondavix : public ComUnidades {
protected:
  void SetUp() override {
    ComUnidades::SetUp();
    janelasAntes_ = qgetenv("SUITE_WINDOWS_FOLDER");
    qputenv("SUITE_WINDOWS_FOLDER", (dir / "windows").string().c_str());
    fs::create_directories(dir / "windows");
    fs::create_directories(Pasta());
    // Found whatever the case of its name.
    fs::copy_file(VIXCOR21_ARQUIVO, Pasta() / "vixcor21.dll");
    PonDax("200801", "C:\\Arquivos de Programas\\Pondavix");
    std::error_code e;
    pastaAntes_ = fs::current_path(e);
  }
  void TearDown() override {
    if (janelasAntes_.isEmpty()) qunsetenv("SUITE_WINDOWS_FOLDER");
    else qputenv("SUITE_WINDOWS_FOLDER", janelasAntes_);
    // The wizards make the program folder current when they end.
    std::error_code e;
    fs::current_path(pastaAntes_, e);
    ComUnidades::TearDown();
  }

  fs::path Pasta() const { return C() / "Arquivos de Programas" / "Pondavix"; }
  fs::path IniPonDax() const { return dir / "windows" / "Pon-Dax.ini"; }
  void PonDax(const std::string& versao, const std::string& caminho) {
    writeFile(IniPonDax(), "[Pon-Dax]\r\nVersao=" + versao + "\r\nPath=" + caminho + "\r\n");
  }
  // A key of the library's control file ([Envio] or a delivery file's name).
  void Controle(const std::string& secao, const std::string& chave, const std::string& valor) {
    platform::IniFile(Pasta() / "Controle.ini").write(secao, chave, valor);
  }
  // The library's calls: order;certificate flag;path.
  std::vector<std::string> Chamadas() const {
    std::vector<std::string> linhas;
    std::ifstream log(Pasta() / "VIXCOR21.log");
    for (std::string l; std::getline(log, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      linhas.push_back(l);
    }
    return linhas;
  }

private:
  QByteArray janelasAntes_;
  fs::path pastaAntes_;
};

} // namespace testsupport
