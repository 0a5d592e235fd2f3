// The municipality chosen in a form: its stored name passes the free-text
// rule, is copied into the record and is then accepted by the run's name
// check for every municipality of the shipped table.
#include "gdlumo/data/regras/CriticaMunicipio.h"
#include "gdlumo/data/DmEntradaDados.h"
#include "gdlumo/data/regras/RegrasCepMunicipio.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "gdlumo/tables/DadosOficiais.h"
#include "RegrasTeste.h"

#include <utility>
#include <vector>

using namespace gdlumo;

namespace {

class CriticaMunicipioTeste : public gdlumo_test::RegrasTeste {
protected:
  // The program folder is the suite's: a case that stores an establishment
  // starts from none stored by an earlier one.
  void SetUp() override {
    TdmEntradaDados entrada(programa().dados());
    entrada.ta8Empresa.open();
    entrada.ta8Empresa.emptyTable();
    entrada.ta8Empresa.close();
  }
};

struct Resultado {
  std::string nome, uf, mensagem, estado;
};

Resultado critica(const std::string& codigo, const std::string& cep, std::string nome = "", std::string uf = "") {
  Resultado r{std::move(nome), std::move(uf), "", ""};
  CriticaMunicipio(campo::Municipio{codigo}, r.nome, r.uf, campo::Cep{cep}, r.mensagem, r.estado);
  return r;
}

TEST_F(CriticaMunicipioTeste, EveryShippedNameIsFreeTextAndMatchesItsMunicipality) {
  std::vector<std::pair<std::string, std::string>> linhas;
  auto& munic = dm().taMunicipio;
  munic.setIndexName("");
  for (munic.first(); !munic.eof(); munic.next()) linhas.emplace_back(munic.value("CoMunicipio"), munic.value("NoMunicipio"));
  ASSERT_GT(linhas.size(), 5500u);

  int municipios = 0;
  for (const auto& [codigo, armazenado] : linhas) {
    // States (two-digit codes) and municipalities alike.
    EXPECT_EQ(ValidaTextoLivre(armazenado), "0000") << codigo << " \"" << armazenado << '"';
    EXPECT_TRUE(VerificaCaracteresRepetidos(armazenado)) << codigo;
    EXPECT_EQ(armazenado.find("  "), std::string::npos) << codigo;
    EXPECT_EQ(armazenado, regras::Maiusculas(armazenado)) << codigo;
    if (codigo.size() != 7) continue;
    ++municipios;

    // The form's path: the name copied from the table, with no CEP yet.
    Resultado r = critica(codigo, "");
    ASSERT_EQ(r.estado, "0") << codigo;
    EXPECT_EQ(r.mensagem, "0000") << codigo;
    EXPECT_EQ(r.nome, armazenado) << codigo;
    EXPECT_EQ(r.uf.size(), 2u) << codigo;
    // The run's path on that record.
    ASSERT_EQ(ValidaMunicipio(codigo), "0000") << codigo;
    std::string nome = r.nome;
    EXPECT_EQ(ValidaNomeMunicipio(nome), "0000") << codigo << " \"" << r.nome << '"';
    // The name as the record's field holds it.
    std::string noRegistro = r.nome.substr(0, kLarguraNomeMunicipio);
    while (!noRegistro.empty() && noRegistro.back() == ' ') noRegistro.pop_back();
    EXPECT_EQ(ValidaNomeMunicipio(noRegistro), "0000") << codigo << " \"" << noRegistro << '"';
    EXPECT_EQ(ValidaUfMunicipio(campo::Municipio{codigo}, campo::SiglaUf{r.uf}), "0000") << codigo;
  }
  EXPECT_GT(municipios, 5500);
}

TEST_F(CriticaMunicipioTeste, NamesInTheFormTheRulesAccept) {
  const std::pair<const char*, const char*> casos[] = {
      {"São José da Barra", "SAO JOSE DA BARRA"},
      {"Alta Floresta D'Oeste", "ALTA FLORESTA D OESTE"},
      {"  Olho-d'Água  do Borges ", "OLHO-D AGUA DO BORGES"},
      {"Pau D\xE2\x80\x99" "Arco", "PAU D ARCO"},  // typographic apostrophe
      {"Ñandú Ü Æ ß", "NANDU U AE SS"},
      {"", ""},
  };
  for (const auto& [oficial, regras] : casos) EXPECT_EQ(tabelas::NomeNaFormaDasRegras(oficial), regras) << oficial;
  // A character with no plain form stops the build instead of shipping a
  // name the rules refuse.
  for (const char* sem : {"Quote \"x\"", "Tab\tx", "Euro \xE2\x82\xAC", "Bad \xC3", "Mult \xC3\x97"})
    EXPECT_THROW(tabelas::NomeNaFormaDasRegras(sem), std::runtime_error) << sem;

  EXPECT_EQ(critica("3162948", "").nome, "SAO JOSE DA BARRA");
  EXPECT_EQ(critica("1100015", "").nome, "ALTA FLORESTA D OESTE");
}

TEST_F(CriticaMunicipioTeste, AnAccentedMunicipalityRecordedThroughTheFormPassesTheNameCheck) {
  TdmEntradaDados entrada(programa().dados());
  auto& emp = entrada.ta8Empresa;
  emp.open();
  emp.insert();
  emp.setValue("AnBase", "2009");
  emp.setValue("CoCgcCeiEstabelecimento", "11222333000181");
  emp.setValue("NuPrefixoEstabelecimento", "00");
  emp.setValue("CoCepEstabelecimento", "37990000");
  emp.setValue("CoMunicipio", "3162948");
  // What the establishment form does on leaving the municipality box.
  std::string nome, uf, mensagem, estado;
  CriticaMunicipio(campo::Municipio{emp.value("CoMunicipio")}, nome, uf, campo::Cep{emp.value("CoCepEstabelecimento")},
                   mensagem, estado);
  ASSERT_EQ(estado, "0");
  emp.setValue("NoMunicEstabelecimento", nome);
  emp.setValue("SgUf", uf);
  emp.post();
  emp.close();

  // The run reads the stored record back.
  emp.open();
  ASSERT_TRUE(emp.findKey({"2009", "11222333000181", "00"}));
  ASSERT_EQ(ValidaMunicipio(emp.value("CoMunicipio")), "0000");
  std::string gravado = emp.value("NoMunicEstabelecimento");
  EXPECT_EQ(gravado, "SAO JOSE DA BARRA");
  CONFERE(ValidaNomeMunicipio(gravado), "0000", gravado);
  CONFERE(ValidaUfMunicipio(campo::Municipio{emp.value("CoMunicipio")}, campo::SiglaUf{emp.value("SgUf")}), "0000",
          emp.value("SgUf"));
  CONFERE(ValidaCepMunicipio(campo::Cep{emp.value("CoCepEstabelecimento")}, campo::Municipio{emp.value("CoMunicipio")},
                             SemCepMunicipal::Aceita),
          "0000", "");
}

TEST_F(CriticaMunicipioTeste, ANameLongerThanTheRecordFieldIsAcceptedAsTheRecordHoldsIt) {
  TdmEntradaDados entrada(programa().dados());
  auto& emp = entrada.ta8Empresa;
  emp.open();
  emp.insert();
  emp.setValue("AnBase", "2009");
  emp.setValue("CoCgcCeiEstabelecimento", "11222333000181");
  emp.setValue("NuPrefixoEstabelecimento", "00");
  emp.setValue("CoMunicipio", "5105507");
  std::string nome, uf, mensagem, estado;
  CriticaMunicipio(campo::Municipio{"5105507"}, nome, uf, campo::Cep{""}, mensagem, estado);
  ASSERT_EQ(estado, "0");
  ASSERT_EQ(nome, "VILA BELA DA SANTISSIMA TRINDADE");
  emp.setValue("NoMunicEstabelecimento", nome);
  emp.post();
  emp.close();

  emp.open();
  ASSERT_TRUE(emp.findKey({"2009", "11222333000181", "00"}));
  ASSERT_EQ(ValidaMunicipio(emp.value("CoMunicipio")), "0000");
  std::string gravado = emp.value("NoMunicEstabelecimento");
  EXPECT_EQ(gravado, "VILA BELA DA SANTISSIMA TRINDA");
  CONFERE(ValidaNomeMunicipio(gravado), "0000", gravado);
  // Only the cut the field makes: a shorter or a different name still warns.
  for (std::string outro : {"VILA BELA DA SANTISSIMA TRIND", "VILA BELA DA SANTISSIMA TRINDX", "VILA BELA"})
    CONFERE(ValidaNomeMunicipio(outro), "3666", outro);
}

TEST_F(CriticaMunicipioTeste, CodeRefusedOrPostalCodeOutsideTheStateRanges) {
  // A refused code leaves the caller's texts as they were.
  Resultado r = critica("3599999", "01001000", "antes", "XX");
  EXPECT_EQ(r.estado, "1");
  CONFERE(r.mensagem, "0090", "");
  EXPECT_EQ(r.nome, "antes");
  EXPECT_EQ(r.uf, "XX");
  CONFERE(critica("", "").mensagem, "0092", "");

  r = critica("3550308", "01001000");
  EXPECT_EQ(r.estado, "0");
  EXPECT_EQ(r.nome, "SAO PAULO");
  EXPECT_EQ(r.uf, "SP");
  // A Rio de Janeiro CEP for Sao Paulo: outside the state's ranges.
  r = critica("3550308", "20000000");
  EXPECT_EQ(r.estado, "3");
  CONFERE(r.mensagem, "0083", "");
  EXPECT_EQ(r.nome, "SAO PAULO");
}

// Municipalities with one CEP for their whole area: Sao Paulo with its own
// CEP, Adamantina without one recorded.
class CriticaMunicipioCepUnico : public gdlumo_test::RegrasTeste {
protected:
  static void SetUpTestSuite() {
    RegrasTeste::SetUpTestSuite();
    auto& munic = dm().taMunicipio;
    for (auto [codigo, cep] : {std::pair{"3550308", "01310"}, std::pair{"3500105", ""}}) {
      ASSERT_TRUE(munic.findKey({codigo}));
      munic.edit();
      munic.setValue("InFaixa", "0");
      munic.setValue("CoCep", cep);
      munic.post();
    }
  }
};

TEST_F(CriticaMunicipioCepUnico, PostalCodeOutsideTheMunicipalityButInsideTheState) {
  const struct {
    const char *municipio, *cep, *estado, *mensagem;
  } casos[] = {
      {"3550308", "01310100", "0", "0000"}, // its own CEP
      {"3550308", "01001000", "2", "0082"}, // another CEP of the state; the municipality has its own
      {"3500105", "01001000", "4", "0000"}, // the same, the municipality without a CEP of its own
      {"3500105", "12000000", "0", "0000"}, // within the state's exceptions
      {"3500105", "20000000", "3", "0083"}, // outside the state
  };
  for (const auto& c : casos) {
    Resultado r = critica(c.municipio, c.cep);
    EXPECT_EQ(r.estado, c.estado) << c.municipio << ' ' << c.cep;
    CONFERE(r.mensagem, c.mensagem, c.municipio << ' ' << c.cep);
    EXPECT_EQ(r.uf, "SP");
  }
}

} // namespace
