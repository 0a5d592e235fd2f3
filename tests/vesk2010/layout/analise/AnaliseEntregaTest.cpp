// The delivery file of an analysed outside text, checked from outside with
// the real library: it unpacks to the same text, its header is marked as
// analysed and carries the state, the previous receipt and the checksums,
// the receipt settings inside carry the analysis keys, and every refusal
// leaves nothing behind.

#include "tests/vesk2010/layout/TextoCompletoTeste.h"
#include "tests/vesk2010/db/BancosVesk.h"

#include "vesk2010/layout/analise/AnaliseArquivo.h"
#include "vesk2010/layout/linha/Medidor.h"
#include "vesk2010/layout/entrega/NomeArquivoEntrega.h"
#include "vesk2010/layout/linha/NumeroRecibo.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesknet10/Vesknet10.h"

#include "platform/files/Drives.h"
#include "platform/files/Paths.h"

#include <gtest/gtest.h>

#include <map>

using namespace vesk;
using namespace textoteste;

namespace {

class Medidor : public TMedidor {
public:
  void DefineMinimo(std::int64_t v) override { minimo = v; }
  void DefineMaximo(std::int64_t v) override { maximo = v; }
  void DefinePosicao(std::int64_t v) override { posicao = v; }
  std::int64_t Posicao() const override { return posicao; }
  std::int64_t Maximo() const override { return maximo; }
  std::int64_t minimo = -1, maximo = -1, posicao = 0;
};

// The linked library, but its CRC of the packed text is off by one.
class BibliotecaCrcErrado : public IBibliotecaEntrega {
public:
  std::int32_t AdicionaArquivo(char* c) override { return BibliotecaVesknet().AdicionaArquivo(c); }
  std::int32_t ComprimirVesk(char* c, Progresso p, const char* h) override {
    return BibliotecaVesknet().ComprimirVesk(c, p, h);
  }
  std::int32_t ObtemCRCDeclaracao() override { return BibliotecaVesknet().ObtemCRCDeclaracao() + 1; }
};

constexpr const char* kRecibo = "123456789091";

// A rectifying declaration of another program (the writers' text with the
// type and the previous receipt put into its declarant line), in the data
// folder; drive C: is the program folder.
class AnaliseEntrega : public testing::Test {
protected:
  void SetUp() override {
    platform::DriveTable::instance().set({{'C', platform::Drive{programa(), platform::DriveType::Fixed, 0}}});
    ASSERT_TRUE(declaracao.Escreve(Texto()));
    std::string conteudo = testsupport::readFile(Texto());
    conteudo[31] = 'R';
    conteudo.replace(164, 12, kRecibo);
    testsupport::writeFile(Texto(), conteudo);
    texto = conteudo;
  }
  void TearDown() override { platform::DriveTable::instance().reset(); }

  fs::path programa() const { return bancos.Dados().parent_path(); }
  fs::path Texto() const { return bancos.Dados() / "Analisado.txt"; }

  // Analyses the text with driver; true when it passed with no finding.
  bool Analisa(TArquivoVesk& driver) {
    Declaracao assistente(kCnpj, "2009");
    assistente.vesk.DefineAdministradorFundos(1);
    TAnaliseArquivo analise(driver);
    platform::CancelFlag cancelar;
    TContadoresAnalise c;
    std::string nomeErro;
    const bool valido = analise.AnalisaArquivo(cancelar, {}, nomeErro, Texto(), assistente.vesk, c, true);
    EXPECT_EQ(c.erros, 0);
    EXPECT_EQ(c.avisos, 0);
    return valido && c.erros == 0 && c.avisos == 0;
  }

  std::uint16_t Gera(TArquivoVesk& driver, std::string& resultado) {
    std::string nome = Texto().string();
    const bool cancelar = false;
    return driver.GeraDeclaracaoAnalisada(resultado, nome, false, 'C', "C:\\QUALQUER", cancelar, &compactacao,
                                          "DFX");
  }

  std::vector<fs::path> Entregas() const {
    std::vector<fs::path> r;
    for (const auto& e : fs::recursive_directory_iterator(programa()))
      if (e.path().extension() == ".dec") r.push_back(e.path());
    return r;
  }

