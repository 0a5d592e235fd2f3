// The employee form's save, delete and look-ups on real table files: the
// link and its establishment's counters written together or not at all.
#include "gdlumo/data/cadastro/CadastroTeste.h"
#include "gdlumo/data/cadastro/ConsultasVinculo.h"
#include "gdlumo/data/cadastro/GravacaoVinculo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "platform/table/Query.h"

#include <gtest/gtest.h>

using namespace cadastro_teste;
using gdlumo::SituacaoGravacao;

namespace {

// The tests save, delete and look up links through the functions of gdlumo and compare the
// returned situation and counts with the stored rows. vinculo() builds what the form would send,
// and chave() the key a stored link was loaded with; both use the same fixed values, so a link
// written from one is found by the other. An absent previous key means a new link, a given one
// means a rewrite of that link.
class GravacaoVinculoTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Only two links follow, so the 9 shows whether a save counts the rows or adds to the stored
    // number.
    GravaEstabelecimento(banco, "2009", cnpj, "00", "PADARIA", "1", {{"NuVinculosEstabelecimento", "000009"}});
    // The dismissal date is part of the key. It is set to the 0000 that chave() gives, or the
    // rewrites and deletions would not find this link.
    GravaVinculo(banco, "2009", cnpj, "00", Pis(1200000001), "ANA", "01022009", {{"DaDesligamentoEmpregado", "0000"}});
    GravaVinculo(banco, "2009", cnpj, "00", Pis(1200000002), "BIA", "01022009",
                 {{"CoNacionalidade", "20"}, {"DaDesligamentoEmpregado", "0000"}});
  }
  // A link of the establishment: every key field, the nationality and a month.
  std::map<std::string, std::string> vinculo(const std::string& pis, const std::string& nome,
                                             const std::string& admissao, const std::string& nacionalidade = "10") {
    // The first eleven fields are the key, in the order chave() lists them; nationality and the
    // January value lie outside it.
    return {{"AnBase", "2009"},
            {"CoCgcCeiEstabelecimento", cnpj},
            {"NuPrefixoEstabelecimento", "00"},
            {"CoPisPasepEmpregado", pis},
            {"DaAdmissaoEmpregado", admissao},
            {"NoEmpregado", nome},
            {"NuSequencialRegistro", ""},
            {"CoCgcVinculado", "00000000000000"},
            {"InInscrEstabelecimento", "1"},
            {"DaDesligamentoEmpregado", "0000"},
            {"CoCbo", "411005"},
            {"CoNacionalidade", nacionalidade},
            {"VaJaneiroEmpregado", "000150000"}};
  }
  // The position of each value matters, since the key is passed as a plain list without field
  // names.
  std::vector<std::string> chave(const std::string& pis, const std::string& nome, const std::string& admissao) {
    return {"2009", cnpj, "00", pis, admissao, nome, "", "00000000000000", "1", "0000", "411005"};
  }
  // The stored links' names in key order.
  std::vector<std::string> nomes() {
    platform::table::Query q(banco);
    q.setSql({"select NoEmpregado from bd8vinc order by CoPisPasepEmpregado, DaAdmissaoEmpregado"});
    q.open();
    std::vector<std::string> v;
    for (; !q.eof(); q.next()) v.push_back(q.value("NoEmpregado"));
    return v;
  }

  gdlumo_test::PastaPrograma programa;
  platform::table::Database banco{"GDLUMO", programa.dados()};
  // One query is lent to each look-up in turn. It is built on banco, so it has to be declared
  // after it.
  platform::table::Query consulta{banco};
  const std::string cnpj = Cnpj(12345678);
  const gdlumo::TChaveEstabelecimento estab{"2009", cnpj, "00"};
};

TEST_F(GravacaoVinculoTest, NewLinkAndTheEstablishmentsCountersTogether) {
  auto r = gdlumo::GravaVinculo(banco, estab, vinculo(Pis(1200000003), "CID", "01032009", "30"), std::nullopt);
  ASSERT_EQ(r.situacao, SituacaoGravacao::Gravado);
  // The links are counted, not added up: ANA, BIA and CID give 3, where 9 + 1 would give 10. BIA
  // with nationality 20 and CID with 30 are the two foreigners.
  EXPECT_EQ(r.vinculos, 3);
  EXPECT_EQ(r.estrangeiros, 2);
  Campos linha = Estabelecimento(banco, "2009", cnpj, "00");
  EXPECT_EQ(linha["NuVinculosEstabelecimento"], "000003");
  EXPECT_EQ(linha["NuEstrangeirosEstabelec"], "00002");
  EXPECT_EQ(nomes(), (std::vector<std::string>{"ANA", "BIA", "CID"}));
}

