/*
 * Checks how a declaration text is framed and summed, and the state kept while one is written. A
 * line is started with its number and type, padded to full width, then written while a running CRC
 * takes in its bytes and line end; the final CRC is the complement of that running value. The
 * driver holds the CRC and its own receipt settings for one operation, and the generation state
 * holds counters, totals and fund roots that go back to empty for the next.
 */
#include "tests/vesk2010/layout/TextoTeste.h"

#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/linha/LeiauteDeclaracao.h"
#include "vesk2010/model/comum/Utilitarios.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace textoteste;

TEST(LeiauteDeclaracao, FrameAndRunningCrcOfTheTextAsWritten) {
  PastaPrograma pasta;
  const fs::path nome = pasta.Dados() / "Declar.txt";
  ArquivoTexto texto;
  ASSERT_TRUE(texto.Cria(nome));
  std::uint32_t crc = LeiauteDeclaracao::CRCInicial;
  std::string linha;
  for (int n = 1; n <= 3; ++n) {
    LeiauteDeclaracao::IniciaLinha(linha, n, static_cast<char>('0' + n));
    linha += "CORPO \xC9";  // a CP1252 byte above 127 travels as it is
    LeiauteDeclaracao::CompletaLinha(linha);
    // The same crc variable passes through the three writes, so the order of the calls is the
    // order of the bytes in the sum.
    ASSERT_TRUE(LeiauteDeclaracao::GravaLinhaCRC(texto, linha, crc));
  }
  texto.Fecha();

  const std::string conteudo = testsupport::readFile(nome);
  bool crlf = false;
  const auto linhas = Linhas(conteudo, &crlf);
  EXPECT_TRUE(crlf);
  ASSERT_EQ(linhas.size(), 3u);
  // Each line is 730 columns plus CR and LF, 732 bytes, with nothing before the first line or
  // after the last.
  EXPECT_EQ(conteudo.size(), 3u * 732u);
  for (int n = 1; n <= 3; ++n) {
    const std::string& l = linhas[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(l.size(), 730u);
    EXPECT_EQ(Col(l, 1, 8), "0000000" + std::to_string(n));
    EXPECT_EQ(l[8], '0' + n);
    EXPECT_EQ(Col(l, 10, 16), "CORPO \xC9");
    EXPECT_EQ(Col(l, 17, 730), Brancos(714));
  }
  EXPECT_EQ(LeiauteDeclaracao::FinalizaCRC(crc), CrcZlib(conteudo));
}

TEST(LeiauteDeclaracao, CrcStepGoesThroughTheLibraryWithoutInversion) {
  const std::string texto = "00000001" "1" "ABC";
  // The step takes and returns the raw register: the caller supplies the starting 0xFFFFFFFF and
  // inverts at the end. Inverting inside the step would break the chaining of pieces.
  EXPECT_EQ(~CalculaCRCLinha(texto, 0xFFFFFFFFu), CrcZlib(texto));
  // Pieces chain: the running value carries over.
  EXPECT_EQ(~CalculaCRCLinha("ABC", CalculaCRCLinha("000000011", 0xFFFFFFFFu)), CrcZlib(texto));
  EXPECT_EQ(CalculaCRCLinha("", 0x12345678u), 0x12345678u);
  // Line and line end fed apart give the CRC of both together.
  std::uint32_t crc = LeiauteDeclaracao::CRCInicial;
  LeiauteDeclaracao::AlimentaCRC(crc, texto);
  EXPECT_EQ(LeiauteDeclaracao::FinalizaCRC(crc), CrcZlib(texto + "\r\n"));
}

TEST(LeiauteDeclaracao, FinalCrcIsUnsignedTenDigits) {
  EXPECT_EQ(LeiauteDeclaracao::FormataCRC(0), "0000000000");
  EXPECT_EQ(LeiauteDeclaracao::FormataCRC(123), "0000000123");
  // The top bit set: above 2147483647, never negative.
  EXPECT_EQ(LeiauteDeclaracao::FormataCRC(0xDEADBEEFu), "3735928559");
  EXPECT_EQ(LeiauteDeclaracao::FormataCRC(0xFFFFFFFFu), "4294967295");
  // Finalising is a bitwise complement: 21 52 41 10 becomes DE AD BE EF.
  EXPECT_EQ(LeiauteDeclaracao::FinalizaCRC(0x21524110u), 0xDEADBEEFu);
}

// The receipt settings live in a work folder of the driver's own, empty for
// each operation, gone with the driver: the data folder's files of their
// name, in any case, are the clerk's.
TEST(ArquivoVesk, StartsEachOperationWithEmptyReceiptSettingsInAFolderOfItsOwn) {
  PastaPrograma pasta;
  testsupport::writeFile(pasta.Dados() / "Recibo.ini", "[Original]\r\nOR1=000191\r\n");
  testsupport::writeFile(pasta.Dados() / "RECIBO.INI", "[Original]\r\nOR1=000272\r\n");
  fs::path trabalho;
  {
    TArquivoVesk driver;
    ASSERT_TRUE(driver.PastaTrabalho());
    // The path is copied to a variable outside the block because it is checked again once the
    // driver, and its folder, are gone.
    trabalho = driver.PastaTrabalho()->Pasta();
    EXPECT_EQ(trabalho.parent_path(), pasta.Caminho());
    EXPECT_EQ(driver.FalhaRecibo(), "");
    EXPECT_EQ(driver.Valido, 1);
    EXPECT_EQ(driver.MemoriaDecisao, 0);
    EXPECT_EQ(driver.CRCDeclaracao(), 0xFFFFFFFFu);
    EXPECT_EQ(driver.Recibo().path(), trabalho / "RECIBO.INI");
    ASSERT_TRUE(driver.Recibo().write("Declaracao", "TP_Arquivo", "O"));
    // The default comes back, so neither of the two OR1 values in the data folder has reached the
    // driver's settings.
    EXPECT_EQ(driver.Recibo().read("Original", "OR1", "nenhum"), "nenhum");
    EXPECT_EQ(driver.ConfiguracaoPrograma().path(), pasta.Caminho() / "Vesk2010.ini");
    // The work declaration reports to the driver's own list.
    driver.DeclaracaoTrabalho().CarregaTipoDeclaracao("X");
    EXPECT_GT(driver.ErrosTrabalho().Quantidade(), 0);

    // The accessor gives a reference, so callers advance the driver's CRC in place; finalising
    // returns the value and also keeps it in CRCFinal.
    driver.CRCDeclaracao() = CalculaCRCLinha("abc", driver.CRCDeclaracao());
    EXPECT_EQ(driver.FinalizaCRC(), CrcZlib("abc"));
    EXPECT_EQ(driver.CRCFinal(), CrcZlib("abc"));
    // The next driver, while this one lives, has its own.
    TArquivoVesk outro;
    EXPECT_NE(outro.Recibo().path(), driver.Recibo().path());
    EXPECT_EQ(outro.Recibo().read("Declaracao", "TP_Arquivo", "nenhum"), "nenhum");
  }
  EXPECT_FALSE(fs::exists(trabalho));
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(pasta.Caminho(), ec))
    EXPECT_FALSE(e.path().filename().string().find("gravacao") != std::string::npos) << e.path();
  EXPECT_EQ(testsupport::readFile(pasta.Dados() / "Recibo.ini"), "[Original]\r\nOR1=000191\r\n");
  EXPECT_EQ(testsupport::readFile(pasta.Dados() / "RECIBO.INI"), "[Original]\r\nOR1=000272\r\n");
}