  testsupport::BancosVesk bancos;
  DeclaracaoCompleta declaracao;
  std::string texto;
  Medidor compactacao;
  const std::string nomeEntrega = std::string(kCnpj) + "-VESK-2010-2009-RETIF-NORMAL";
  const std::string pastaEntrega =
      std::string("C:\\Declaracoes Gravadas OZT\\Vesk2010\\") + kCnpj + "\\2009\\";
};

} // namespace

TEST_F(AnaliseEntrega, AnalysedTextBecomesADeliveryFileMarkedAsAnalysed) {
  TArquivoVesk driver;
  ASSERT_TRUE(Analisa(driver));
  const std::uint32_t crc = CrcZlib(texto);
  EXPECT_EQ(driver.CRCFinal(), crc);
  EXPECT_EQ(driver.ReciboAnterior, kRecibo);

  std::string resultado;
  ASSERT_EQ(Gera(driver, resultado), 0) << bancos.dialogos.texts().join("|").toStdString();
  EXPECT_EQ(resultado, pastaEntrega + nomeEntrega + ".dec");
  ASSERT_TRUE(fs::exists(CaminhoLocal(resultado)));
  EXPECT_EQ(compactacao.minimo, 0);
  EXPECT_EQ(compactacao.maximo, 100);
  EXPECT_EQ(compactacao.posicao, 100);
  // The outside text stays where it was, as it was.
  EXPECT_EQ(testsupport::readFile(Texto()), texto);

  // Unpacked from outside: the header record followed by the text, under
  // the name the library gives every declaration text.
  ASSERT_EQ(DescomprimirVesk(resultado.c_str(), "C:\\SAIDA", nullptr), 1);
  const fs::path saida = programa() / "SAIDA";
  const std::string desempacotado = testsupport::readFile(platform::resolveNoCase(saida / "Declar.txt"));
  EXPECT_EQ(desempacotado.size(), 376 + texto.size());
  EXPECT_TRUE(desempacotado.ends_with(texto));

  const std::string h = testsupport::readFile(CaminhoLocal(resultado)).substr(0, 376);
  EXPECT_EQ(h.substr(0, 21), "VESK    201020092080" "1");
  EXPECT_EQ(h.substr(21, 14), kCnpj);
  EXPECT_EQ(h.substr(35, 4), "2100");
  EXPECT_EQ(h.substr(39, 60), "EMPRESA TESTE" + Brancos(47));
  // The library keeps the state aside and blanks it in the file.
  EXPECT_EQ(h.substr(99, 2), "  ");
  EXPECT_EQ(h.substr(101, 10), LeiauteDeclaracao::FormataCRC(crc));
  EXPECT_EQ(h.substr(111, 12), std::string("1") + kCpfBeneficiario);
  EXPECT_EQ(h[124], texto[34]);
  EXPECT_EQ(h.substr(125, 10), std::string(kRecibo).substr(0, 10));
  EXPECT_EQ(h.substr(135, 2), "21");
  // Tax of the six beneficiaries: 2 x 1 + 2 x 3 + 2 x 3.
  EXPECT_EQ(h.substr(137, 15), "000000000001400");
  EXPECT_EQ(h.substr(152, 9), Brancos(9));
  EXPECT_EQ(h.substr(161, 120), std::string(kCnpjBeneficiario).substr(0, 8) + Brancos(112));
  EXPECT_EQ(h.substr(344, 13), "2010000000006");
  EXPECT_EQ(h.substr(357, 4), "0001");
  EXPECT_EQ(h.substr(374, 2), "\r\n");
  EXPECT_EQ(h.substr(364, 10), LeiauteDeclaracao::FormataCRC(CrcZlib(nomeEntrega + ".DEC" + h.substr(0, 364))));

  platform::IniFile ini(platform::resolveNoCase(saida / "RECIBO.INI"));
  const std::map<std::pair<std::string, std::string>, std::string> esperado = {
      {{"Declarante", "OrgaoPublico"}, "0"},
      {{"Declarante", "IN_PF_PJ"}, "2"},
      {{"Declarante", "NR_DECLAR"}, "11.222.333/0001-81"},
      {{"Declarante", "NM_DECLAR"}, "EMPRESA TESTE"},
      {{"Declarante", "TP_DECLAR"}, "3"},
      {{"Responsavel", "NM_RESP"}, "FULANO DE TAL"},
      {{"Responsavel", "CPF_RESP"}, "111.444.777-35"},
      {{"Responsavel", "EMAIL_RESP"}, "A@B.COM"},
      {{"Declaracao", "NR_BENEF_PF"}, "6"},
      {{"Declaracao", "NR_BENEF_PJ"}, "0"},
      {{"Declaracao", "AN_RETENCAO"}, "2009"},
      {{"Declaracao", "ENCERRA"}, "NAO"},
      {{"Declaracao", "CRC"}, LeiauteDeclaracao::FormataCRC(crc)},
      {{"Declaracao", "HASH_DECL"}, LeiauteDeclaracao::FormataCRC(crc)},
      {{"Declaracao", "TP_Arquivo"}, "R"},
      {{"Retificadora", "RE1"}, "0001"},
      {{"ExtRetificadora", "ENCERRA1"}, "NAO"},
      {{"Anexos", "CNPJ1"}, "11.444.777/0001-61"},
      // Income 2 x 10 + 2 x 20 + 2 x 30; tax as in the header.
      {{"Valores", "VL_REND"}, "120"},
      {{"Valores", "VL_IMPOSTO"}, "14"},
      {{"ValoresSJ", "VL_DEPOSITO"}, "0"},
  };
  for (const auto& [chave, valor] : esperado)
    EXPECT_EQ(ini.read(chave.first, chave.second, "<none>"), valor) << chave.first << "/" << chave.second;
  EXPECT_FALSE(ini.find("Original", "OR1"));
  EXPECT_FALSE(ini.find("Anexos", "CNPJ2"));
  EXPECT_FALSE(ini.find("Declaracao", "DT_EVENTO"));
  EXPECT_FALSE(TArquivoIni::LeValor("Tempo", "Analisar").empty());
  EXPECT_FALSE(TArquivoIni::LeValor("Tempo", "GerarAnalisar").empty());
}

