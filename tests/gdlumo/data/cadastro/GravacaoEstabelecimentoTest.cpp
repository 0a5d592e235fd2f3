// The establishment form's save on real table files: the row, its counters
// and its links written together, or nothing at all.
#include "gdlumo/data/cadastro/CadastroTeste.h"
#include "gdlumo/data/cadastro/GravacaoEstabelecimento.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "platform/table/Query.h"

#include <gtest/gtest.h>

using namespace cadastro_teste;

namespace {

// Each test fills a gdlumo::GravacaoEstabelecimento, saves it over the rows of SetUp and reads
// both tables back. The three links of prefix 00 differ in nationality and in kind of
// registration, so the counting and the rewriting of the linked CEI can be told apart. Prefix 01
// is the bystander that no save here may touch.
class GravacaoEstabelecimentoTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The stored counter says 9 while only three links follow, so a later 000003 can only come
    // from a fresh count, and a 000009 shows that the row was left alone.
    GravaEstabelecimento(banco, "2009", cnpj, "00", "PADARIA", "1", {{"NuVinculosEstabelecimento", "000009"}});
    GravaEstabelecimento(banco, "2009", cnpj, "01", "PADARIA FILIAL");
    GravaVinculo(banco, "2009", cnpj, "00", Pis(1200000001), "ANA", "01022009");
    GravaVinculo(banco, "2009", cnpj, "00", Pis(1200000002), "BIA", "01022009", {{"CoNacionalidade", "20"}});
    GravaVinculo(banco, "2009", cnpj, "00", Pis(1200000003), "CID", "01022009", {{"InInscrEstabelecimento", "3"}});
    GravaVinculo(banco, "2009", cnpj, "01", Pis(1200000004), "DA FILIAL");
  }
  // CoCgcVinculado of the links of one prefix, by PIS order.
  std::vector<std::string> vinculados(const std::string& prefixo) {
    platform::table::Query q(banco);
    q.setSql({"select CoCgcVinculado from bd8vinc where NuPrefixoEstabelecimento = :p order by CoPisPasepEmpregado"});
    q.setParam("p", prefixo);
    q.open();
    std::vector<std::string> v;
    for (; !q.eof(); q.next()) v.push_back(q.value("CoCgcVinculado"));
    return v;
  }

  gdlumo_test::PastaPrograma programa;
  platform::table::Database banco{"GDLUMO", programa.dados()};
  const std::string cnpj = Cnpj(12345678);
  const std::string cei = Cei(41000000001);
};

TEST_F(GravacaoEstabelecimentoTest, RowCountersAndTheLinkedCeiOfItsLinksOfTheSameKind) {
  gdlumo::GravacaoEstabelecimento g;
  g.campos = {{"NoRazaoEstabelecimento", "PADARIA NOVA"}, {"CoCgcVinculado", cei}, {"InOpcaoAberta", "0"}};
  // The linked CEI the links hold so far and the kind of link to rewrite go with the save; the new
  // CEI comes from the row's own CoCgcVinculado.
  g.ceiVinculadoAnterior = "00000000000000";
  g.tipoInscricaoVinculos = "1";
  auto contagem = gdlumo::GravaEstabelecimento(banco, {"2009", cnpj, "00"}, g);
  ASSERT_TRUE(contagem);
  // CID is of kind "3" and keeps its linked CEI, yet it is counted: the counters take in links of
  // both kinds. They are returned as stored, zero-filled to six and five digits.
  EXPECT_EQ(contagem->vinculos, "000003");
  EXPECT_EQ(contagem->estrangeiros, "00001");
  Campos linha = Estabelecimento(banco, "2009", cnpj, "00");
  EXPECT_EQ(linha["NoRazaoEstabelecimento"], "PADARIA NOVA");
  EXPECT_EQ(linha["NuVinculosEstabelecimento"], "000003");
  EXPECT_EQ(linha["NuEstrangeirosEstabelec"], "00001");
  EXPECT_EQ(linha["InOpcaoAberta"], "0");
  // Its links of kind "1" follow; the one of another kind and the other
  // prefix's do not.
  EXPECT_EQ(vinculados("00"), (std::vector<std::string>{cei, cei, "00000000000000"}));
  EXPECT_EQ(vinculados("01"), std::vector<std::string>{"00000000000000"});
  EXPECT_EQ(Estabelecimento(banco, "2009", cnpj, "01")["NoRazaoEstabelecimento"], "PADARIA FILIAL");
}

