// The checks of the union contributions, the membership, the work
// municipality, the disability, the work-card series, the permit of a
// worker under 16 and the salary some bonds require, over a stored link of
// a real data folder: "&Ok" on the link as changed, or leaving a box.
#include "EmpregTeste.h"
#include "gdlumo/ui/estabelecimento/EstabTeste.h"
#include "gdlumo/ui/campos/ugControles.h"

#include <QTest>

using namespace empreg_teste;
using estab_teste::CnpjFilial;

namespace {

const std::string kPis = Pis(1700000001);

// A stored link that passes every check.
Campos Base() { return Com(VinculoCompleto(), {{"CoCpfEmpregado", "11144477735"}}); }

struct Caso {
  const char* nome;
  Campos campos;       // the stored link differs so
  const char* mensagem; // shown by "&Ok"; null: it saves
  int pagina = -1;
  const char* foco = "";
  bool permite = false; // the page may still be changed
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

using P = gdlumo::TfmDadosEmpreg::Pagina;

const Caso kCasos[] = {
    {"union tax to the establishment itself", {{"CoCNPJSindical", CnpjEstab()}}, "3743", P::kSindicais,
     "deCNPJSindical"},
    {"union tax to a branch", {{"CoCNPJSindical", CnpjFilial(33444555, "0002")}}, "0059", P::kSindicais,
     "deCNPJSindical"},
    {"union tax to the registry authority", {{"CoCNPJSindical", "11222333004250"}}, nullptr},
    {"assistential to a branch", {{"CoCNPJAssistencial", CnpjFilial(33444555, "0002")}}, "3690", P::kSindicais,
     "deCNPJAssistencial"},
    {"confederative to a branch", {{"CoCNPJConfederativa", CnpjFilial(33444555, "0002")}}, "3692", P::kSindicais,
     "deCNPJConfederativa"},
    {"associative to a branch",
     {{"InSindicalizadoVinculo", "1"}, {"CoCNPJPrimAssociativa", CnpjFilial(33444555, "0002")}}, "3684",
     P::kSindicais, "deCNPJPrimeiroAssociativa"},
    {"the same associative twice",
     {{"InSindicalizadoVinculo", "1"}, {"CoCNPJPrimAssociativa", Cnpj(33444555)},
      {"CoCNPJSegAssociativa", Cnpj(33444555)}},
     "3745", P::kSindicais, "deCNPJSegundoAssociativa"},
    {"member without associative", {{"InSindicalizadoVinculo", "1"}}, "3702", P::kSindicais,
     "deCNPJPrimeiroAssociativa"},
    {"member with associative", {{"InSindicalizadoVinculo", "1"}, {"CoCNPJPrimAssociativa", Cnpj(33444555)}},
     nullptr},
    {"non-member with associative", {{"CoCNPJPrimAssociativa", Cnpj(33444555)}}, "3757", P::kSindicais,
     "deCNPJPrimeiroAssociativa"},
    {"non-member with a second associative", {{"CoCNPJSegAssociativa", Cnpj(33444555)}}, "3757", P::kSindicais,
     "deCNPJSegundoAssociativa"},
    {"membership not answered", {{"InSindicalizadoVinculo", ""}}, "3724", P::kSindicais, "dbrSindicalizado[0]"},
    {"unknown municipality", {{"CoMunicipioTrabalho", "3599999"}}, "0090", P::kVinculo, "deMunicipioTrabalho"},
    {"municipality too short passes", {{"CoMunicipioTrabalho", "35"}}, nullptr},
    {"disabled without a kind", {{"InDeficienteFisico", "1"}, {"CoDeficienteFisico", "0"}}, "3701",
     P::kDadosPessoais, "dgDeficiencia[0]"},
    {"series of a letter for a Brazilian", {{"SeCartTrabEmpregado", "A1234"}}, "0213", P::kDadosPessoais,
     "deCarteiraTrabSerie"},
    {"series of a letter for a foreigner",
     {{"SeCartTrabEmpregado", "A1234"}, {"CoNacionalidade", "30"}, {"AnChegadaEmpregado", "2000"}}, nullptr},
    {"series without number", {{"NuCartTrabEmpregado", "00000000"}}, "3723", P::kDadosPessoais, "deCarteiraTrab"},
    {"series with a quote", {{"SeCartTrabEmpregado", "12\"4"}}, "0020", P::kDadosPessoais, "deCarteiraTrabSerie"},
    // The salary a bond requires: the message always "0232", the page left
    // free.
    {"bond 10 without salary", {{"VaSalContratualEmpregado", "000000000"}}, "0232", P::kAdmissao, "edSalario",
     true},
};

// The focused control's name; an item of a choice as "choice[index]".
std::string NomeFoco(const FormularioEmpreg& f) {
  for (const char* nome : {"dbrSindicalizado", "dgDeficiencia"})
    for (int i = 0; i < f.grupo(nome)->Quantidade(); ++i)
      if (f.foco() == f.grupo(nome)->Botao(i)) return std::string(nome) + "[" + std::to_string(i) + "]";
  return f.Foco();
}

class CriticasSindicais : public ::testing::TestWithParam<Caso> {};

TEST_P(CriticasSindicais, OkOnTheStoredLink) {
  const Caso& c = GetParam();
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA", Com(Base(), c.campos));
  const Campos antes = f.Linha(kPis);
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.janela->Ok();
  QApplication::processEvents();
  if (!c.mensagem) {
    EXPECT_TRUE(f.mensagens.numeros.empty()) << testing::PrintToString(f.mensagens.numeros);
    EXPECT_FALSE(f.janela->isVisible());
    return;
  }
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{c.mensagem});
  EXPECT_EQ(f.pagina(), c.pagina);
  EXPECT_EQ(NomeFoco(f), c.foco);
  EXPECT_EQ(f.janela->PermiteMudarPagina(), c.permite);
  EXPECT_TRUE(f.janela->isVisible());
  EXPECT_EQ(f.Linha(kPis), antes);
}

INSTANTIATE_TEST_SUITE_P(Empregado, CriticasSindicais, ::testing::ValuesIn(kCasos));

class CriticasSindicaisSaida : public ::testing::Test {
protected:
  void SetUp() override {
    f.GravaLink(kPis, "ANA PAULA", Base());
    ASSERT_TRUE(f.AbreVinculo(kPis));
  }
  FormularioEmpreg f;
};

// A CNPJ outside the workers' unions is confirmed on leaving; No keeps the
// user there. The registry authority's CNPJ is not asked about.
TEST_F(CriticasSindicaisSaida, WorkersUnionConfirmedOnLeaving) {
  const QString pergunta = QString::fromUtf8(
      "Este campo deve ser preenchido obrigatoriamente com o CNPJ da entidade sindical laboral. Confirma?");
  f.Digita("deCNPJSindical", QString::fromStdString(Cnpj(33444555)));
  f.dialogos.answer(platform::Result::No);
  f.Sai("deValorSindical");
  EXPECT_EQ(f.dialogos.texts(), QStringList{pergunta});
  EXPECT_EQ(f.Foco(), "deCNPJSindical");
  EXPECT_FALSE(f.janela->PermiteMudarPagina());

  f.Sai("deValorSindical"); // Yes
  EXPECT_EQ(f.Foco(), "deValorSindical");
  EXPECT_EQ(f.dialogos.texts().size(), 2);

  f.Sai("deCNPJSindical"); // through the membership choice, which sends the user on
  f.Digita("deCNPJSindical", QStringLiteral("11222333004250"));
  f.Sai("deValorSindical");
  EXPECT_EQ(f.dialogos.texts().size(), 2);
  EXPECT_TRUE(f.mensagens.numeros.empty());

  // Passed, the box shows the CNPJ with its fixed separators and keeps its
  // digits, which the save stores.
  auto* cnpj = f.controle<gdlumo::TCaixaMascara>("deCNPJSindical");
  EXPECT_EQ(cnpj->MascaraAntiga(), QStringLiteral("99\\.999\\.999\\/9999\\-99;0;"));
  EXPECT_EQ(cnpj->displayText(), QStringLiteral("11.222.333/0042-50"));
  f.janela->Ok();
  EXPECT_EQ(f.Linha(kPis)["CoCNPJSindical"], "11222333004250");
}

// "Não" to the membership erases both associatives; "Sim" opens them.
TEST_F(CriticasSindicaisSaida, MembershipChoiceErasesOrOpensTheAssociatives) {
  f.Escolhe("dbrSindicalizado", "1");
  f.Sai("deCNPJAssistencial");
  EXPECT_EQ(f.Foco(), "deCNPJPrimeiroAssociativa");
  EXPECT_FALSE(f.controle("deCNPJPrimeiroAssociativa")->isReadOnly());
  f.Digita("deCNPJPrimeiroAssociativa", QString::fromStdString(Cnpj(33444555)));
  f.Digita("devalorPrimeiroAssociativa", QStringLiteral("10,00"));
  f.Escolhe("dbrSindicalizado", "2");
  f.Sai("deCNPJAssistencial");
  EXPECT_EQ(f.Foco(), "deCNPJAssistencial");
  EXPECT_EQ(f.Guardado("deCNPJPrimeiroAssociativa"), "");
  EXPECT_EQ(f.Texto("devalorPrimeiroAssociativa"), "0,00");
  EXPECT_TRUE(f.controle("deCNPJPrimeiroAssociativa")->isReadOnly());
}

// "Sim" to the disability opens the kind, whose description follows it;
// "Não" closes and empties both.
TEST_F(CriticasSindicaisSaida, DisabilityChoice) {
  f.Escolhe("dgDeficiencia", "1");
  f.Sai("deNacionalidade");
  EXPECT_EQ(f.Foco(), "deDeficiente");
  EXPECT_FALSE(f.controle("deDeficiente")->isReadOnly());
  f.Digita("deDeficiente", QStringLiteral("2"));
  f.Sai("deNacionalidade");
  EXPECT_EQ(f.Texto("edTxDeficiente"), "Auditiva");
  f.Sai("deInstrucao");
  f.Escolhe("dgDeficiencia", "2");
  f.Sai("deNacionalidade");
  EXPECT_TRUE(f.controle("deDeficiente")->isReadOnly());
  EXPECT_EQ(f.Texto("deDeficiente"), "");
  EXPECT_EQ(f.Texto("edTxDeficiente"), "");
}

// A worker of 14 admitted without a permit: asked twice; refused, the link
// is deleted and the establishment recounted; kept, the permit is "2".
TEST(CriticasAlvara, RefusedPermitDeletesTheLink) {
  FormularioEmpreg f;
  f.GravaLink(Pis(1700000002), "OUTRO", Base());
  const Campos menor{{"DaNascimentoEmpregado", "15031994"}, {"InAlvaraEmpregado", "2"}};
  f.GravaLink(kPis, "ANA MENOR", Com(Base(), menor), "01062008");
  const QString pergunta = QString::fromUtf8("Existe alvará autorizando menor de 16 anos de idade ?");

  // "mrNo" to 3532: the link stays, the permit "2", the page locked.
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.dialogos.answer(platform::Result::No);
  f.dialogos.answer(platform::Result::Ok);
  f.dialogos.answer(platform::Result::No);
  f.dialogos.answer(platform::Result::No);
  f.janela->Ok();
  QApplication::processEvents();
  EXPECT_EQ(f.mensagens.numeros, (std::vector<std::string>{"3533", "3532"}));
  EXPECT_EQ(f.dialogos.texts().count(pergunta), 2);
  EXPECT_TRUE(f.janela->isVisible());
  EXPECT_EQ(f.pagina(), P::kVinculo);
  EXPECT_FALSE(f.janela->PermiteMudarPagina());
  EXPECT_EQ(Conta(f.banco(), "Bd8vinc"), 2);

  // Yes to 3532: the link goes.
  f.mensagens.numeros.clear();
  f.dialogos.answer(platform::Result::No);
  f.dialogos.answer(platform::Result::Ok);
  f.dialogos.answer(platform::Result::No);
  f.dialogos.answer(platform::Result::Yes);
  f.janela->Ok();
  QApplication::processEvents();
  EXPECT_EQ(f.mensagens.numeros, (std::vector<std::string>{"3533", "3532"}));
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_TRUE(f.Linha(kPis).empty());
  EXPECT_EQ(f.Estab()["NuVinculosEstabelecimento"], "000001");
}

// A confirmed permit stores "1".
TEST(CriticasAlvara, ConfirmedPermit) {
  FormularioEmpreg f;
  const Campos menor{{"DaNascimentoEmpregado", "15031994"}, {"InAlvaraEmpregado", "2"}};
  f.GravaLink(kPis, "ANA MENOR", Com(Base(), menor), "01062008");
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.janela->Ok(); // Yes to the question
  QApplication::processEvents();
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_EQ(f.Linha(kPis)["InAlvaraEmpregado"], "1");
}

// "Não" chosen for the permit of a worker admitted under 16: kept, the
// permit is "2" and the user goes back to the name; confirmed, the link
// goes.
TEST(CriticasAlvara, PermitChoiceNoForAMinor) {
  FormularioEmpreg f;
  f.GravaLink(Pis(1700000002), "OUTRO", Base());
  const Campos menor{{"DaNascimentoEmpregado", "15031994"}, {"InAlvaraEmpregado", "2"}};
  f.GravaLink(kPis, "ANA MENOR", Com(Base(), menor), "01062008");
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.Digita("deVinculo", QStringLiteral("10"));
  f.Sai("dgAlvara"); // the permit question: Yes
  EXPECT_TRUE(f.grupo("dgAlvara")->isEnabled());
  EXPECT_EQ(f.grupo("dgAlvara")->Valor(), "1");

  f.dialogos.answer(platform::Result::Ok);
  f.dialogos.answer(platform::Result::No);
  f.Escolhe("dgAlvara", "2");
  f.Sai("deCodDeslig");
  EXPECT_EQ(f.mensagens.numeros, (std::vector<std::string>{"3533", "3532"}));
  EXPECT_EQ(f.pagina(), P::kDadosPessoais);
  EXPECT_EQ(f.Foco(), "deNomeEmpregado");
  EXPECT_FALSE(f.janela->PermiteMudarPagina());
  EXPECT_EQ(f.entrada.ta8Empreg.value("InAlvaraEmpregado"), "2");

  f.Escolhe("dgAlvara", "2");
  f.Sai("deCodDeslig"); // Yes to 3532
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_TRUE(f.Linha(kPis).empty());
  EXPECT_EQ(f.Estab()["NuVinculosEstabelecimento"], "000001");
}

TEST(CriticasAlvara, ApprenticeWithAPermitIsAskedToDropIt) {
  FormularioEmpreg g;
  g.GravaLink(kPis, "ANA APRENDIZ",
              Com(Base(), {{"DaNascimentoEmpregado", "15031994"}, {"InAlvaraEmpregado", "1"}, {"CoVinculo", "55"}}),
              "01062008");
  ASSERT_TRUE(g.AbreVinculo(kPis));
  g.dialogos.answer(platform::Result::Ok);
  g.dialogos.answer(platform::Result::No);
  g.janela->Ok();
  QApplication::processEvents();
  EXPECT_EQ(g.mensagens.numeros, (std::vector<std::string>{"3531", "3532"}));
  EXPECT_EQ(g.pagina(), P::kDadosPessoais);
  EXPECT_EQ(g.Foco(), "deNomeEmpregado");
  EXPECT_FALSE(g.janela->PermiteMudarPagina());
  EXPECT_EQ(g.Linha(kPis)["InAlvaraEmpregado"], "1");
}

} // namespace

