#pragma once
// Delivery files for the wizard tests: header records of any kind, drives of
// temporary folders, a program folder of its own, and real delivery files
// packed by the compression library.

#include "platform/files/Drives.h"
#include "platform/files/Paths.h"
#include "support/TestSupport.h"
#include "vesknet10/Vesknet10.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace testsupport {

namespace fs = std::filesystem;

// The 376-byte header record (and CR LF) that opens a delivery file.
struct Cabecalho {
  std::string marca = "VESK    2010";
  std::string ano = "2009";
  std::string leiaute = "2080";
  char retificadora = '0';
  std::string ni = "12345678000195";
  char tipoPessoa = '2';
  std::string nome = "EMPRESA TESTE LTDA";
  std::string crc = "0123456789";
  char volume = '0';  // '0' one volume, '1' first of several, '2' a later one

  std::string Monta() const {
    std::string r = marca + ano + leiaute + retificadora;
    std::string n = ni;
    n.resize(14, ' ');
    r += n + tipoPessoa + "100";
    std::string nm = nome;
    nm.resize(60, ' ');
    r += nm + "  " + crc + '1' + std::string(11, ' ') + volume;
    r.resize(374, ' ');
    return r + "\r\n";
  }
};

// The delivery layout's folder of a declarant and year under a drive folder.
inline fs::path PastaLeiaute(const fs::path& raiz, const std::string& ni, const std::string& ano) {
  return raiz / "Declaracoes Gravadas OZT" / "Vesk2010" / ni / ano;
}

inline std::string NomeEntrega(const std::string& ni, const std::string& ano = "2009", const char* tipo = "ORIGI") {
  return ni + "-VESK-2010-" + ano + "-" + tipo + "-NORMAL.dec";
}

// Drives C: (fixed), A: and E: (removable) of temporary folders, B: a
// removable drive without a medium; a program folder with its DADOS.
class ComUnidades : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* p : {"c", "a", "e", "prog/DADOS"}) fs::create_directories(dir / p);
    platform::DriveTable::instance().set({{'C', platform::Drive{dir / "c", platform::DriveType::Fixed, 0}},
                                          {'A', platform::Drive{dir / "a", platform::DriveType::Removable, 0}},
                                          {'B', platform::Drive{dir / "b", platform::DriveType::Removable, 0}},
                                          {'E', platform::Drive{dir / "e", platform::DriveType::Removable, 0}}});
    programaAntes_ = platform::programFolder();
    platform::setProgramFolder(dir / "prog");
  }
  void TearDown() override {
    platform::DriveTable::instance().reset();
    platform::setProgramFolder(programaAntes_);
  }

  fs::path C() const { return dir / "c"; }
  fs::path A() const { return dir / "a"; }
  fs::path E() const { return dir / "e"; }
  static void Grava(const fs::path& arquivo, const std::string& conteudo) { writeFile(arquivo, conteudo); }

  // A real delivery file of the declarant in its layout folder on C: (or in
  // pasta), packed by the compression library; answers its drive-letter path.
  std::string CriaEntrega(const std::string& ni, const std::string& nrDeclar, const std::string& crc = "0123456789",
                          const std::string& pasta = {}, const std::string& nome = {}) {
    writeFile(C() / "DADOS" / "RECIBO.INI",
              "[Declarante]\r\nNR_DECLAR=" + nrDeclar + "\r\n[Declaracao]\r\nCRC=" + crc + "\r\n");
    std::string texto;
    for (int i = 1; i <= 3; ++i) {
      std::string l = std::string(8 - std::to_string(i).size(), '0') + std::to_string(i) + "2";
      l.resize(730, 'X');
      texto += l + "\r\n";
    }
    writeFile(C() / "DADOS" / "Declar.txt", texto);
    for (std::string f : {"C:\\DADOS\\RECIBO.INI", "C:\\DADOS\\Declar.txt"}) EXPECT_EQ(AdicionaArquivo(f.data()), 1);
    Cabecalho cab;
    cab.ni = ni;
    cab.tipoPessoa = ni.size() == 11 ? '1' : '2';
    cab.crc = std::string(10, ' ');
    if (!nome.empty()) cab.nome = nome;
    const std::string destino =
        (pasta.empty() ? "C:\\Declaracoes Gravadas OZT\\Vesk2010\\" + ni + "\\2009" : pasta) + "\\" + NomeEntrega(ni);
    fs::create_directories(platform::toLocalPath(platform::cp1252ToUtf8(destino)).parent_path());
    char caminho[377] = {};
    std::memcpy(caminho, destino.data(), std::min<std::size_t>(destino.size(), 376));
    EXPECT_EQ(ComprimirVesk(caminho, nullptr, cab.Monta().data()), 1) << destino;
    return caminho;
  }

  TempDir dir;

private:
  fs::path programaAntes_;
};

} // namespace testsupport