TEST(EstadoGeracao, FundRootsStopAtFifteenAndTheHeaderTakesThem) {
  TEstadoGeracao estado;
  estado.ContadorLinhas = 7;
  estado.Totais.Rendimentos = 5;
  estado.Acumuladores(2, 13) = 9;
  // Each number is cut to its first 8 digits. Fifteen roots make 120 characters, the last starting
  // at offset 112 with 10000014; the sixteenth, 10000015, is ignored. Taking the roots also
  // empties the list.
  for (int i = 0; i < 16; ++i) estado.AdicionaRaizFundo(std::to_string(10000000 + i) + "000100");
  EXPECT_EQ(estado.RaizesFundos().size(), 120u);
  EXPECT_EQ(estado.RaizesFundos().substr(112), "10000014");
  EXPECT_EQ(estado.TomaRaizesFundos().size(), 120u);
  EXPECT_TRUE(estado.RaizesFundos().empty());

  // A root is added again so that Inicia has something to clear.
  estado.AdicionaRaizFundo("11222333000181");
  estado.Inicia();
  EXPECT_EQ(estado.ContadorLinhas, 0);
  EXPECT_EQ(estado.Totais.Rendimentos, 0);
  EXPECT_EQ(estado.Acumuladores(2, 13), 0);
  EXPECT_TRUE(estado.RaizesFundos().empty());
}