// A stored link rewritten under the key it was loaded with, a key field
// changed; a rewrite or a new link onto another link's key changes nothing.
TEST_F(GravacaoVinculoTest, StoredLinkRewrittenUnderItsLoadedKeyAndDuplicateKeysRefused) {
  // The name is a key field, so the row has to be found by the old key while the new values are
  // written. The count stays at 2 because the link is replaced, not added.
  auto r = gdlumo::GravaVinculo(banco, estab, vinculo(Pis(1200000001), "ANA MARIA", "01022009"),
                                chave(Pis(1200000001), "ANA", "01022009"));
  ASSERT_EQ(r.situacao, SituacaoGravacao::Gravado);
  EXPECT_EQ(r.vinculos, 2);
  EXPECT_EQ(nomes(), (std::vector<std::string>{"ANA MARIA", "BIA"}));

  // This prefix has no links, so a recount that strayed to it would turn its 000007 into 000000.
  GravaEstabelecimento(banco, "2009", cnpj, "01", "FILIAL", "1", {{"NuVinculosEstabelecimento", "000007"}});
  // Equals BIA's stored link in all eleven key fields. The nationality differs, which does not
  // make it another link.
  auto copia = vinculo(Pis(1200000002), "BIA", "01022009");
  EXPECT_EQ(gdlumo::GravaVinculo(banco, estab, copia, std::nullopt).situacao, SituacaoGravacao::ChaveDuplicada);
  EXPECT_EQ(gdlumo::GravaVinculo(banco, estab, copia, chave(Pis(1200000001), "ANA MARIA", "01022009")).situacao,
            SituacaoGravacao::ChaveDuplicada);
  EXPECT_EQ(nomes(), (std::vector<std::string>{"ANA MARIA", "BIA"}));

  // Nothing is written without its establishment or its stored link.
  EXPECT_EQ(gdlumo::GravaVinculo(banco, {"2009", cnpj, "02"}, vinculo(Pis(1200000004), "DAN", "01022009"),
                                 std::nullopt)
                .situacao,
            SituacaoGravacao::SemEstabelecimento);
  // A previous key that matches no stored link is refused; the save does not fall back to adding
  // the link as new.
  EXPECT_EQ(gdlumo::GravaVinculo(banco, estab, vinculo(Pis(1200000004), "DAN", "01022009"),
                                 chave(Pis(1200000004), "DAN", "01022009"))
                .situacao,
            SituacaoGravacao::SemVinculo);
  EXPECT_EQ(Conta(banco, "Bd8vinc"), 2);
  // The 2 comes from the successful rewrite above; none of the refused saves changed it.
  EXPECT_EQ(Estabelecimento(banco, "2009", cnpj, "00")["NuVinculosEstabelecimento"], "000002");
  EXPECT_EQ(Estabelecimento(banco, "2009", cnpj, "01")["NuVinculosEstabelecimento"], "000007");
}

TEST_F(GravacaoVinculoTest, DeleteCountsTheLinksLeft) {
  // The counts returned are those after the deletion. BIA was the only foreigner, so one deletion
  // brings that count to 0 while ANA remains.
  auto r = gdlumo::ExcluiVinculo(banco, estab, chave(Pis(1200000002), "BIA", "01022009"));
  ASSERT_EQ(r.situacao, SituacaoGravacao::Gravado);
  EXPECT_EQ(r.vinculos, 1);
  EXPECT_EQ(r.estrangeiros, 0);
  r = gdlumo::ExcluiVinculo(banco, estab, chave(Pis(1200000001), "ANA", "01022009"));
  EXPECT_EQ(r.vinculos, 0);
  Campos linha = Estabelecimento(banco, "2009", cnpj, "00");
  EXPECT_EQ(linha["NuVinculosEstabelecimento"], "000000");
  EXPECT_EQ(linha["NuEstrangeirosEstabelec"], "00000");
}

// The worker's other links: of the base year, in any establishment; a link
// that would repeat one, of any year and prefix.
TEST_F(GravacaoVinculoTest, LookUpsByPis) {
  // ends up with three links: the one of SetUp, one in 2008 at the same establishment and one in
  // 2009 at another.
  const std::string pis = Pis(1200000001);
  GravaVinculo(banco, "2008", cnpj, "00", pis, "ANA ANTIGA", "01022008", {{"DaDesligamentoEmpregado", "0000"}});
  GravaVinculo(banco, "2009", Cnpj(87654321), "00", pis, "ANA", "01032009",
               {{"DaNascimentoEmpregado", "01011980"}, {"CoCpfEmpregado", "12345678909"}});
  auto dados = gdlumo::BuscaDadosPessoais(consulta, "2009", pis);
  ASSERT_TRUE(dados);
  EXPECT_EQ(dados->nome, "ANA");
  EXPECT_FALSE(gdlumo::BuscaDadosPessoais(consulta, "2010", pis));
  EXPECT_FALSE(gdlumo::BuscaDadosPessoais(consulta, "2009", Pis(1299999999)));

  // The two links of 2009 give two entries although they are in different establishments; the one
  // of 2008 stays out.
  auto identidades = gdlumo::IdentidadesPis(consulta, "2009", pis);
  ASSERT_EQ(identidades.size(), 2u);
  EXPECT_EQ(gdlumo::IdentidadesPis(consulta, "2008", pis).size(), 1u);

  // Matches the link of SetUp. The 2009 link at the other establishment has another registration
  // and admission date, so it is not counted.
  gdlumo::IdentificacaoVinculo igual{pis, cnpj, "1", "0000", "411005", "01022009"};
  EXPECT_EQ(gdlumo::ContaVinculosIguais(consulta, igual), 1);
  igual.admissao = "01022008";
  EXPECT_EQ(gdlumo::ContaVinculosIguais(consulta, igual), 1); // the year is not compared
  igual.tipoInscricao = "3";
  EXPECT_EQ(gdlumo::ContaVinculosIguais(consulta, igual), 0);
  // Each look-up must leave the borrowed query closed, ready for the next one.
  EXPECT_FALSE(consulta.active());
}

} // namespace
