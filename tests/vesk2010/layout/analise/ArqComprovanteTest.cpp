// The income-statement import on a stored declaration and the real engine:
// a file with every kind of line, as CRLF and as LF, compared by its
// counters, the bytes of the pair of error files and the stored proofs;
// the gauge, the interruption, a file that cannot be opened and a database
// that fails part-way.

#include "tests/vesk2010/db/ItensVesk.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/layout/analise/ArqComprovante.h"
#include "vesk2010/layout/linha/Medidor.h"
#include "vesk2010/model/comprovantes/ColecaoComprovante.h"
#include "vesk2010/model/comprovantes/ComprovantePF.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/itens/ColecaoVeskItem.h"
#include "vesk2010/model/valores/BeneficiarioVesk.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vesk;
using testsupport::BancosVesk;
using testsupport::Cpf;
using testsupport::cp;
using testsupport::R;
namespace fs = std::filesystem;

namespace {

// A withholding code of 2009 whose income the proofs leave out (financial
// income): none ships, so the fixture adds one to its control database.
constexpr const char* kCodigoFinanceiro = "9999";

// Cents as the 15 digits of an amount field.
std::string V(std::int64_t centavos) {
  std::string t = std::to_string(centavos);
  return std::string(15 - t.size(), '0') + t;
}

std::string Ajusta(std::string texto, std::size_t largura) {
  texto.resize(largura, ' ');
  return texto;
}

// A statement line: fields 5 to 10 and 12 as given (15 columns each), the
// description of field 11 and the complementary information; 421 columns
// unless `largura` cuts it.
std::string Linha(const std::string& cpf, const std::array<std::string, 7>& valores, const std::string& descricao,
                  const std::string& informacao, std::size_t largura = 421) {
  std::string l = Ajusta(cpf, 56);
  for (int i = 0; i < 6; ++i) l += valores[static_cast<std::size_t>(i)];
  l += Ajusta(descricao, 60);
  l += valores[6];
  l += Ajusta(informacao, 200);
  l.resize(largura, ' ');
  return l;
}

std::array<std::string, 7> Zeros() {
  std::array<std::string, 7> v;
  v.fill(V(0));
  return v;
}

// A stored declaration of 2009 (declarant 12.345.678/0001-95) with salaries
// for kPessoa, kOutraPessoa, Cpf(3) and Cpf(4), and only financial income
// for Cpf(5); Cpf(3) has a proof typed before the import.
struct Declaracao : testsupport::DeclaracaoItens {
  Declaracao() : DeclaracaoItens("2009") {
    {
      platform::fb::Transaction t(TColecao::ObtemBancoControle());
      platform::fb::Query q(&t);
      q.setSql(std::string("INSERT INTO CODRET (ANO, COD_RETENCAO, ANEXO, PF_PJ_AMBOS, RESUMO, REGIME, COMPROVANTE) "
                           "VALUES ('2009', '") + kCodigoFinanceiro + "', '0', 'A', 'Aplicações financeiras', 'F', 'N')");
      q.execute();
      t.commit();
    }
    vesk.ObtemContribuinte().Nome.CarregaNome("EMPRESA");
    catalogo.IncluiDeclaracao(vesk);
    for (const std::string& ni : {std::string(testsupport::kPessoa), std::string(testsupport::kOutraPessoa), Cpf(3), Cpf(4)})
      Grava("0561", ni);
    Grava(kCodigoFinanceiro, Cpf(5));
    TBeneficiarioVesk b(&vesk);
    b.AtribuiNi(Cpf(3));
    TComprovantePF c(b);
    ObtemComprovantes(vesk).Carrega(c);
    c.Quadro4.Linha02.AtribuiValor(7 * R);
    c.InformacoesComplementares.AtribuiTexto("Digitada antes");
    EXPECT_EQ(ObtemComprovantes(vesk).Grava(c), 1);
  }

  void Grava(const char* codigo, const std::string& ni) {
    TColecaoVeskItem& itens = vesk.Colecoes().Obtem<TColecaoVeskItem>(vesk, static_cast<TVeskAnexo&>(vesk));
    auto item = Item(codigo, ni.c_str());
    item->DefineVeskItemDk({});
    for (int m = 1; m <= 12; ++m) item->Rendimentos().Rendimento(m).AtribuiValor(1000 * R);
    ASSERT_EQ(itens.GravaItem(*item), TColecaoVeskItem::Novo) << codigo << " " << ni;
  }