// Each refusal answers its number, keeps the outside text and leaves no new
// delivery file.
TEST_F(AnaliseEntrega, RefusalsLeaveNothingBehind) {
  const fs::path dec = CaminhoLocal(pastaEntrega + nomeEntrega + ".dec");
  const fs::path rec = CaminhoLocal(pastaEntrega + nomeEntrega + ".rec");
  {  // a receipt already beside the delivery file
    testsupport::writeFile(rec, "recibo");
    TArquivoVesk driver;
    ASSERT_TRUE(Analisa(driver));
    std::string resultado;
    EXPECT_EQ(Gera(driver, resultado), 177);
    EXPECT_TRUE(Entregas().empty());
    fs::remove(rec);
  }
  {  // the CRC of the packed text differs
    BibliotecaCrcErrado errada;
    TArquivoVesk driver;
    ASSERT_TRUE(Analisa(driver));
    driver.DefineBiblioteca(&errada);
    std::string resultado;
    EXPECT_EQ(Gera(driver, resultado), 4);
    EXPECT_TRUE(Entregas().empty());
  }
  {  // a delivery file of an earlier run and "No" to overwriting it
    testsupport::writeFile(dec, "anterior");
    bancos.dialogos.clear();
    bancos.dialogos.answer(platform::Result::No);
    TArquivoVesk driver;
    ASSERT_TRUE(Analisa(driver));
    std::string resultado;
    EXPECT_EQ(Gera(driver, resultado), 179);
    ASSERT_EQ(bancos.dialogos.texts().size(), 1);
    EXPECT_TRUE(bancos.dialogos.texts()[0].startsWith(
        QString::fromUtf8("Esta declaração já foi gravada, deseja sobrescrevê-la?\r\r")))
        << bancos.dialogos.texts()[0].toStdString();
    EXPECT_TRUE(bancos.dialogos.texts()[0].endsWith(QString::fromStdString(dec.filename().string())))
        << bancos.dialogos.texts()[0].toStdString();
    EXPECT_EQ(bancos.dialogos.shown()[0].defaultButton, platform::Button::No);
    EXPECT_EQ(testsupport::readFile(dec), "anterior");
    EXPECT_EQ(Entregas().size(), 1u);
  }
  EXPECT_EQ(testsupport::readFile(Texto()), texto);
}
