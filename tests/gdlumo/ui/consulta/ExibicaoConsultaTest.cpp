// What the consultation shows of the work tables' rows: the grid's two
// registration columns, and the pages' values where the stored text is
// blank, zero, a code or out of the usual range.
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/data/TabelasGDLumo.h"
#include "gdlumo/ui/consulta/ExibicaoConsulta.h"
#include "platform/table/Table.h"
#include "support/TestSupport.h"

#include <array>

#include <gtest/gtest.h>

using gdlumo::TLinhaConsulta;

namespace {

// Expected texts with accents pass through here first, while plain ASCII ones are compared as
// literals. A new expectation with an accent needs the same wrapper, because the display functions
// return it in the converted form.
std::string u(const char* utf8) { return testsupport::cp(utf8); }

// The stored kind decides the punctuation, not the length of the number: all the filled cases hold
// 14 digits.
TEST(ExibicaoConsulta, GridRegistrationColumns) {
  struct Caso {
    const char* valor;
    const char* tipo;
    const char* esperado;
  };
  // Kinds 2 and 3 drop the two leading zeros and punctuate the remaining twelve digits, so
  // 00111222333444 becomes 111222333444 and then 11-122-23.334-4/4. Kind 4 leaves the same digits
  // untouched, and an empty number stays empty whatever the kind says.
  for (const Caso& c : {Caso{"12345678000195", "1", "12.345.678/0001-95"},
                        Caso{"00111222333444", "3", "11-122-23.334-4/4"},
                        Caso{"00111222333444", "2", "11-122-23.334-4/4"},
                        Caso{"00111222333444", "4", "00111222333444"},
                        Caso{"", "1", ""}})
    EXPECT_EQ(gdlumo::InscricaoGrade(c.valor, c.tipo), c.esperado) << c.valor << " " << c.tipo;
  // A linked number made only of zeros means there is none, so the cell is blank, as it is for
  // stored spaces.
  EXPECT_EQ(gdlumo::CeiVinculadoGrade("00000000000000"), "");
  EXPECT_EQ(gdlumo::CeiVinculadoGrade("  "), "");
  // The spaces around the number go first, then the two leading zeros: 123456789012 is left and is
  // shown as 12-345-67.890-1/2.
  EXPECT_EQ(gdlumo::CeiVinculadoGrade(" 00123456789012 "), "12-345-67.890-1/2");
}

class ExibicaoComCodigos : public ::testing::Test {
protected:
  // Declared before the code tables on purpose: members are built in this order, and the next one
  // takes its folder from this one. Destruction runs the other way, so the tables go before the
  // folder.
  gdlumo_test::PastaPrograma programa;
  gdlumo::TdmGDLumo codigos{programa.dados()};
};

TEST_F(ExibicaoComCodigos, EstablishmentPage) {
  // One row carries many special cases at once. Fields left out matter too: there is no
  // VaGlobalAssistencial here, and its box must still read 0,00.
  TLinhaConsulta e{{"CoCgcCeiEstabelecimento", "12345678000195"}, {"InInscrEstabelecimento", "1"},
                   {"InLumoNegEstabelecimento", "1"},           {"NuVinculosEstabelecimento", "000012"},
                   {"InPorte", "4"},                            {"InOptanteSimples", "1"},
                   {"InEncerramentoAtividade", "1"},            {"DaEncerramentoAtividade", "15012010"},
                   {"CoCgcVinculado", "00000000000000"},        {"NuDDD", "021"},
                   {"NuTelefone", "32223333"},                  {"CoCnae2", "4711302"},
                   {"CoNaturezaJuridica", "9999"},              {"CoCepEstabelecimento", "20040000"},
                   {"CoMunicipio", "3304557"},                  {"VaGlobalSindical", "000012345"},
                   {"CoCNPJSindical", "00000000000000"},        {"NuEnderecoEstabelecimento", "000000"},
                   {"InParticipaPAT", "1"},                     {"InSindicalizada", "1"}};
  auto t = gdlumo::CamposEstabelecimento(e, 2009, &codigos);
  EXPECT_EQ(t["paLumo"], "LUMO sem Empregados");
  EXPECT_EQ(t["bbEmpregados"], "0");
  // The row stores 000012 links, but a declaration without employees hides the total. The second
  // half of the test, with the flag at 0, shows 12 from the same stored value.
  EXPECT_EQ(t["edTotalVinculos"], "");
  EXPECT_EQ(t["paTipoEmpresa"], "Microempreend. Ind. e Opta pelo Simples");
  EXPECT_EQ(t["paEncerrou"], "Encerrou as Atividades: 15/01/2010");
  // The closing date decides this line against the base year passed in: 15/01/2010 falls after
  // 2009, so the declaration is an early one for 2010. With 15/12/2009 further down it is the
  // ordinary one for 2009.
  EXPECT_EQ(t["paInfo"], u("Antecipação Ano-Base 2010"));
  EXPECT_EQ(t["paPAT"], "Participa do PAT");
  EXPECT_EQ(t["edInscricao"], "12.345.678/0001-95");
  EXPECT_EQ(t["edCGCVinculado"], "");
  // The area code loses its leading zero, 021 to 21, and the eight digits split four and four.
  EXPECT_EQ(t["edTelefone"], "(21)3222-3333");
  EXPECT_TRUE(t["edCNAE"].starts_with("4711-30/2- ")) << t["edCNAE"];
  // The punctuated code with its dash and space takes 11 characters, so a size above 12 proves
  // that a name follows without tying the test to its wording.
  EXPECT_GT(t["edCNAE"].size(), 12u);  // the activity's name from its table
  EXPECT_EQ(t["edNatJuridica"], "9999");  // not in the table: the plain code
  EXPECT_EQ(t["edCEP"], "20040-000");
  EXPECT_EQ(t["edCodMunicipio"], "33-04557");
  EXPECT_EQ(t["edNumero"], "");
  EXPECT_EQ(t["edCNPJSindicalE"], "");
  // Stored amounts are whole cents without a separator: 000012345 is 123,45.
  EXPECT_EQ(t["edValorSindicalE"], "123,45");
  EXPECT_EQ(t["edValorAssistencialE"], "0,00");
  EXPECT_EQ(t["rbSindicalizadoSim"], "1");

  // The same row is changed and converted again, since the first result does not follow later
  // changes to the row.
  e["InLumoNegEstabelecimento"] = "0";
  e["DaEncerramentoAtividade"] = "15122009";
  e["InPorte"] = "9";
  e["InOptanteSimples"] = "2";
  t = gdlumo::CamposEstabelecimento(e, 2009, &codigos);
  EXPECT_EQ(t["paLumo"], "LUMO com Empregados");
  EXPECT_EQ(t["edTotalVinculos"], "12");
  // Size 9 with option 2 gives a single space, not an empty text, and the comparison tells the two
  // apart.
  EXPECT_EQ(t["paTipoEmpresa"], " ");
  EXPECT_EQ(t["paInfo"], u("Declaração Ano-Base 2009"));
}

TEST_F(ExibicaoComCodigos, LinkPage) {
  // Zero-filled codes, an empty amount and an unknown sex letter sit beside valid values, so each
  // blank rule is checked next to a field that must still show something.
  TLinhaConsulta v{{"CoPisPasepEmpregado", "12056412545"}, {"CoDeficienteFisico", "0"},
                   {"CoCausaDesligamento", "00"},         {"InSexo", "x"},
                   {"CoCpfEmpregado", "11144477735"},     {"DaDesligamentoEmpregado", "0000"},
                   {"Me13AdiantamentoEmpregado", "11"},  {"Me13ParcelaFinalEmpregado", "00"},
                   {"CoMotivoPrimAfas", "00"},            {"CoMotivoSeguAfas", "10"},
                   {"QtDiasAfas", "000"},                 {"CoMunicipioTrabalho", "0000000"},
                   {"VaSalContratualEmpregado", ""},      {"VaJaneiroEmpregado", "000123456"},
                   {"VaGlobalMultas", "12345678"},        {"HoTrabalhadasMarco", "000"},
                   {"InAlvaraEmpregado", "X"},            {"CoNacionalidade", "10"},
                   {"QtCompDissidio", "00"}};
  auto t = gdlumo::CamposVinculo(v, &codigos);
  EXPECT_EQ(t["edPISPASEP"], "120.56412.54.5");
  // The 21 counts characters of the converted text, where each accented letter takes one byte. In
  // UTF-8 the same words would take 23. What follows them in the box is left open.
  EXPECT_EQ(t["edDeficienteFisico"].substr(0, 21), u("0 -  Não é deficiente"));
  // Cause 00 gives three spaces here, while the zero date, month and leave code below give an
  // empty text.
  EXPECT_EQ(t["edDesligamento"], "   ");
  EXPECT_EQ(t["edSexo"], " ");
  EXPECT_EQ(t["edCPF"], "111.444.777-35");
  EXPECT_EQ(t["edDataDesligamento"], "");
  EXPECT_EQ(t["edAdiantamento"], "11 - Novembro");
  EXPECT_EQ(t["edFinal"], "");
  EXPECT_EQ(t["dePrimCod"], "");
  EXPECT_EQ(t["deSegCod"], "10");
  EXPECT_FALSE(t["edTxSegAfas"].empty());  // the reason's name
  EXPECT_EQ(t["deAfastQtDias"], "");
  EXPECT_EQ(t["edLocalTrabalho"], "");
  EXPECT_EQ(t["edSalarioContratual"], "0,00");
  // The thousands point appears only when needed: 000123456 cents are 1.234,56, against 123,45 on
  // the establishment page.
  EXPECT_EQ(t["edJaneiro"], "1.234,56");
  EXPECT_EQ(t["edVaGlobalMultas"], "123.456,78");
  EXPECT_EQ(t["edHorasMarco"], "");
  EXPECT_EQ(t["edAlvara"], "Sim");
  EXPECT_TRUE(t["ednacionalidade"].starts_with("10 - ")) << t["ednacionalidade"];
  EXPECT_EQ(t["edCompetenciaDissidio"], "");
  v["InSexo"] = "2";
  v["CoCausaDesligamento"] = "11";
  // The row changed after t was built, so the page is converted afresh for both checks.
  EXPECT_EQ(gdlumo::CamposVinculo(v, &codigos)["edSexo"], "F");
  EXPECT_TRUE(gdlumo::CamposVinculo(v, &codigos)["edDesligamento"].starts_with("11 - "));
}

// No code tables are passed for this page, so the test does without the fixture and its program
// folder.
TEST(ExibicaoConsulta, ResponsiblePage) {
  TLinhaConsulta r{{"CoCgcCeiResponsavel", "11144477735"}, {"InInscrResponsavel", "4"},
                   {"NuFoneDDD", "00"},                    {"NuFoneAssinante", "30304040"},
                   {"CoCrea", "000000000000"},             {"DaRetificacao", "00000000"},
                   {"InRetificacao", "1"},                 {"NuLogradouroRespArquivo", "000123"},
                   {"CoCepRespArquivo", "01310100"},       {"DaNascimentoRespArquivo", "15061980"},
                   {"CoCpfResponsavel", "11144477735"}};
  auto t = gdlumo::CamposResponsavel(r);
  // Kind 4 is punctuated as a CPF here, though the grid column shows a kind 4 number as stored.
  EXPECT_EQ(t["edInscricao"], "111.444.777-35");
  // Area code 00 counts as none, and its brackets go with it.
  EXPECT_EQ(t["edTelefoneContato"], "3030-4040");
  EXPECT_EQ(t["edCoCrea"], "");
  EXPECT_EQ(t["mdDataRetificacao"], "");
  EXPECT_EQ(t["ckRetificacao"], "1");
  EXPECT_EQ(t["edNumeroResponsavel"], "123");
  EXPECT_EQ(t["mdCep"], "01310-100");
  EXPECT_EQ(t["mdDataNasc"], "15/06/1980");
  EXPECT_EQ(t["edCpfResponsavel"], "111.444.777-35");
}

// An establishment without a prefix finds the links whose prefix is stored
// empty or null; the order follows the choice.
TEST_F(ExibicaoComCodigos, LinksOfAnEstablishmentWithoutPrefix) {
  const platform::table::Database& banco = codigos.dbLumo();
  // The work table is made here with the field layout of Bd8vinc, because the query under test
  // reads its links from Te8vinc.
  banco.createTable("Te8vinc", banco.structure("Bd8vinc"));
  platform::table::Table t(banco, "Te8vinc");
  t.open();
  // ANA has the higher PIS and BETO the lower, so sorting by number and by name give opposite
  // orders. CAIO, under prefix 01, must stay out of the first two lists.
  const std::vector<std::array<const char*, 3>> linhas{
      {"", "22222222222", "ANA"}, {"", "11111111111", "BETO"}, {"01", "33333333333", "CAIO"}};
  for (const auto& [prefixo, pis, nome] : linhas) {
    t.insert();
    t.setValue("AnBase", "2009");
    t.setValue("CoCgcCeiEstabelecimento", "00111222333444");
    // The field is left unset for the first two rows, so they are stored without a prefix value,
    // while the search below asks with a single space.
    if (*prefixo) t.setValue("NuPrefixoEstabelecimento", prefixo);
    t.setValue("CoPisPasepEmpregado", pis);
    t.setValue("DaAdmissaoEmpregado", "01022005");
    t.setValue("NoEmpregado", nome);
    t.post();
  }
  const TLinhaConsulta semPrefixo{
      {"AnBase", "2009"}, {"CoCgcCeiEstabelecimento", "00111222333444"}, {"NuPrefixoEstabelecimento", " "}};
  auto nomes = [](const std::vector<TLinhaConsulta>& r) {
    std::vector<std::string> n;
    for (const auto& l : r) n.push_back(l.at("NoEmpregado"));
    return n;
  };
  // False orders by PIS, 11111111111 before 22222222222; true orders by name.
  EXPECT_EQ(nomes(gdlumo::LinhasVinculos(banco, semPrefixo, false)), (std::vector<std::string>{"BETO", "ANA"}));
  EXPECT_EQ(nomes(gdlumo::LinhasVinculos(banco, semPrefixo, true)), (std::vector<std::string>{"ANA", "BETO"}));
  TLinhaConsulta comPrefixo = semPrefixo;
  comPrefixo["NuPrefixoEstabelecimento"] = "01";
  EXPECT_EQ(nomes(gdlumo::LinhasVinculos(banco, comPrefixo, false)), std::vector<std::string>{"CAIO"});
}

} // namespace