  // The stored box 4 and complementary information of an individual, or
  // nothing when there is no row.
  std::string Proof(const std::string& cpf) {
    const auto l = BancosVesk::PrimeiraLinha(
        TColecao::ObtemBancoDeclaracao(),
        "SELECT Q4L1, Q4L2, Q4L3, Q4L4, Q4L5, Q4L7, Q4L8, Q4L8DESCR, INFO_COMPL FROM COMPROV_PF WHERE NR_PF = '" +
            cpf.substr(0, 9) + "'");
    if (l.empty()) return "<none>";
    std::string s;
    for (const char* c : {"Q4L1", "Q4L2", "Q4L3", "Q4L4", "Q4L5", "Q4L7", "Q4L8", "Q4L8DESCR", "INFO_COMPL"})
      s += std::string(s.empty() ? "" : "|") + l.at(c);
    return s;
  }

  fs::path Arquivo() const { return bancos.Dados().parent_path() / "comprovantes.txt"; }

  TColecaoVesk catalogo;
};

// Records what the import does to its gauge; may act at a line.
class Medidor : public TMedidor {
public:
  void DefineMinimo(std::int64_t) override {}
  void DefineMaximo(std::int64_t valor) override { maximo = valor; }
  void DefinePosicao(std::int64_t valor) override {
    posicoes.push_back(valor);
    if (aCadaLinha) aCadaLinha(valor);
  }
  std::int64_t Posicao() const override { return posicoes.empty() ? 0 : posicoes.back(); }
  std::int64_t Maximo() const override { return maximo; }

