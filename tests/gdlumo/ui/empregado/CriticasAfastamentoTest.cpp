// The leaves, their days, the rescission month counts, the overtime hours
// and the dismissal date's exit, over a stored link of a real data folder:
// boxes typed and left, with the message, the page, the focus and the lock.
#include "EmpregTeste.h"
#include "gdlumo/ui/campos/ugControles.h"

using namespace empreg_teste;

namespace {

const std::string kPis = Pis(1900000002);
using P = gdlumo::TfmDadosEmpreg::Pagina;

struct Entrada {
  const char* caixa;
  const char* texto;
};

struct Caso {
  const char* nome;
  Campos campos;                 // the stored link differs so
  std::vector<Entrada> digitado; // typed in order
  const char* para;              // then left for this (null: with Tab)
  std::vector<std::string> mensagens;
  int pagina;
  const char* foco;
  bool permite;
  std::vector<int> respostas = {};
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

const Campos kDemitido{{"CoCausaDesligamento", "11"}, {"DaDesligamentoEmpregado", "3009"}};

const Caso kCasos[] = {
    {"second reason without the first", {}, {{"deSegCod", "10"}}, "deSegInicio", {"3748"}, P::kAfastamento,
     "dePrimCod", false},
    {"leave end before its start",
     {{"CoMotivoPrimAfas", "10"}, {"DaInicioprimeiroAfas", "1005"}},
     {{"dePrimFinal", "0105"}}, "deSegCod", {"3633"}, P::kAfastamento, "dePrimFinal", false},
    {"a reason without its start", {{"CoMotivoPrimAfas", "10"}}, {{"dePrimInicio", ""}}, "dePrimFinal", {"3638"},
     P::kAfastamento, "dePrimInicio", false},
    {"a start without its reason", {}, {{"dePrimInicio", "1005"}}, "dePrimFinal", {"3646"}, P::kAfastamento,
     "dePrimCod", false},
    {"a reason without its end",
     {{"CoMotivoPrimAfas", "10"}, {"DaInicioprimeiroAfas", "1005"}},
     {{"dePrimFinal", ""}}, "deSegCod", {"3643"}, P::kAfastamento, "dePrimFinal", false},
    {"days of 366 or more", {{"CoMotivoPrimAfas", "10"}}, {{"deAfastQtDias", "400"}}, nullptr, {"3640"},
     P::kAfastamento, "deAfastQtDias", false},
    {"days without a first reason", {}, {{"deAfastQtDias", "010"}}, nullptr, {"3753"}, P::kAfastamento,
     "dePrimCod", false},
    {"bank hours without months", kDemitido, {{"deValorGlobalBcoHoras", "100,00"}, {"deCompetenciaHoras", ""}},
     "deValorGlobalDissidio", {"3680"}, P::kVerbas, "deCompetenciaHoras", false},
    {"months without bank hours", kDemitido, {{"deCompetenciaHoras", "3"}}, "deValorGlobalDissidio", {"3681"},
     P::kVerbas, "deValorGlobalBcoHoras", false},
    {"months without an agreement's value", kDemitido, {{"deCompetenciaDissidio", "3"}}, "deValorGlobalGratificacoes",
     {"3682"}, P::kVerbas, "deValorGlobalDissidio", false},
    {"months without bonuses", kDemitido, {{"deCompetenciaGratificacoes", "3"}}, "deValorGlobalFerias", {"3683"},
     P::kVerbas, "deValorGlobalGratificacoes", false},
    {"overtime without remuneration", {{"VaMaioEmpregado", "000000000"}}, {{"deHorasMaio", "10"}}, "deHorasJunho",
     {"3677"}, P::kRemuneracoes, "deHorasMaio", false},
    {"overtime after the dismissal month", kDemitido, {{"deHorasOutubro", "10"}}, "deHorasNovembro", {"3710"},
     P::kRemuneracoes, "deHorasOutubro", false},
    {"overtime above 100 answered No", {}, {{"deHorasMaio", "120"}}, "deHorasJunho", {"3699"}, P::kRemuneracoes,
     "deHorasMaio", false, {platform::Result::No}},
    {"overtime above 100 answered Yes", {}, {{"deHorasMaio", "120"}}, "deHorasJunho", {"3699"}, P::kRemuneracoes,
     "edJunho", true},
    {"December overtime above 100 answered Yes", {}, {{"deHorasDezembro", "120"}}, "deHorasNovembro", {"3699"},
     P::kRemuneracoes, "deMesAdiantamento", true},
};

class CriticasAfastamento : public ::testing::TestWithParam<Caso> {};

TEST_P(CriticasAfastamento, TypedAndLeft) {
  const Caso& c = GetParam();
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA", Com(VinculoCompleto(), Com({{"CoCpfEmpregado", "11144477735"}}, c.campos)));
  ASSERT_TRUE(f.AbreVinculo(kPis));
  for (const Entrada& e : c.digitado) f.Digita(e.caixa, QString::fromUtf8(e.texto));
  for (auto r : c.respostas) f.dialogos.answer(r);
  if (c.para) f.Sai(c.para);
  else f.Tecla(Qt::Key_Tab);
  EXPECT_EQ(f.mensagens.numeros, c.mensagens);
  EXPECT_EQ(f.pagina(), c.pagina);
  EXPECT_EQ(f.Foco(), c.foco);
  EXPECT_EQ(f.janela->PermiteMudarPagina(), c.permite);
}

INSTANTIATE_TEST_SUITE_P(Empregado, CriticasAfastamento, ::testing::ValuesIn(kCasos));

// A month's value left unformatted (the user went to "&Ajuda" from it)
// that is no amount: the overtime check sends the user to the value.
TEST(CriticasHoras, ValueThatIsNoAmountIsTheValuesToCorrect) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA", Com(VinculoCompleto(), {{"CoCpfEmpregado", "11144477735"}}));
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.Digita("deHorasMaio", QStringLiteral("10"));
  f.controle("edMaio")->setText(QStringLiteral("12a"));
  f.Sai("deHorasJunho");
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"0040"});
  EXPECT_EQ(f.Foco(), "edMaio");
  EXPECT_FALSE(f.janela->PermiteMudarPagina());
}

