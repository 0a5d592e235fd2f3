// The shared library's export table holds the library's interface and
// nothing of its insides.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// Runs nm on the dynamic symbol table and keeps the third field of each line, since a defined
// symbol prints as address, type and name. If popen fails the set stays empty, which the
// comparison below reports as a mismatch.
std::set<std::string> simbolosDefinidos(const std::string& biblioteca) {
  std::set<std::string> nomes;
  std::FILE* p = ::popen(("nm -D --defined-only '" + biblioteca + "'").c_str(), "r");
  if (!p) return nomes;
  char linha[4096];
  while (std::fgets(linha, sizeof linha, p)) {
    std::istringstream in(linha);
    std::string endereco, tipo, nome;
    if (in >> endereco >> tipo >> nome) nomes.insert(nome);
  }
  ::pclose(p);
  return nomes;
}

} // namespace

TEST(Exportacoes, OnlyTheLibraryInterface) {
  // The C++ names are mangled, so they carry their parameter types: _ZN6LEGADO10CalculaCRCEPc is
  // LEGADO::CalculaCRC(char*), and a changed signature needs a changed entry.
  const std::set<std::string> esperado = {
      "AdicionaArquivo",
      "CalculaCRC32",
      "CancelarCompressao",
      "ObtemCRCDeclaracao",
      "ObtemQtdVolumes",
      "SetaGaugeTransmissao",
      "LibMain",
      "Comprimir",
      "Descomprimir",
      "ComprimirVesk",
      "ComprimirVeskSemCabecalho",
      "DescomprimirVesk",
      "DescomprimirReciboVesk",
      "Validacao",
      "_ZN6LEGADO10CalculaCRCEPc",
      "_ZN6LEGADO16RequerDiscoVazioEi",
      "_ZN6LEGADO7SetaCRCEd",
      "_ZN6LEGADO13EhMultiVolumeEPc",
      "_ZN6LEGADO18DescomprimirLegadoEPcS0_i",
      "_ZN6LEGADO17PreservaDiretorioEi",
  };
  // Equality fails both for an extra symbol and for a missing one.
  EXPECT_EQ(simbolosDefinidos(VESKNET10_BIBLIOTECA), esperado);
}