namespace {

// A bond that does not fit a public-administration activity is pointed out
// on its first three occurrences in a run, then no more.
TEST(AvisoVinculo, SilentOnTheFourthOccurrence) {
  FormularioEmpreg f;
  {
    platform::table::Table estab(f.banco(), "Bd8emp");
    estab.open();
    ASSERT_TRUE(estab.findKey({"2009", CnpjEstab(), "00"}));
    estab.edit();
    estab.setValue("CoCnae2", "8411600");
    estab.post();
  }
  f.GravaLink(kPis, "ANA PAULA", Base());
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.entrada.ContadorAvisoCnae = 1;
  for (int vez = 1; vez <= 4; ++vez) {
    f.Digita("deVinculo", QStringLiteral("10"));
    f.Sai("deMunicipioTrabalho");
  }
  EXPECT_EQ(f.mensagens.numeros, (std::vector<std::string>{"3507", "3507", "3507"}));
  EXPECT_EQ(f.entrada.ContadorAvisoCnae, 0);
}

} // namespace

namespace {

// A foreign nationality left: the arrival year opens, and many foreigners
// among more than five links are pointed out; Brazilian again erases the
// year typed.
TEST(NacionalidadeSaida, ForeignerOpensTheArrivalAndCountsTheLinks) {
  FormularioEmpreg f;
  for (int i = 2; i <= 6; ++i)
    f.GravaLink(Pis(1700000000 + i), "OUTRO EMPREGADO",
                Com(Base(), {{"CoNacionalidade", i <= 4 ? "30" : "10"}, {"AnChegadaEmpregado", "2000"}}));
  f.GravaLink(kPis, "ANA PAULA", Base());
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.Digita("deNacionalidade", QStringLiteral("30"));
  f.Sai("deRaca");
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"0393"});
  EXPECT_EQ(f.Foco(), "deAnoChegada");
  EXPECT_FALSE(f.controle("deAnoChegada")->isReadOnly());
  f.Digita("deAnoChegada", QStringLiteral("2001"));
  f.Digita("deNacionalidade", QStringLiteral("10"));
  f.Sai("deRaca");
  EXPECT_EQ(f.Foco(), "deInstrucao");
  EXPECT_EQ(f.Guardado("deAnoChegada"), "");
  EXPECT_TRUE(f.controle("deAnoChegada")->isReadOnly());
}

} // namespace

