#pragma once
// Helpers of the backup engine's tests: archives put together byte by byte,
// the declaration tables of a data folder, and a look at what a folder holds.
#include "platform/files/Paths.h"
#include "platform/table/Database.h"
#include "platform/table/Table.h"
#include "platform/table/TableScript.h"
#include "support/TestSupport.h"

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace gdlumo::teste {

namespace fs = std::filesystem;

// An archive written by hand, field by field.
class ArquivoManual {
public:
  ArquivoManual& inteiro(std::int32_t valor) {
    const auto v = static_cast<std::uint32_t>(valor);
    for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  ArquivoManual& texto(const std::string& t) {
    inteiro(static_cast<std::int32_t>(t.size()));
    bytes_ += t;
    return *this;
  }
  ArquivoManual& cru(const std::string& b) {
    bytes_ += b;
    return *this;
  }
  ArquivoManual& cabecalho(const std::string& titulo = "Lumo2009", std::int32_t total = 0, std::int32_t quantidade = 1) {
    return texto(titulo).inteiro(total).inteiro(quantidade);
  }
  ArquivoManual& entrada(const std::string& nome, std::int32_t data = kData) { return texto(nome).inteiro(data); }
  ArquivoManual& ec2() { return cru(std::string("EC2\0", 4)); }
  ArquivoManual& comprimido(const std::string& dados) {
    const std::string z = zlib(dados);
    return inteiro(static_cast<std::int32_t>(z.size())).cru(z);
  }
  // As the engine compresses at its fastest level.
  ArquivoManual& comprimido1(const std::string& dados) {
    const std::string z = zlib(dados, 1);
    return inteiro(static_cast<std::int32_t>(z.size())).cru(z);
  }
  ArquivoManual& guardado(const std::string& dados) {
    return inteiro(-static_cast<std::int32_t>(dados.size())).cru(dados);
  }
  ArquivoManual& fim() { return inteiro(0); }
  const std::string& bytes() const { return bytes_; }
  void grava(const fs::path& arquivo) const { testsupport::writeFile(arquivo, bytes_); }

  static std::string zlib(const std::string& dados, int nivel = 6) {
    uLongf tamanho = compressBound(static_cast<uLong>(dados.size()));
    std::string saida(tamanho, '\0');
    compress2(reinterpret_cast<Bytef*>(saida.data()), &tamanho, reinterpret_cast<const Bytef*>(dados.data()),
              static_cast<uLong>(dados.size()), nivel);
    saida.resize(tamanho);
    return saida;
  }

  // 10 June 2009, 14:30:20 in the packed DOS form.
  static constexpr std::int32_t kData = static_cast<std::int32_t>((29u << 9 | 6u << 5 | 10u) << 16 | (14u << 11 | 30u << 5 | 10u));

private:
  std::string bytes_;
};

inline std::string bytesAleatorios(std::size_t tamanho, unsigned semente = 7) {
  std::mt19937 gerador(semente);
  std::string dados(tamanho, '\0');
  for (auto& c : dados) c = static_cast<char>(gerador() & 0xFF);
  return dados;
}

// The three declaration tables of a data folder, with links whose names do
// not repeat, so that the files do not shrink to nothing when compressed.
inline void criaTabelasDeclaracao(const fs::path& dados, int vinculos) {
  fs::create_directories(dados);
  platform::table::Database banco("GDLUMO", dados);
  for (const auto& t : platform::table::readTableScript(testsupport::sourceDir() / "gdlumo/tables/tabelas.def"))
    if (t.name == "Bd8emp" || t.name == "Bd8vinc" || t.name == "bd8resp") banco.createTable(t.name, t.structure);
  platform::table::Table emp(banco, "Bd8emp");
  emp.open();
  emp.insert();
  emp.setValue("AnBase", "2009");
  emp.setValue("CoCgcCeiEstabelecimento", "12345678000195");
  emp.setValue("NuPrefixoEstabelecimento", "00");
  emp.setValue("NoRazaoEstabelecimento", testsupport::cp("PADARIA SÃO JOÃO"));
  emp.post();
  platform::table::Table vinc(banco, "Bd8vinc");
  vinc.open();
  vinc.beginBatch();
  std::mt19937 gerador(11);
  for (int i = 0; i < vinculos; ++i) {
    vinc.insert();
    vinc.setValue("AnBase", "2009");
    vinc.setValue("CoCgcCeiEstabelecimento", "12345678000195");
    vinc.setValue("NuPrefixoEstabelecimento", "00");
    vinc.setValue("CoPisPasepEmpregado", std::to_string(10000000000LL + gerador() % 90000000000LL));
    vinc.setValue("NoEmpregado", "EMPREGADO " + std::to_string(gerador()) + " " + std::to_string(gerador()));
    vinc.post();
  }
  vinc.endBatch();
}

// Every file under a folder with its content, by path relative to it.
inline std::map<std::string, std::string> conteudo(const fs::path& pasta) {
  std::map<std::string, std::string> arquivos;
  std::error_code ec;
  if (!fs::exists(pasta, ec)) return arquivos;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) arquivos[fs::relative(e.path(), pasta).string()] = testsupport::readFile(e.path());
  return arquivos;
}

} // namespace gdlumo::teste