// Leaving the dismissal date reads the rescission values as cents and
// leaves their boxes as the user typed them: "1.234,56" is saved as
// 1.234,56, not as 123.456,00.
TEST(CriticasDesligamento, DateExitLeavesTheRescissionBoxesAsTyped) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA",
              Com(VinculoCompleto(), Com({{"CoCpfEmpregado", "11144477735"}, {"CoCausaDesligamento", "12"}},
                                         {{"DaDesligamentoEmpregado", "3009"}, {"VaGlobalFerias", "00123456"}})));
  ASSERT_TRUE(f.AbreVinculo(kPis));
  EXPECT_EQ(f.Texto("deValorGlobalFerias"), "1.234,56");
  f.Digita("deDataDeslig", QStringLiteral("3009"));
  f.Sai("deMunicipioTrabalho");
  EXPECT_EQ(f.Texto("deValorGlobalFerias"), "1.234,56");
  EXPECT_TRUE(f.mensagens.numeros.empty());
  f.janela->Ok();
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_EQ(f.Linha(kPis)["VaGlobalFerias"], "00123456");
}

// A date of the base year with no rescission value at all is a notice.
TEST(CriticasDesligamento, NoRescissionValueIsANotice) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA",
              Com(VinculoCompleto(), {{"CoCpfEmpregado", "11144477735"}, {"CoCausaDesligamento", "12"},
                                      {"DaDesligamentoEmpregado", "3009"}}));
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.Digita("deDataDeslig", QStringLiteral("3009"));
  f.Sai("deMunicipioTrabalho");
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"3758"});
  EXPECT_EQ(f.Foco(), "deMunicipioTrabalho");
}

// What the dismissal cause does to the date, the notice pay and the
// rescission values.
TEST(CriticasDesligamento, CauseOpensOrClosesTheDismissal) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA",
              Com(VinculoCompleto(), {{"CoCpfEmpregado", "11144477735"}, {"CoCausaDesligamento", "12"},
                                      {"DaDesligamentoEmpregado", "3009"}, {"VaGlobalFerias", "00123456"}}));
  ASSERT_TRUE(f.AbreVinculo(kPis));
  // 31: a date to give, the rescission values zeroed but open.
  f.Digita("deCodDeslig", QStringLiteral("31"));
  f.Sai("deMunicipioTrabalho");
  EXPECT_EQ(f.Foco(), "deDataDeslig");
  EXPECT_FALSE(f.controle("deDataDeslig")->isReadOnly());
  EXPECT_EQ(f.Texto("deValorGlobalFerias"), "0,00");
  EXPECT_TRUE(f.controle("deValorGlobalFerias")->isEnabled());
  EXPECT_TRUE(f.controle("edAvisoPrevio")->isReadOnly());

  // 78: no date, no notice pay, no rescission values.
  f.Digita("deCodDeslig", QStringLiteral("78"));
  f.Sai("deMunicipioTrabalho");
  EXPECT_EQ(f.Foco(), "deMunicipioTrabalho");
  EXPECT_EQ(f.Guardado("deDataDeslig"), "");
  EXPECT_EQ(f.Texto("deAnoDeslig"), "");
  EXPECT_TRUE(f.controle("deDataDeslig")->isReadOnly());
  EXPECT_EQ(f.Texto("edAvisoPrevio"), "0,00");
  EXPECT_TRUE(f.controle("edAvisoPrevio")->isReadOnly());
  EXPECT_EQ(f.Texto("deValorGlobalFerias"), "0,00");
  for (const char* caixa : {"deValorGlobalFerias", "deValorGlobalMultas", "deValorGlobalBcoHoras",
                            "deValorGlobalDissidio", "deValorGlobalGratificacoes", "deCompetenciaHoras"})
    EXPECT_FALSE(f.controle(caixa)->isEnabled()) << caixa;
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"3758"}); // the date of 31 left with every value zeroed
}