namespace {

using gdlumo::EstadoCaixa;

const char* const kAssociativas[] = {"deCNPJPrimeiroAssociativa", "devalorPrimeiroAssociativa",
                                     "deCNPJSegundoAssociativa", "deValorSegundoAssociativa"};

std::vector<EstadoCaixa> Estados(const FormularioEmpreg& f) {
  std::vector<EstadoCaixa> e;
  for (const char* caixa : kAssociativas) e.push_back(gdlumo::EstadoDe(f.controle(caixa)));
  return e;
}
std::vector<EstadoCaixa> Todas(EstadoCaixa e) { return std::vector<EstadoCaixa>(4, e); }

// The associative boxes follow the membership: switched off for a
// non-member who gave none, open for a member; "Não" chosen greys them,
// "Sim" opens them again.
TEST(CoresAssociativas, FollowTheMembership) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA", Base());
  ASSERT_TRUE(f.AbreVinculo(kPis));
  EXPECT_EQ(Estados(f), Todas(EstadoCaixa::Bloqueada));
  f.Escolhe("dbrSindicalizado", "1");
  f.Sai("deCNPJAssistencial");
  EXPECT_EQ(Estados(f), Todas(EstadoCaixa::Editavel));
  f.Escolhe("dbrSindicalizado", "2");
  f.Sai("deCNPJAssistencial");
  EXPECT_EQ(Estados(f), Todas(EstadoCaixa::FaceBotao));
  for (const char* caixa : kAssociativas) EXPECT_EQ(f.controle(caixa)->focusPolicy(), Qt::NoFocus) << caixa;
  // The member left the first associative CNPJ empty: nothing is said
  // until "&Ok".
  EXPECT_TRUE(f.mensagens.numeros.empty());