  std::int64_t maximo = -1;
  std::vector<std::int64_t> posicoes;
  std::function<void(std::int64_t)> aCadaLinha;
};

std::string Junta(const std::vector<std::string>& linhas, const char* fim) {
  std::string s;
  for (const std::string& l : linhas) s += l + fim;
  return s;
}

std::string SemBrancosFinais(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

} // namespace

TEST(ArqComprovante, EveryKindOfLineFromCrlfAndLfFilesGivesTheSameCountersErrorFilesAndProofs) {
  std::array<std::string, 7> pessoa = {V(100000), V(2550), V(0), V(300000), V(0), V(12345), V(50000)};
  std::array<std::string, 7> duasFalhas = Zeros();
  duasFalhas[0] = "00000000000012a";  // Aposentadoria
  duasFalhas[4] = "999999999999999";  // Titular de Microempresa
  std::array<std::string, 7> acimaDoTeto = Zeros();
  acimaDoTeto[0] = V(1864968);  // the 2009 ceiling of Aposentadoria plus a cent
  std::array<std::string, 7> outra = Zeros();
  outra[1] = V(999);
  const std::vector<std::string> linhas = {
      Linha(testsupport::kPessoa, pessoa, "BOLSA DE ESTUDO", cp("Informação complementar")),  // 1 imported
      std::string(100, 'X'),                                                                  // 2 too short
      "",                                                                                      // 3 empty
      Linha(testsupport::kPessoa, Zeros(), "OUTRA", "REPETIDA"),                               // 4 duplicated
      Linha("11144477700", Zeros(), "", ""),                                                   // 5 bad CPF
      Linha(Cpf(50), Zeros(), "", ""),                                                         // 6 absent
      Linha(Cpf(5), Zeros(), "", ""),                                                          // 7 financial only
      Linha(Cpf(3), duasFalhas, "NOVA", "NOVA"),                                               // 8 two bad fields
      Linha(testsupport::kOutraPessoa, outra, "", "", 221),                                    // 9 exactly 221
      Linha(Cpf(4), acimaDoTeto, "", ""),                                                      // 10 above ceiling
      "   ",                                                                                   // 11 blanks only
  };
  const std::string dsc = cp("Linha: 2 - Tamanho de Linha Inválido: 100\r\n"
                             "Linha: 4 - Beneficiário duplicado no arquivo.\r\n"
                             "Linha: 5 - Número de inscrição no CPF inválido: 11144477700.\r\n"
                             "Linha: 6 - Beneficiário não consta da Vesk.\r\n"
                             "Linha: 7 - Beneficiário possui apenas rendimentos financeiros.  Este programa não emite "
                             "comprovante de rendimentos financeiros.\r\n"
                             "Linha: 8 - Aposentadoria: Valor inválido; Titular de Microempresa: Valor excede o "
                             "máximo permitido pelo programa: 99.999.999.999,99\r\n"
                             "Linha: 10 - Aposentadoria: O valor informado neste campo não pode exceder R$ 18.649,67\r\n");
  const std::string txt = Junta({linhas[1], SemBrancosFinais(linhas[3]), SemBrancosFinais(linhas[4]),
                                 SemBrancosFinais(linhas[5]), SemBrancosFinais(linhas[6]), SemBrancosFinais(linhas[7]),
                                 SemBrancosFinais(linhas[9])},
                                "\r\n");

  for (const char* fim : {"\r\n", "\n"}) {
    SCOPED_TRACE(fim[0] == '\r' ? "CRLF" : "LF");
    Declaracao d;
    testsupport::writeFile(d.Arquivo(), Junta(linhas, fim));
    TArqComprovante importacao(d.vesk, d.Arquivo());
    Medidor medidor;
    ASSERT_TRUE(importacao.Importa(&medidor));
    EXPECT_EQ(importacao.QtdImportados(), 2);
    EXPECT_EQ(importacao.QtdRejeitados(), 7);
    EXPECT_EQ(importacao.NumeroLinha(), 11);
    EXPECT_FALSE(importacao.FalhouBanco());
    EXPECT_EQ(importacao.NomeArquivoErro(), "12345678");
    EXPECT_TRUE(importacao.ArquivosErroGravados());
    const fs::path pasta = d.bancos.Dados() / "ErroImp";
    EXPECT_EQ(testsupport::readFile(pasta / "12345678.dsc"), dsc);
    EXPECT_EQ(testsupport::readFile(pasta / "12345678.txt"), txt);
    EXPECT_FALSE(fs::exists(pasta / "Erros.txt"));
    EXPECT_FALSE(fs::exists(pasta / "LinhaErro.txt"));

    // Committed by the end of the import.
    EXPECT_EQ(d.Proof(testsupport::kPessoa), "1000.0000|25.5000|0.0000|3000.0000|0.0000|123.4500|500.0000|BOLSA DE ESTUDO|" + cp("Informação complementar"));
    EXPECT_EQ(d.Proof(testsupport::kOutraPessoa), "0.0000|9.9900|0.0000|0.0000|0.0000|0.0000|0.0000|<null>|<null>");
    EXPECT_EQ(d.Proof(Cpf(3)), "0.0000|7.0000|0.0000|0.0000|0.0000|0.0000|0.0000|<null>|Digitada antes");
    EXPECT_EQ(d.Proof(Cpf(4)), "<none>");
    EXPECT_EQ(d.Proof(Cpf(5)), "<none>");
    EXPECT_EQ(medidor.maximo, static_cast<std::int64_t>(Junta(linhas, fim).size()) / 423);
    std::vector<std::int64_t> posicoes;
    for (int i = 1; i <= 11; ++i) posicoes.push_back(i);
    posicoes.push_back(medidor.maximo);
    EXPECT_EQ(medidor.posicoes, posicoes);
    EXPECT_TRUE(d.bancos.dialogos.shown().empty()) << d.bancos.dialogos.texts().join('|').toStdString();
  }
}

TEST(ArqComprovante, InterruptedAfterALineKeepsWhatWasDoneAndReplacesTheErrorFiles) {
  Declaracao d;
  const fs::path pasta = d.bancos.Dados() / "ErroImp";
  fs::create_directories(pasta);
  testsupport::writeFile(pasta / "12345678.dsc", "Linha: 1 - de outra importação\r\n");
  testsupport::writeFile(pasta / "12345678.txt", "antiga\r\n");
  std::array<std::string, 7> valores = Zeros();
  valores[1] = V(100);
  testsupport::writeFile(d.Arquivo(), Junta({"curta", Linha(testsupport::kPessoa, valores, "", ""),
                                             Linha(testsupport::kOutraPessoa, valores, "", "")},
                                            "\r\n"));
  TArqComprovante importacao(d.vesk, d.Arquivo());
  Medidor medidor;
  medidor.aCadaLinha = [&](std::int64_t linha) {
    if (linha == 2) importacao.Interrompe();
  };
  ASSERT_TRUE(importacao.Importa(&medidor));
  EXPECT_TRUE(importacao.Interrompido());
  EXPECT_EQ(importacao.QtdImportados(), 1);
  EXPECT_EQ(importacao.QtdRejeitados(), 1);
  EXPECT_EQ(testsupport::readFile(pasta / "12345678.dsc"), cp("Linha: 1 - Tamanho de Linha Inválido: 5\r\n"));
  EXPECT_EQ(testsupport::readFile(pasta / "12345678.txt"), "curta\r\n");
  EXPECT_EQ(d.Proof(testsupport::kPessoa), "0.0000|1.0000|0.0000|0.0000|0.0000|0.0000|0.0000|<null>|<null>");
  EXPECT_EQ(d.Proof(testsupport::kOutraPessoa), "<none>");
}

// The previous import's pair must not pass for this one's: when the work
// files cannot take the name, no pair of that name is left and the user is
// told.
// Error files that cannot take their name are not told as written, and the
// earlier pair of that name stays as it was: not the run's to remove.
TEST(ArqComprovante, ErrorFilesThatCannotTakeTheirNameAreNotToldAsWritten) {
  Declaracao d;
  const fs::path pasta = d.bancos.Dados() / "ErroImp";
  fs::create_directories(pasta);
  testsupport::writeFile(pasta / "12345678.dsc", "Linha: 1 - de outra importação\r\n");
  testsupport::writeFile(pasta / "12345678.txt", "antiga\r\n");
  testsupport::writeFile(d.Arquivo(), "curta\r\n");
  TArqComprovante importacao(d.vesk, d.Arquivo());
  // The work files are written whole and take their name at the end: a
  // folder in the way of one keeps it from its name.
  Medidor medidor;
  bool movida = false;
  medidor.aCadaLinha = [&](std::int64_t) {
    if (movida) return;
    movida = true;
    fs::create_directories(pasta / "LinhaErro.txt" / "ocupada");
  };
  ASSERT_TRUE(importacao.Importa(&medidor));
  ASSERT_TRUE(movida);
  EXPECT_EQ(importacao.QtdRejeitados(), 1);
  EXPECT_FALSE(importacao.ArquivosErroGravados());
  EXPECT_EQ(testsupport::readFile(pasta / "12345678.dsc"), "Linha: 1 - de outra importação\r\n");
  EXPECT_EQ(testsupport::readFile(pasta / "12345678.txt"), "antiga\r\n");
  ASSERT_EQ(d.bancos.dialogos.shown().size(), 1u);
  EXPECT_TRUE(d.bancos.dialogos.texts()[0].startsWith("Não foi possível gravar os arquivos de erros 12345678.dsc e "
                                                      "12345678.txt"));
}

TEST(ArqComprovante, FileThatCannotBeOpenedTouchesNothing) {
  Declaracao d;
  d.bancos.dialogos.answer(platform::Result::No);
  TArqComprovante importacao(d.vesk, d.Arquivo());
  Medidor medidor;
  EXPECT_FALSE(importacao.Importa(&medidor));
  ASSERT_EQ(d.bancos.dialogos.shown().size(), 1u);
  EXPECT_EQ(d.bancos.dialogos.texts()[0].toStdString(),
            "Não foi possível abrir o arquivo " + d.Arquivo().string() + ". Tentar Novamente?");
  EXPECT_EQ(importacao.QtdImportados() + importacao.QtdRejeitados(), 0);
  EXPECT_FALSE(importacao.ArquivosErroGravados());
  EXPECT_FALSE(fs::exists(d.bancos.Dados() / "ErroImp"));
  EXPECT_EQ(medidor.maximo, -1);
}

// The collection shows the engine's message and flags the database; the
// import stops there and counts the failed line nowhere.
TEST(ArqComprovante, DatabaseFailurePartWayStopsTheImport) {
  Declaracao d;
  std::array<std::string, 7> valores = Zeros();
  valores[1] = V(100);
  testsupport::writeFile(d.Arquivo(), Junta({Linha(testsupport::kPessoa, valores, "", ""), "curta",
                                             Linha(testsupport::kOutraPessoa, valores, "", ""),
                                             Linha(Cpf(3), valores, "", "")},
                                            "\r\n"));
  TArqComprovante importacao(d.vesk, d.Arquivo());
  Medidor medidor;
  medidor.aCadaLinha = [](std::int64_t linha) {
    if (linha == 3) TColecao::DefineBancoDeclaracaoInutilizavel(true);
  };
  ASSERT_TRUE(importacao.Importa(&medidor));
  EXPECT_TRUE(importacao.FalhouBanco());
  EXPECT_EQ(importacao.NumeroLinha(), 3);
  EXPECT_EQ(importacao.QtdImportados(), 1);
  EXPECT_EQ(importacao.QtdRejeitados(), 1);
  EXPECT_EQ(testsupport::readFile(d.bancos.Dados() / "ErroImp" / "12345678.dsc"),
            cp("Linha: 2 - Tamanho de Linha Inválido: 5\r\n"));
  TColecao::DefineBancoDeclaracaoInutilizavel(false);
}

TEST(ArqComprovante, FieldErrorsAccumulateWithTheirLabels) {
  std::string texto;
  EXPECT_TRUE(AcumulaErroCampo(texto, 0, "Diarias"));
  EXPECT_EQ(texto, "");
  EXPECT_FALSE(AcumulaErroCampo(texto, 132, "Diarias"));
  EXPECT_FALSE(AcumulaErroCampo(texto, 188, "Outros"));
  EXPECT_TRUE(AcumulaErroCampo(texto, 0, "Lucro de PJ"));
  EXPECT_EQ(texto, cp("Diarias: Valor inválido; Outros: Valor excede o máximo permitido pelo programa: "
                      "99.999.999.999,99"));
}
