/*
 * Writes a small declaration text with record types 1 to 9 in file order, then reads the file back
 * and checks numbering, line length, type order, CRC and totals. The declarant's own items, a
 * fund's and a process's form three groups, each written as beneficiary lines followed by the
 * totals record that takes their line count. The CRC, the line counter and the run totals are
 * shared by the whole text, while the group accumulators start again for each group. The file must
 * be closed before it is read back.
 */
#include "tests/vesk2010/layout/DeclaracoesTeste.h"

#include "vesk2010/layout/entrega/ArquivoVesk.h"
#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/layout/registros/RegistroTipo2.h"
#include "vesk2010/layout/registros/RegistroTipo3.h"
#include "vesk2010/layout/registros/RegistroTipo4.h"
#include "vesk2010/layout/registros/RegistroTipo5.h"
#include "vesk2010/layout/registros/RegistroTipo6.h"
#include "vesk2010/layout/registros/RegistroTipo7.h"
#include "vesk2010/layout/registros/RegistroTipo8.h"
#include "vesk2010/layout/registros/RegistroTipo9.h"
#include "vesk2010/model/anexos/AnexoFC.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace textoteste;

// Every record type in one text: the line numbers run on without a gap
// across the types, every line is 730 characters and CR LF, and the final
// CRC is zlib's CRC-32 of the file as written.
TEST(TextoCompleto, NumberedWithoutGapsAndTheCrcIsThatOfTheFile) {
  Declaracao d(kCnpj, "2009");
  d.vesk.AtribuiNatureza(d.vesk.ObtemNaturezas().BuscaNatureza(3));
  d.vesk.DefineAdministradorFundos(1);
  d.vesk.DefineDepositarioJudicial(1);
  FonteAnexo fundo(d.erros, kCnpjBeneficiario);
  TAnexoFC processo(d.vesk, 1);
  processo.ObtemContribuinte().CarregaNi("77");
  std::vector<std::unique_ptr<TVeskItem>> proprios, doFundo, doProcesso;
  // Two beneficiaries per group, with each amount in a single month, keep the expected run totals
  // simple: 2 x 10 income, 2 x 1 deductions, 2 x 2 compensation and 2 x 3 suspended income.
  for (const char* ni : {kCpfBeneficiario, kCpf}) {
    proprios.push_back(Item(d.vesk, d.vesk, "0561", ni, "B"));
    proprios.back()->Rendimentos().Rendimento(12).AtribuiValor(10 * R);
    proprios.back()->Rendimentos().PrevidenciaOficial(12).AtribuiValor(1 * R);
    doFundo.push_back(Item(d.vesk, fundo, "3277", ni, "C"));
    doFundo.back()->Compensacao().CompensadoAnoAtual(1).AtribuiValor(2 * R);
    doProcesso.push_back(Item(d.vesk, processo, "5936", ni, "D"));
    doProcesso.back()->SubJudice().Rendimento(13).AtribuiValor(3 * R);
  }

  textoteste::PastaPrograma pasta;
  TArquivoVesk driver;
  TEstadoGeracao& estado = driver.Estado();
  estado.Inicia();
  // A reference, not a copy: the writers must update the driver's own value, since FinalizaCRC is
  // later called on the driver.
  std::uint32_t& crc = driver.CRCDeclaracao();
  ArquivoTexto texto;
  const fs::path nome = pasta.Dados() / "Declar.txt";
  ASSERT_TRUE(texto.Cria(nome));
  // Every beneficiary group starts from 34 zeros. The same reset comes before types 5 and 8, so
  // nothing the previous group left here can carry over.
  std::string anterior(34, '0'), atual;
  // Each writer by its own type: type 8 has its own GravaLinha.
  auto grupo = [&](auto& escritor, std::vector<std::unique_ptr<TVeskItem>>& itens) {
    // Clearing here means that a group's totals record must be written before the next call of
    // grupo, or its sums are gone. Totais is left alone, because it runs over all three groups.
    estado.Acumuladores.Zera();
    const std::int32_t antes = estado.ContadorLinhas;
    for (auto& item : itens)
      EXPECT_EQ(escritor.GravaLinha(*item, crc, anterior, atual, estado.Totais, estado.Acumuladores,
                                    estado.ContadorLinhas, texto),
                0);
    // This counts lines, not items: two items give 4, which is the count the totals record
    // receives.
    return estado.ContadorLinhas - antes;
  };

  TRegistroTipo1 tipo1;
  EXPECT_EQ(tipo1.GravaLinha(d.vesk, texto, "", 0, driver.Recibo(), crc, estado.ContadorLinhas), 0);
  TRegistroTipo2 tipo2;
  const std::int32_t n2 = grupo(tipo2, proprios);
  TRegistroTipo3 tipo3;
  EXPECT_EQ(tipo3.GravaLinha(d.vesk, crc, n2, estado.Acumuladores, estado.ContadorLinhas, texto, "0561"), 0);
  TRegistroTipo4 tipo4;
  // Of the nine writers, just types 1 and 4 are given the receipt settings.
  EXPECT_EQ(tipo4.GravaLinha(fundo, crc, driver.Recibo(), estado, texto), 0);
  anterior.assign(34, '0');
  TRegistroTipo5 tipo5;
  const std::int32_t n5 = grupo(tipo5, doFundo);
  TRegistroTipo6 tipo6;
  EXPECT_EQ(tipo6.GravaLinha(*doFundo[0], crc, n5, estado.Acumuladores, estado.ContadorLinhas, texto, "3277"), 0);
  TRegistroTipo7 tipo7;
  EXPECT_EQ(tipo7.GravaLinha(processo, crc, texto, estado.ContadorLinhas), 0);
  anterior.assign(34, '0');
  TRegistroTipo8 tipo8;
  const std::int32_t n8 = grupo(tipo8, doProcesso);
  TRegistroTipo9 tipo9;
  EXPECT_EQ(tipo9.GravaLinha(*doProcesso[0], crc, n8, estado.Acumuladores, estado.ContadorLinhas, texto, "5936"), 0);
  texto.Fecha();

  const std::string conteudo = testsupport::readFile(nome);
  bool crlf = false;
  const auto linhas = Linhas(conteudo, &crlf);
  EXPECT_TRUE(crlf);
  ASSERT_EQ(static_cast<std::int32_t>(linhas.size()), estado.ContadorLinhas);
  std::string tipos;
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    EXPECT_EQ(linhas[i].size(), 730u);
    // Valor gives 15 digits, so dropping the first seven leaves the eight-column line number:
    // 00000001 for index 0.
    EXPECT_EQ(Col(linhas[i], 1, 8), Valor(static_cast<std::int64_t>(i + 1)).substr(7));
    tipos += linhas[i][8];
  }
  // One character per line: 1 + 4 + 1 + 1 + 4 + 1 + 1 + 4 + 1 makes 18 lines.
  EXPECT_EQ(tipos, "1" "2222" "3" "4" "5555" "6" "7" "8888" "9");
  EXPECT_EQ(n2, 4);
  EXPECT_EQ(n5, 4);
  EXPECT_EQ(n8, 4);
  // The comparison runs over the raw file content, so the CR LF of each line has to be part of the
  // running CRC too.
  EXPECT_EQ(driver.FinalizaCRC(), CrcZlib(conteudo));
  EXPECT_EQ(LeiauteDeclaracao::FormataCRC(driver.CRCFinal()), LeiauteDeclaracao::FormataCRC(CrcZlib(conteudo)));
  // The totals of the run gathered every beneficiary line.
  EXPECT_EQ(estado.Totais.Rendimentos, 20 * R);
  EXPECT_EQ(estado.Totais.Deducoes, 2 * R);
  EXPECT_EQ(estado.Totais.CompensacaoAnoAtual, 4 * R);
  EXPECT_EQ(estado.Totais.RendimentosSuspensos, 6 * R);
  EXPECT_EQ(driver.Recibo().read("Anexos", "CNPJ1"), "11.444.777/0001-61");
}