TEST_F(GravacaoEstabelecimentoTest, WithoutEmployeesItsLinksGo) {
  gdlumo::GravacaoEstabelecimento g;
  g.campos = {{"InLumoNegEstabelecimento", "1"}};
  // Deletes the links of this key whatever their kind: CID goes with ANA and BIA, which leaves 4 -
  // 3 = 1.
  g.excluiVinculos = true;
  auto contagem = gdlumo::GravaEstabelecimento(banco, {"2009", cnpj, "00"}, g);
  ASSERT_TRUE(contagem);
  EXPECT_EQ(contagem->vinculos, "000000");
  EXPECT_EQ(contagem->estrangeiros, "00000");
  EXPECT_EQ(Conta(banco, "Bd8vinc"), 1); // the other prefix's
  EXPECT_EQ(Estabelecimento(banco, "2009", cnpj, "00")["InLumoNegEstabelecimento"], "1");
}

TEST_F(GravacaoEstabelecimentoTest, NothingIsWrittenUnlessAllOfItIs) {
  // The row is gone: not even the links go.
  gdlumo::GravacaoEstabelecimento g;
  g.campos = {{"NoRazaoEstabelecimento", "OUTRA"}};
  g.excluiVinculos = true;
  // An establishment that is not stored gives an empty result, not an exception.
  EXPECT_FALSE(gdlumo::GravaEstabelecimento(banco, {"2009", Cnpj(999), "00"}, g));
  EXPECT_EQ(Conta(banco, "Bd8vinc"), 4);

  // A link rewrite that would give two links one key fails after the row
  // and the deletion were written: both are taken back.
  GravaVinculo(banco, "2009", cnpj, "00", Pis(1200000001), "ANA", "01022009", {{"CoCgcVinculado", cei}});
  // ANA now has two links that differ only in the linked CEI, zeros in one and cei in the other.
  // Moving the first to cei would make their keys equal.
  g.campos = {{"NoRazaoEstabelecimento", "OUTRA"}, {"CoCgcVinculado", cei}};
  // g is used again, so the flag must be cleared: with the links deleted there would be none to
  // rewrite and no clash.
  g.excluiVinculos = false;
  g.ceiVinculadoAnterior = "00000000000000";
  g.tipoInscricaoVinculos = "1";
  EXPECT_ANY_THROW(gdlumo::GravaEstabelecimento(banco, {"2009", cnpj, "00"}, g));
  Campos linha = Estabelecimento(banco, "2009", cnpj, "00");
  EXPECT_EQ(linha["NoRazaoEstabelecimento"], "PADARIA");
  // Still the 9 of SetUp, though there are four links by now: the recount was taken back together
  // with the name.
  EXPECT_EQ(linha["NuVinculosEstabelecimento"], "000009");
  EXPECT_EQ(vinculados("00"), (std::vector<std::string>{"00000000000000", cei, "00000000000000", "00000000000000"}));
}

TEST_F(GravacaoEstabelecimentoTest, AnyEstablishmentOfAnyYear) {
  EXPECT_TRUE(gdlumo::ExisteEstabelecimento(banco));
  // A second folder with no establishment written to it, since SetUp has already filled the first
  // one.
  gdlumo_test::PastaPrograma vazia;
  EXPECT_FALSE(gdlumo::ExisteEstabelecimento(platform::table::Database("GDLUMO", vazia.dados())));
}

} // namespace