  FormularioEmpreg g;
  g.GravaLink(kPis, "ANA PAULA",
              Com(Base(), {{"InSindicalizadoVinculo", "1"}, {"CoCNPJPrimAssociativa", Cnpj(33444555)}}));
  ASSERT_TRUE(g.AbreVinculo(kPis));
  EXPECT_EQ(Estados(g), Todas(EstadoCaixa::Editavel));
}

// A non-member who gave associatives is shown them open, and "&Ok" opens
// only the CNPJ to be erased.
TEST(CoresAssociativas, NonMemberWithASecondAssociative) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA", Com(Base(), {{"CoCNPJSegAssociativa", Cnpj(33444555)}}));
  ASSERT_TRUE(f.AbreVinculo(kPis));
  EXPECT_EQ(Estados(f), Todas(EstadoCaixa::Editavel));
  f.janela->Ok();
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"3757"});
  EXPECT_EQ(gdlumo::EstadoDe(f.controle("deCNPJPrimeiroAssociativa")), EstadoCaixa::Bloqueada);
  EXPECT_EQ(gdlumo::EstadoDe(f.controle("deCNPJSegundoAssociativa")), EstadoCaixa::Editavel);
  EXPECT_EQ(gdlumo::EstadoDe(f.controle("deValorSegundoAssociativa")), EstadoCaixa::Bloqueada);
  EXPECT_EQ(f.Foco(), "deCNPJSegundoAssociativa");
}

} // namespace