// Cause 11: the notice pay may have been indemnified; left at zero, it is
// asked for again.
TEST(CriticasDesligamento, IndemnifiedNoticeIsAskedFor) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA",
              Com(VinculoCompleto(), {{"CoCpfEmpregado", "11144477735"}, {"CoCausaDesligamento", "12"},
                                      {"DaDesligamentoEmpregado", "3009"}, {"VaGlobalFerias", "00123456"}}));
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.Digita("deCodDeslig", QStringLiteral("11"));
  f.Sai("deMunicipioTrabalho");
  ASSERT_EQ(f.Foco(), "deDataDeslig");
  f.Digita("deDataDeslig", QStringLiteral("3009"));
  f.Sai("deMunicipioTrabalho"); // "O Aviso Prévio foi indenizado?" Yes
  const QString pergunta = QString::fromUtf8("O Aviso Prévio foi indenizado?");
  EXPECT_EQ(f.dialogos.texts(), QStringList{pergunta});
  EXPECT_EQ(f.Foco(), "edAvisoPrevio");

  f.dialogos.answer(platform::Result::Ok);
  f.dialogos.answer(platform::Result::No);
  f.Sai("deMunicipioTrabalho");
  EXPECT_EQ(f.dialogos.texts(),
            (QStringList{pergunta, QString::fromUtf8("Informe o Aviso Prévio Indenizado."), pergunta}));
  EXPECT_EQ(f.Foco(), "deMunicipioTrabalho");
  EXPECT_EQ(f.Texto("edAvisoPrevio"), "0,00");
  EXPECT_TRUE(f.controle("edAvisoPrevio")->isReadOnly());
}

} // namespace

namespace {

// Leaving the first leave's reason tells which year the dates belong to;
// "&Ok" does not.
TEST(CriticasAfastamentoAviso, FirstReasonLeftNamesTheBaseYear) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA",
              Com(VinculoCompleto(), {{"CoCpfEmpregado", "11144477735"}, {"CoMotivoPrimAfas", "10"},
                                      {"DaInicioprimeiroAfas", "0105"}, {"DaFinalPrimeiroAfas", "1005"},
                                      {"QtDiasAfas", "010"}}));
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.Digita("dePrimCod", QStringLiteral("10"));
  f.Sai("dePrimInicio");
  EXPECT_EQ(f.dialogos.texts(),
            QStringList{QString::fromUtf8("As informações referem-se ao ano-base 2009.\rSe o início do afastamento "
                                          "ocorreu em anos anteriores,\ra data de início a ser declarada será 01/01.")});
  EXPECT_EQ(f.Foco(), "dePrimInicio");
  f.janela->Ok();
  EXPECT_EQ(f.dialogos.texts().size(), 1);
  EXPECT_TRUE(f.mensagens.numeros.empty());
  EXPECT_FALSE(f.janela->isVisible());
}

