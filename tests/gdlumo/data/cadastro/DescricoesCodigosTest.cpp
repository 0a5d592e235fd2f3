// A code and the description stored beside it are one fact, on real table
// files with the shipped code tables: the forms' saves write the code's
// description whatever text came with it, and a folder holding texts of
// other codes is mended, each row once.
#include "gdlumo/data/cadastro/CadastroTeste.h"
#include "gdlumo/data/cadastro/DescricoesCodigos.h"
#include "gdlumo/data/cadastro/GravacaoEstabelecimento.h"
#include "gdlumo/data/cadastro/GravacaoVinculo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "platform/table/Query.h"

#include <gtest/gtest.h>

using namespace cadastro_teste;

namespace {

class DescricoesCodigosTest : public ::testing::Test {
protected:
  // The name of a code in a code table (CP1252), "" when it has none.
  std::string nome(const char* tabela, const char* codigo, const char* campoNome, const std::string& valor) {
    platform::table::Query q(banco);
    q.setSql({std::string("select ") + campoNome + " from " + tabela + " where " + codigo + " = '" + valor + "'"});
    q.open();
    return q.eof() ? std::string() : q.valueAt(0);
  }
  std::string campo(const char* tabela, const std::string& nomeEmpregado, const char* c) {
    platform::table::Query q(banco);
    q.setSql({std::string("select ") + c + " from " + tabela + " where coalesce(NoEmpregado, '') = '" + nomeEmpregado +
              "'"});
    q.open();
    return q.eof() ? std::string("<no row>") : q.valueAt(0);
  }

