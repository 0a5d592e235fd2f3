// The money boxes of the employee form over a stored link of a real data
// folder: a value typed and left (or "&Ok" on it), with the message, the
// page, the focus, the lock and what the box shows afterwards.
#include "EmpregTeste.h"

using namespace empreg_teste;

namespace {

const std::string kPis = Pis(1800000001);
using P = gdlumo::TfmDadosEmpreg::Pagina;

struct Caso {
  const char* nome;
  Campos campos;         // the stored link differs so
  const char* caixa;     // typed and left for `para`
  const char* digitado;
  const char* para;
  std::vector<std::string> mensagens;
  int pagina;
  const char* foco;
  bool permite;          // the page may still be changed
  const char* mostrado;  // the box afterwards (being edited again: no thousands separators)
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

const Campos kDemitido{{"CoCausaDesligamento", "12"}, {"DaDesligamentoEmpregado", "3009"}};

const Caso kCasos[] = {
    {"a month as typed is an amount", {}, "edMaio", "1.234,5", "edJunho", {}, P::kRemuneracoes, "edJunho", true,
     "1.234,50"},
    {"a month cleared is zero", {}, "edMaio", "", "edJunho", {}, P::kRemuneracoes, "edJunho", true, "0,00"},
    {"a month that is no amount", {}, "edMaio", "12a", "edJunho", {"0040"}, P::kRemuneracoes, "edMaio", false,
     "12a"},
    {"a month after one without pay", {{"VaFevereiroEmpregado", "000000000"}}, "edMarco", "3.000,00", "edAbril", {},
     P::kRemuneracoes, "edAbril", true, "3.000,00"},
    {"ten times the month before is a notice", {{"VaAbrilEmpregado", "000100000"}}, "edMaio", "10.000,00",
     "edJunho", {"0314"}, P::kRemuneracoes, "edJunho", false, "10.000,00"},
    {"a full month below the minimum wage is a notice", {}, "edMaio", "100,00", "edJunho", {"0312"},
     P::kRemuneracoes, "edJunho", false, "100,00"},
    {"150 minimum wages or more is a notice", {{"VaAbrilEmpregado", "010000000"}}, "edMaio", "100.000,00",
     "edJunho", {"0313"}, P::kRemuneracoes, "edJunho", false, "100.000,00"},
    {"salary no amount", {}, "edSalario", "1,2,3", "deHoras", {"0040"}, P::kAdmissao, "edSalario", false, "1,2,3"},
    {"salary too wide", {}, "edSalario", "9999999999", "deHoras", {"0315"}, P::kAdmissao, "edSalario", false,
     "9999999999"},
    {"union value without CNPJ", {}, "devalorPrimeiroAssociativa", "10,00", "deCNPJSegundoAssociativa", {"3744"},
     P::kSindicais, "deCNPJPrimeiroAssociativa", false, "10,00"},
    // The 13th salary's months: against the dismissal only when leaving the
    // box, which the refusal keeps the user in.
    {"13th advance month after the dismissal", kDemitido, "deMesAdiantamento", "11", "edAdiantamento", {"0321"},
     P::kRemuneracoes, "deMesAdiantamento", false, "11"},
    {"13th final month after the dismissal", kDemitido, "deMesParcelaFinal", "12", "edParcelaFinal", {"0321"},
     P::kRemuneracoes, "deMesParcelaFinal", false, "12"},
    {"13th final month not after the advance", {{"Me13AdiantamentoEmpregado", "11"}}, "deMesParcelaFinal", "10",
     "edParcelaFinal", {"0323"}, P::kRemuneracoes, "deMesAdiantamento", false, "10"},
    {"13th advance month outside the year", {}, "deMesAdiantamento", "13", "edAdiantamento", {"0322"},
     P::kRemuneracoes, "deMesAdiantamento", false, "13"},
    {"13th advance of 150 minimum wages is a notice", {{"Me13AdiantamentoEmpregado", "11"}}, "edAdiantamento",
     "100.000,00", "deMesParcelaFinal", {"0332"}, P::kRemuneracoes, "deMesParcelaFinal", true, "100.000,00"},
    // An apprentice paid in a month past the age of apprenticeship.
    {"apprentice's month past the age", {{"CoVinculo", "55"}, {"DaNascimentoEmpregado", "15031985"}}, "edMaio",
     "1.500,00", "edJunho", {"3503"}, P::kRemuneracoes, "edMaio", false, "1500,00"},
    {"apprentice's month before the birthday", {{"CoVinculo", "55"}, {"DaNascimentoEmpregado", "15031985"}},
     "edFevereiro", "1.500,00", "edMarco", {}, P::kRemuneracoes, "edMarco", true, "1.500,00"},
    {"fines without a dismissal cause", {{"DaDesligamentoEmpregado", "0000"}}, "deValorGlobalMultas", "1.000,00",
     "deValorGlobalBcoHoras", {"3675"}, P::kVerbas, "deValorGlobalMultas", true, "1000,00"},
};

class CriticasValores : public ::testing::TestWithParam<Caso> {};

TEST_P(CriticasValores, TypedAndLeft) {
  const Caso& c = GetParam();
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA",
              Com(VinculoCompleto(), Com({{"CoCpfEmpregado", "11144477735"}, {"InSindicalizadoVinculo", "1"},
                                          {"CoCNPJPrimAssociativa", ""}},
                                         c.campos)));
  ASSERT_TRUE(f.AbreVinculo(kPis));
  if (std::string(c.caixa).rfind("deValorGlobal", 0) == 0) f.janela->pcEmpregados()->setTabEnabled(P::kVerbas, true);
  f.Digita(c.caixa, QString::fromUtf8(c.digitado));
  f.Sai(c.para);
  EXPECT_EQ(f.mensagens.numeros, c.mensagens);
  EXPECT_EQ(f.pagina(), c.pagina);
  EXPECT_EQ(f.Foco(), c.foco);
  EXPECT_EQ(f.janela->PermiteMudarPagina(), c.permite);
  EXPECT_EQ(f.Texto(c.caixa), c.mostrado);
}

INSTANTIATE_TEST_SUITE_P(Empregado, CriticasValores, ::testing::ValuesIn(kCasos));

// A month under the contractual salary is confirmed: No goes back to it
// without thousands separators, Yes keeps it.
TEST(CriticasValoresMes, UnderTheSalaryIsConfirmed) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA", Com(VinculoCompleto(), {{"CoCpfEmpregado", "11144477735"}}));
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.dialogos.answer(platform::Result::No);
  f.Digita("edMaio", QStringLiteral("1.000,00"));
  f.Sai("edJunho");
  ASSERT_EQ(f.dialogos.texts().size(), 1);
  EXPECT_TRUE(f.dialogos.texts()[0].startsWith(QString::fromUtf8("Atenção: O valor da remuneração declarada")));
  EXPECT_EQ(f.Foco(), "edMaio");
  EXPECT_EQ(f.Texto("edMaio"), "1000,00");
  f.Sai("edJunho"); // Yes
  EXPECT_EQ(f.Foco(), "edJunho");
  EXPECT_EQ(f.Texto("edMaio"), "1.000,00");
  f.janela->Ok();
  EXPECT_EQ(f.Linha(kPis)["VaMaioEmpregado"], "000100000");
}

} // namespace