namespace {

// The disability clicked straight from the nationality, whose exit sends
// the focus to the instruction: the choice still opens or closes the kind.
TEST(DeficienciaClicada, FromTheNationalityStillOpensOrClosesTheKind) {
  FormularioEmpreg f;
  f.GravaLink(kPis, "ANA PAULA", Base());
  ASSERT_TRUE(f.AbreVinculo(kPis));
  f.Digita("deNacionalidade", QStringLiteral("10"));
  QTest::mouseClick(f.grupo("dgDeficiencia")->BotaoDe("1"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(f.Foco(), "deDeficiente");
  EXPECT_FALSE(f.controle("deDeficiente")->isReadOnly());
  f.Digita("deDeficiente", QStringLiteral("2"));

  f.Digita("deNacionalidade", QStringLiteral("10"));
  QTest::mouseClick(f.grupo("dgDeficiencia")->BotaoDe("2"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(f.Foco(), "cbSexo");
  EXPECT_TRUE(f.controle("deDeficiente")->isReadOnly());
  f.janela->Ok();
  EXPECT_TRUE(f.mensagens.numeros.empty());
  const Campos v = f.Linha(kPis);
  EXPECT_EQ(v.at("InDeficienteFisico"), "2");
  EXPECT_EQ(v.at("CoDeficienteFisico"), "0");
}

} // namespace

namespace {

// No union tax and no union, for a bond that owes it: pointed out on
// leaving the value, which keeps its text; a bond exempt from it is told
// nothing.
TEST(ContribuicaoSindical, NotPaidIsANoticeOnLeaving) {
  for (const char* vinculo : {"10", "30"}) {
    FormularioEmpreg f;
    f.GravaLink(kPis, "ANA PAULA", Com(Base(), {{"CoVinculo", vinculo}}));
    ASSERT_TRUE(f.AbreVinculo(kPis));
    f.Digita("deValorSindical", QString());
    f.Sai("deCNPJSindical");
    EXPECT_EQ(f.mensagens.numeros, std::string(vinculo) == "10" ? std::vector<std::string>{"3687"}
                                                                 : std::vector<std::string>{})
        << vinculo;
    EXPECT_EQ(NomeFoco(f), "dbrSindicalizado[1]") << vinculo;
    EXPECT_EQ(f.Texto("deValorSindical"), "0,00");
    EXPECT_TRUE(f.janela->PermiteMudarPagina());
  }
}

} // namespace
