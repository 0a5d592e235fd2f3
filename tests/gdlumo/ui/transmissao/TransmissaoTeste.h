#pragma once
// A program folder on drive C: (every shipped table in its "dados"), its
// "Transmite" folder, the declaration files the tests put there (copies of
// a file the project's writer made, whole or changed), and the tests'
// transmission program and receipt library where the program looks for
// them: C:\LumoNet2009\LumoNet2009.exe and "Tervox32.dll" in the program
// folder. The transmission program inherits the drive table
// through SUITE_DRIVES.
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Drives.h"
#include "support/TestSupport.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace transmissao_teste {

namespace fs = std::filesystem;

// The writer's file: five records, whole, hash filled.
inline const std::string kNomeInteiro = "Lumo2009_123456780001950001G.dec";

inline std::string arquivoInteiro() {
  return testsupport::readFile(testsupport::sourceDir() / "tests/gdlumo/file/fixtures" / kNomeInteiro);
}

// A partition piece: " P" in columns 397-398 of the header.
inline std::string arquivoParticao() {
  std::string s = arquivoInteiro();
  s[396] = ' ';
  s[397] = 'P';
  return s;
}

// A whole file with one character of its stored hash changed.
inline std::string arquivoAdulterado() {
  std::string s = arquivoInteiro();
  char& c = s[s.size() - 20];
  c = c == '0' ? '1' : '0';
  return s;
}

class TransmissaoTeste : public ::testing::Test {
protected:
  TransmissaoTeste() : antigo_(qgetenv("SUITE_DRIVES")), tinha_(qEnvironmentVariableIsSet("SUITE_DRIVES")) {
    gdlumo::ParametrosPrograma() = gdlumo::TParametrosPrograma{};
    gdlumo::ParametrosPrograma().CaminhoTransmissor = "C:\\LumoNet2009\\LumoNet2009.exe";
    gdlumo::ParametrosPrograma().CaminhoTransmissorCertificado = "C:\\LumoNet2009\\LumoNet2009.exe";
    qputenv("SUITE_DRIVES", QByteArray::fromStdString("C=" + programa.pasta().string() + ":fixed"));
    platform::DriveTable::instance().reset();
    fs::create_directories(transmite());
  }
  ~TransmissaoTeste() override {
    if (tinha_)
      qputenv("SUITE_DRIVES", antigo_);
    else
      qunsetenv("SUITE_DRIVES");
    platform::DriveTable::instance().reset();
  }

  fs::path transmite() const { return programa.pasta() / "Transmite"; }
  fs::path pastaTransmissor() const { return programa.pasta() / "LumoNet2009"; }
  fs::path entrega() const { return programa.pasta() / "Lumonet.ini"; }

  fs::path poe(const std::string& nome, const std::string& conteudo, const fs::path& pasta = {}) {
    const fs::path p = (pasta.empty() ? transmite() : pasta) / nome;
    testsupport::writeFile(p, conteudo);
    return p;
  }

  void instalaTransmissor(const std::string& configuracao = {}) {
    fs::create_directories(pastaTransmissor());
    fs::copy_file(LUMONET_ARQUIVO, pastaTransmissor() / "LumoNet2009.exe", fs::copy_options::overwrite_existing);
    testsupport::writeFile(pastaTransmissor() / "Substituto.ini", configuracao);
  }
  void instalaBiblioteca(const fs::path& arquivo = TERVOX32_ARQUIVO) {
    fs::copy_file(arquivo, programa.pasta() / "Tervox32.dll", fs::copy_options::overwrite_existing);
  }

  gdlumo_test::PastaPrograma programa;
  platform::ScriptedDialogs dialogos;

private:
  QByteArray antigo_;
  bool tinha_;
};

} // namespace transmissao_teste