// Leaving December looks at the whole year: the admission month unpaid,
// with nothing to explain it, stops the user at December's overtime (the
// page left free); a year without any pay is only pointed out.
TEST(CriticasAno, AdmissionMonthUnpaidAndYearWithoutPay) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA",
              Com(VinculoCompleto(), {{"CoCpfEmpregado", "11144477735"}, {"VaJaneiroEmpregado", "000000000"},
                                      {"VaFevereiroEmpregado", "000000000"}, {"VaMarcoEmpregado", "000000000"}}),
              "01032009");
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.Digita("edDezembro", QStringLiteral("1.500,00"));
  f.Sai("deMesAdiantamento");
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"3679"});
  EXPECT_EQ(f.pagina(), P::kRemuneracoes);
  EXPECT_EQ(f.Foco(), "deHorasDezembro");
  EXPECT_TRUE(f.janela->PermiteMudarPagina());

  FormularioEmpreg g;
  Campos semPagamento = Com(VinculoCompleto(), {{"CoCpfEmpregado", "11144477735"}, {"CoCausaDesligamento", "12"},
                                                {"DaDesligamentoEmpregado", "3009"}});
  for (const char* mes : {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                          "Outubro", "Novembro", "Dezembro"})
    semPagamento[std::string("Va") + mes + "Empregado"] = "000000000";
  g.GravaLink(kPis, "ANA PAULA", semPagamento);
  ASSERT_TRUE(g.AbreVinculo(kPis));
  g.Digita("edDezembro", QStringLiteral("0,00"));
  g.Sai("deMesAdiantamento");
  EXPECT_EQ(g.mensagens.numeros, std::vector<std::string>{"1060"});
  EXPECT_EQ(g.Foco(), "deMesAdiantamento");
  EXPECT_TRUE(g.janela->PermiteMudarPagina());
}

// The dismissal year follows the establishment's closing: the base year
// when it does not close or closes then, the next year when it closes
// then, nothing when it closes in any other year.
TEST(CriticasDesligamento, DismissalYearFollowsTheClosing) {
  const std::pair<const char*, const char*> casos[] = {
      {"", "2009"}, {"31082009", "2009"}, {"31032010", "2010"}, {"31122011", ""}};
  for (const auto& [encerramento, ano] : casos) {
    FormularioEmpreg f;
    {
      platform::table::Table estab(f.banco(), "Bd8emp");
      estab.open();
      ASSERT_TRUE(estab.findKey({"2009", CnpjEstab(), "00"}));
      estab.edit();
      estab.setValue("DaEncerramentoAtividade", encerramento);
      estab.post();
    }
    f.GravaLink(kPis, "ANA PAULA",
                Com(VinculoCompleto(), {{"CoCpfEmpregado", "11144477735"}, {"CoCausaDesligamento", "12"},
                                        {"DaDesligamentoEmpregado", "3007"}}));
    ASSERT_TRUE(f.AbreVinculo(kPis));
    f.Digita("deDataDeslig", QStringLiteral("3007"));
    EXPECT_EQ(f.Texto("deAnoDeslig"), ano) << encerramento;
  }
}

} // namespace

namespace {

// Overtime in a month before the admission month.
TEST(CriticasHoras, BeforeTheAdmissionMonth) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA", Com(VinculoCompleto(), {{"CoCpfEmpregado", "11144477735"}}), "01062009");
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.Digita("deHorasAbril", QStringLiteral("10"));
  f.Sai("deHorasMaio");
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"3711"});
  EXPECT_EQ(f.Foco(), "deHorasAbril");
  f.Digita("deHorasAbril", QString());
  f.Digita("deHorasJunho", QStringLiteral("10"));
  f.Sai("deHorasJulho");
  EXPECT_EQ(f.mensagens.numeros.size(), 1u);
}

// The dismissal date emptied on the way back to the cause: with no
// rescission value left, page 7 closes and its boxes are switched off; with
// one left, they stay as they are.
TEST(CriticasDesligamento, DateEmptiedClosesTheRescissionPageWhenNothingIsLeft) {
  for (const char* ferias : {"00000000", "00010000"}) {
    FormularioEmpreg f;
    f.GravaLink(kPis, "ANA PAULA",
                Com(VinculoCompleto(), {{"CoCpfEmpregado", "11144477735"}, {"CoCausaDesligamento", "12"},
                                        {"DaDesligamentoEmpregado", "3009"}, {"VaGlobalFerias", ferias}}));
    ASSERT_TRUE(f.AbreVinculo(kPis));
    ASSERT_TRUE(f.janela->pcEmpregados()->isTabEnabled(P::kVerbas));
    f.Digita("deDataDeslig", QString());
    f.Sai("deCodDeslig");
    const bool vazio = std::string(ferias) == "00000000";
    EXPECT_EQ(f.janela->pcEmpregados()->isTabEnabled(P::kVerbas), !vazio) << ferias;
    EXPECT_EQ(gdlumo::EstadoDe(f.controle("deValorGlobalMultas")),
              vazio ? gdlumo::EstadoCaixa::Bloqueada : gdlumo::EstadoCaixa::Editavel)
        << ferias;
    EXPECT_TRUE(f.mensagens.numeros.empty());
  }
}

} // namespace
