// The receipt settings keys of an analysed outside text.

#include "tests/vesk2010/layout/DeclaracoesTeste.h"

#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/model/comum/Utilitarios.h"

#include "platform/text/Cp1252.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace vesk;
using namespace textoteste;

// Checks the keys that GravaReciboTipoArquivo puts in the driver's receipt settings, and what
// follows when they cannot be written. The first test loads type, special situation and nature
// into a new declaration for each row, writes the keys and reads them back through Recibo(). The
// second makes an existing settings file read-only and takes the same driver from the refused
// write to GravaArquivoEntrega, which must return 180 and leave resultado empty.
TEST(ReciboTipoArquivo, KeysOfTheDeclarationType) {
  struct Caso {
    const char* ni;
    const char* tipo;
    int natureza;
    bool especial;
    const char *secao, *chave, *valor, *secaoEncerra, *encerra, *orgao;
  };
  // Both legal entity rows expect 0001 and the individual's row 0000. OrgaoPublico is 1 just for
  // the row with nature 1, and ENCERRA1 follows the special situation flag.
  const Caso casos[] = {
      {kCnpj, "R", 1, true, "Retificadora", "RE1", "0001", "ExtRetificadora", "SIM", "1"},
      {kCnpj, "O", 3, false, "Original", "OR1", "0001", "ExtOriginal", "NAO", "0"},
      {kCpf, "O", 8, false, "Original", "OR1", "0000", "ExtOriginal", "NAO", "0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.ni) + c.tipo);
    PastaPrograma pasta;
    Declaracao d(c.ni, "2009");
    d.vesk.CarregaTipoDeclaracao(c.tipo);
    d.vesk.CarregaSituacaoEspecial(c.especial ? 1 : 0);
    d.vesk.CarregaNatureza(d.vesk.EntradaNatureza(c.natureza));
    TArquivoVesk driver;
    driver.GravaReciboTipoArquivo(d.vesk);
    platform::IniFile& r = driver.Recibo();
    EXPECT_EQ(r.read("Declarante", "OrgaoPublico"), c.orgao);
    EXPECT_EQ(r.read(c.secao, c.chave), c.valor);
    EXPECT_EQ(r.read(c.secaoEncerra, "ENCERRA1"), c.encerra);
    EXPECT_EQ(r.read("Declaracao", "TP_Arquivo"), c.tipo);
    // The count also rules out the other type's pair: an "R" row must not create Original or
    // ExtOriginal beside its own two sections.
    EXPECT_EQ(r.sections().size(), 4u);  // Declarante, the type pair, Declaracao
  }
}

// An analysed text whose receipt settings refuse their keys is not packed:
// the analysis's writer says so, and the delivery is refused with the reason.
TEST(ReciboTipoArquivo, RefusedKeysLeaveTheFileAsItWasAndStopThePacking) {
  PastaPrograma pasta;
  Declaracao d(kCnpj, "2009");
  TArquivoVesk driver;
  const fs::path recibo = driver.Recibo().path();
  // The file needs known bytes before it becomes read-only, so that the later comparison can tell
  // an untouched file from a rewritten one.
  testsupport::writeFile(recibo, "[Geral]\r\nanterior=1\r\n");
  ::chmod(recibo.c_str(), 0444);
  EXPECT_FALSE(driver.GravaReciboTipoArquivo(d.vesk));
  EXPECT_TRUE(platform::cp1252ToUtf8(driver.FalhaRecibo()).starts_with("Não foi possível gravar o arquivo "));
  EXPECT_EQ(testsupport::readFile(recibo), "[Geral]\r\nanterior=1\r\n");
  std::string resultado;
  ArquivoTexto texto;
  EXPECT_EQ(driver.GravaArquivoEntrega(resultado, "Declar.txt", "2009", false, kCnpj, 'C', "", "O", false, 2, "",
                                       texto, false),
            180);
  EXPECT_TRUE(resultado.empty());
}
