// Name, address and e-mail rules: free text, runs of equal characters, the
// company names bound to fixed registrations and the register of wrongly
// issued PIS numbers. The in-out rules leave the trimmed text behind.
#include "gdlumo/data/regras/RegrasNomesEnderecos.h"
#include "RegrasTeste.h"
#include "support/TestSupport.h"

using namespace gdlumo;
using testsupport::cp;

namespace {

class RegrasNomesEnderecos : public gdlumo_test::RegrasTeste {
protected:
  // Two wrongly issued PIS numbers in the register, one of a holder whose
  // name is a single word.
  static void SetUpTestSuite() {
    RegrasTeste::SetUpTestSuite();
    auto& pis = dm().tbPisInval;
    for (auto [numero, nome] : {std::pair{"12012345672", "MARIA DA SILVA"}, std::pair{"20000000005", "ANONIMO"}}) {
      pis.insert();
      pis.setValue("CoPisPasep", numero);
      pis.setValue("NoEmpregado", nome);
      pis.post();
    }
  }
};

// A rule that takes its field in and out: its answer and the text it leaves.
struct CasoInOut {
  std::string entrada;
  const char* esperado;
};

template <class Regra>
void confereInOut(const CasoInOut& c, Regra regra, const char* nome) {
  std::string texto = c.entrada;
  CONFERE(regra(texto), c.esperado, nome << " \"" << c.entrada << '"');
  EXPECT_EQ(texto, Apara(c.entrada)) << nome << " leaves the trimmed text";
}

TEST_F(RegrasNomesEnderecos, CompanyName) {
  const struct {
    std::string nome, cnpj;
    const char* esperado;
  } casos[] = {
      {"", "", "0110"},
      {"   ", "", "0110"},
      {"AB", "", "0010"},
      {"D'AVILA LTDA", "", "0020"},
      {cp("CONSTRUÇÃO LTDA"), "", "0020"},
      {"filial", "", "0111"},
      {" Matriz ", "", "0111"},
      {"MATRIZ LTDA", "", "0000"},
      {"Banco do Brasil SA", "00000000000191", "0000"},
      {"BANCO DO BRASI", "00000000000191", "3727"},  // shorter than the prefix
      {"BB SA", "00000000000191", "3727"},
      {"Banco Bradesco", "60746948000112", "0000"},  // 14-character prefix
      {"BRADESCO SA", "60746948000112", "3727"},
      {"Jau Prefeitura Municipal", "46195079000100", "0000"},
      {"PREFEITURA MUNICIPAL DE ITU", "13104740000110", "0000"},
      {"MUNICIPIO DE ITU", "55356653000108", "3727"},
      {"CAIXA ECONOMICA FEDERAL", "00360305000104", "0000"},
      {"ACME LTDA", "11222333000181", "0000"},        // root outside the table
      {"ACME LTDA", "", "0000"},                      // no CNPJ: the table does not apply
      {"ACME LTDA", "0000000", "0000"},               // a root shorter than 8 digits neither
  };
  for (const auto& c : casos) {
    std::string nome = c.nome;
    CONFERE(ValidaRazaoSocial(nome, campo::Inscricao{c.cnpj}), c.esperado, '"' << c.nome << "\" " << c.cnpj);
    EXPECT_EQ(nome, Apara(c.nome));
  }
}

TEST_F(RegrasNomesEnderecos, EmployeeNameAndTheRegisterOfWronglyIssuedPis) {
  const struct {
    std::string nome, pis;
    const char* esperado;
  } casos[] = {
      {"", "12012345672", "0160"},
      {"AAAA", "", "3100"},                   // the run of equal letters before the word count
      {"MARIAAAA SOUZA", "", "3100"},
      {cp("JOÃO"), "", "0161"},               // a single word before the characters
      {"JOSE", "", "0161"},
      {cp("JOÃO SOUZA"), "", "0020"},
      {"JOSE D'AVILA", "", "0020"},
      {"JOSE  SILVA", "", "0000"},
      {"MARIA SOUZA", "12012345672", "0000"}, // same first word as the register
      {"JOANA DA SILVA", "12012345672", "3647"},
      {"maria da silva", "12012345672", "3647"}, // the first words compare case and all
      {"MARIA SOUZA", " 12012345672 ", "0000"},
      {"JOSE SILVA", "20000000005", "0000"},  // a one-word registered name binds nothing
      {"JOSE SILVA", "12345678919", "0000"},  // not in the register
  };
  for (const auto& c : casos) {
    std::string nome = c.nome;
    CONFERE(ValidaNomeEmpregado(nome, campo::Pis{c.pis}), c.esperado, '"' << c.nome << "\" " << c.pis);
    EXPECT_EQ(nome, Apara(c.nome));
  }
}

TEST_F(RegrasNomesEnderecos, ResponsibleNameStreetComplementAndDistrict) {
  const CasoInOut responsavel[] = {{"", "3717"},           {"AAAA", "3100"},         {"JOSE", "3716"},
                                   {"JOSEEEE SILVA", "3100"}, {cp("JOSÉ SILVA"), "0020"}, {" JOSE SILVA ", "0000"}};
  for (const auto& c : responsavel) confereInOut(c, ValidaNomeResponsavel, "responsavel");

  const CasoInOut logradouro[] = {{"", "0120"},           {"RUA AAAA", "3100"},       {"RU", "0010"},
                                  {"RUA D'ORO", "0020"},  {" RUA DAS FLORES ", "0000"}, {"RUA    A", "0000"},
                                  {"AV 1111", "3100"}};
  for (const auto& c : logradouro) confereInOut(c, ValidaLogradouro, "logradouro");

  const CasoInOut complemento[] = {{"", "0000"},   {"AP", "0000"},          {" SALA 1 ", "0000"},
                                   {"D'", "0020"}, {cp("SALÃO 1111"), "0020"}, {"1111", "3100"}};
  for (const auto& c : complemento) confereInOut(c, ValidaComplemento, "complemento");

  const CasoInOut bairro[] = {{"", "0000"}, {" CENTRO ", "0000"}, {"AB", "0010"}, {"D'ORO", "0020"}};
  for (const auto& c : bairro) confereInOut(c, ValidaBairro, "bairro");
}

TEST_F(RegrasNomesEnderecos, HouseNumberAndComplement) {
  const struct {
    std::string numero;
    const char* esperado;
  } numero[] = {{"000123", "0000"}, {" 000010 ", "0000"}, {"123", "0040"}, {"", "0040"},
                {"12A456", "0040"}, {"1234567", "X"}};
  for (const auto& c : numero) CONFERE(ValidaNumeroLogradouro(c.numero), c.esperado, '"' << c.numero << '"');

  const struct {
    std::string numero, complemento;
    const char* esperado;
  } casos[] = {
      {"000000", "", "0120"}, {"000000", "SALA 1", "0000"}, {"", "  ", "0120"},
      {" ", "A", "0000"},     {"000010", "", "0000"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaComplementoSemNumero(campo::NumeroLogradouro{c.numero}, campo::Complemento{c.complemento}),
            c.esperado, '"' << c.numero << "\" \"" << c.complemento << '"');
}

TEST_F(RegrasNomesEnderecos, Email) {
  const CasoInOut casos[] = {
      {"", "0000"},
      {"   ", "0000"},
      {" fulano@empresa.com.br ", "0000"},
      {"fulano..x@empresa.com", "3627"},
      {"fulano@empresa..com", "3627"},
      {"fulano@@empresa.com", "3627"},
      {"fulano-@empresa.com", "3627"},
      {"fulano@empresa", "3627"},
      {"d'avila@empresa.com", "0020"},
      {cp("joão@empresa.com"), "0020"},
  };
  for (const auto& c : casos) confereInOut(c, ValidaEmail, "email");
}

} // namespace