  gdlumo_test::PastaPrograma programa;
  platform::table::Database banco{"GDLUMO", programa.dados()};
  const std::string cnpj = Cnpj(12345678);
};

// Each kind of stored text against its code: only those that are not the
// code's own change, and each row that held another text counts once (a
// blank one is filled, uncounted).
TEST_F(DescricoesCodigosTest, AFolderWithOtherCodesTextsIsMendedOnce) {
  const std::string v15 = nome("tb8vinc", "CoVinculo", "NoVinculo", "15");
  const std::string v20 = nome("tb8vinc", "CoVinculo", "NoVinculo", "20");
  const std::string cbo = nome("tb8cbo", "CoCbo", "NoCbo", "411005");
  ASSERT_GT(v20.size(), 100u);
  struct Caso {
    const char* nome;
    Campos campos;
    const char* campoTexto;
    std::string esperado;
  } casos[] = {
      // The bulk bond change of an older version: code 15, the text of 20.
      {"OUTRO CODIGO", {{"CoVinculo", "15"}, {"TxtVinculo", v20.substr(0, 100)}}, "TxtVinculo", v15.substr(0, 100)},
      {"PROPRIO", {{"CoVinculo", "20"}, {"TxtVinculo", v20.substr(0, 100)}}, "TxtVinculo", v20.substr(0, 100)},
      {"SEM TEXTO", {{"CoVinculo", "20"}}, "TxtVinculo", v20.substr(0, 100)},
      {"BRANCOS NO FIM", {{"CoCbo", "411005"}, {"TxtCBO", cbo + "   "}}, "TxtCBO", (cbo + "   ").substr(0, 100)},
      {"CODIGO SEM NOME", {{"CoVinculo", "99"}, {"TxtVinculo", v20.substr(0, 100)}}, "TxtVinculo", ""},
      {"SEM CODIGO", {{"CoCausaDesligamento", ""}, {"TxtDesligamento", "Dispensa sem justa causa"}},
       "TxtDesligamento", ""},
  };
  GravaEstabelecimento(banco, "2009", cnpj, "00", "PADARIA", "1",
                       {{"CoCnae2", "1091102"}, {"TxtCnae", "Fabricação de outra coisa"}});
  int i = 0;
  for (const Caso& c : casos) {
    Campos campos = c.campos;
    // Every other description already its code's.
    if (!campos.count("CoCbo")) campos["TxtCBO"] = cbo.substr(0, 100);
    for (const char* t : {"TxtAdmisao", "TxtRaca", "TxtInstrucao", "TxtSalario", "TxtNacionalidade"})
      if (!campos.count(t)) campos[t] = "";
    campos["CoTipoAdmissao"] = campos["CoTipoRaca"] = campos["CoInstrucao"] = campos["CoTipoSalarioContratual"] = "";
    campos["CoNacionalidade"] = "";
    GravaVinculo(banco, "2009", cnpj, "00", Pis(1300000001 + i++), c.nome, "01022009", campos);
  }

  const gdlumo::TCorrecaoDescricoes correcao = gdlumo::CorrigeDescricoes(banco);
  EXPECT_EQ(correcao, (gdlumo::TCorrecaoDescricoes{1, 3}));
  for (const Caso& c : casos) EXPECT_EQ(campo("bd8vinc", c.nome, c.campoTexto), c.esperado) << c.nome;
  {
    platform::table::Query q(banco);
    q.setSql({"select TxtCnae from bd8emp"});
    q.open();
    EXPECT_EQ(q.valueAt(0), nome("tb8Cnae", "CoCnae", "NoCnae", "1091102"));
  }
  EXPECT_EQ(gdlumo::AvisoCorrecaoDescricoes(correcao),
            testsupport::cp("As descrições de códigos gravadas em 1 estabelecimento(s) e 3 vínculo(s) não eram as dos "
                            "seus códigos e foram corrigidas conforme as tabelas de códigos do programa."));
  // Mended: the next opening finds nothing to mend and says nothing.
  EXPECT_EQ(gdlumo::CorrigeDescricoes(banco), gdlumo::TCorrecaoDescricoes{});
  EXPECT_EQ(gdlumo::AvisoCorrecaoDescricoes({}), "");
}

// The employee and establishment forms' saves: whatever text came with a
// code, the stored one is the code's.
TEST_F(DescricoesCodigosTest, TheFormsSavesStoreTheCodesDescription) {
  GravaEstabelecimento(banco, "2009", cnpj, "00", "PADARIA", "1");
  const gdlumo::TChaveEstabelecimento estab{"2009", cnpj, "00"};
  std::map<std::string, std::string> campos{{"AnBase", "2009"},
                                            {"CoCgcCeiEstabelecimento", cnpj},
                                            {"NuPrefixoEstabelecimento", "00"},
                                            {"CoPisPasepEmpregado", Pis(1300000001)},
                                            {"DaAdmissaoEmpregado", "01022009"},
                                            {"NoEmpregado", "ANA"},
                                            {"NuSequencialRegistro", ""},
                                            {"CoCgcVinculado", "00000000000000"},
                                            {"InInscrEstabelecimento", "1"},
                                            {"DaDesligamentoEmpregado", "0000"},
                                            {"CoCbo", "411005"},
                                            {"CoVinculo", "10"},
                                            {"TxtVinculo", "texto de outro codigo"}};
  ASSERT_EQ(gdlumo::GravaVinculo(banco, estab, campos, std::nullopt).situacao, gdlumo::SituacaoGravacao::Gravado);
  EXPECT_EQ(campo("bd8vinc", "ANA", "TxtVinculo"), nome("tb8vinc", "CoVinculo", "NoVinculo", "10").substr(0, 100));
  EXPECT_EQ(campo("bd8vinc", "ANA", "TxtCBO"), nome("tb8cbo", "CoCbo", "NoCbo", "411005").substr(0, 100));

  // Saved again under another key, with another code.
  const std::vector<std::string> anterior{"2009", cnpj, "00", Pis(1300000001), "01022009", "ANA", "",
                                          "00000000000000", "1", "0000", "411005"};
  campos["NoEmpregado"] = "ANA LIMA";
  campos["CoVinculo"] = "20";
  ASSERT_EQ(gdlumo::GravaVinculo(banco, estab, campos, anterior).situacao, gdlumo::SituacaoGravacao::Gravado);
  EXPECT_EQ(campo("bd8vinc", "ANA LIMA", "TxtVinculo"), nome("tb8vinc", "CoVinculo", "NoVinculo", "20").substr(0, 100));

  gdlumo::GravacaoEstabelecimento g;
  g.campos = {{"CoNaturezaJuridica", "2062"}, {"TxtNatJur", "outra natureza"}};
  ASSERT_TRUE(gdlumo::GravaEstabelecimento(banco, estab, g).has_value());
  platform::table::Query q(banco);
  q.setSql({"select TxtNatJur from bd8emp"});
  q.open();
  EXPECT_EQ(q.valueAt(0), nome("tb8NATJU", "CoNaturezaJuridica", "NoNaturezaJuridica", "2062"));
}

} // namespace
