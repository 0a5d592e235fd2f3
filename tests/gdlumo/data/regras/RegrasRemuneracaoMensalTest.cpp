// Monthly remuneration and hours rules: the minimum wage of January and of
// the other months and its ceiling, months outside the link's period, values
// that look mistyped, the apprentice's months, the months around the first
// absence, and hours against values and period.
#include "gdlumo/data/regras/RegrasRemuneracaoMensal.h"
#include "RegrasTeste.h"

using namespace gdlumo;

namespace {

// Checks the monthly rules for pay and hours of an employment link, mostly with rows just below
// and just above a limit. Values are digit strings in cents, and the limits follow the minimum
// wage of the month, 41500 in January 2009 and 46500 afterwards. Single-month rules are driven by
// tables whose loops wrap each column in its campo type. The rule over a whole link instead gets a
// RemuneracaoInformada built by lambdas and then altered field by field, so the order of
// statements matters in that test.
class RegrasRemuneracaoMensal : public gdlumo_test::RegrasTeste {};

TEST_F(RegrasRemuneracaoMensal, ValueAgainstMinimumWageAndCeiling) {
  // The floor applies to salary type 1 and the ceiling is 150 times the wage: 150 x 46500 =
  // 6975000, and 150 x 41500 = 6225000 in January. The ceiling itself is already refused, while
  // the floor itself passes. The dismissal month escapes both limits, but the admission month
  // escapes only the floor. A zero value passes, whereas an empty one gives 0315.
  const struct {
    std::string valor, mes, tipo, vinculo, natureza, desligamento, admissao;
    const char* esperado;
  } casos[] = {
      {"000046499", "02", "1", "10", "2062", "", "01012005", "0312"},
      {"000046500", "02", "1", "10", "2062", "", "01012005", "0000"},
      {"000046499", "02", "1", "10", "1040", "", "01012005", "0000"},      // exempt legal nature
      {"000046499", "05", "1", "10", "2062", "1505", "01012005", "0000"},  // the dismissal month is not full
      {"000046499", "04", "1", "10", "2062", "1505", "01012005", "0312"},
      {"000041499", "01", "1", "10", "2062", "", "01012005", "0312"},      // January: 41500
      {"000041500", "01", "1", "10", "2062", "", "01012005", "0000"},
      {"006974999", "02", "1", "10", "2062", "", "01012005", "0000"},
      {"006975000", "02", "1", "10", "2062", "", "01012005", "0313"},      // 150 minimum wages
      {"006225000", "01", "1", "10", "2062", "", "01012005", "0313"},
      {"006975000", "05", "1", "10", "2062", "1505", "01012005", "0000"},
      {"006975000", "02", "2", "10", "2062", "", "01012005", "0313"},      // another salary type: ceiling only
      {"000000100", "02", "2", "10", "2062", "", "01012005", "0000"},
      {"000000100", "03", "1", "10", "2062", "", "15032009", "0000"},      // the admission month
      {"006975000", "03", "1", "10", "2062", "", "15032009", "0313"},
      {"000000100", "04", "1", "10", "2062", "", "15032009", "0312"},
      {"000000100", "02", "1", "30", "2062", "", "01012005", "0000"},      // exempt bond
      {"000000100", "02", "1", "3A", "2062", "", "01012005", "0000"},
      {"000000000", "02", "1", "10", "2062", "", "01012005", "0000"},
      {"", "02", "1", "10", "2062", "", "01012005", "0315"},
      {"46500", "02", "1", "10", "2062", "", "01012005", "0040"},
      {"0000465000", "02", "1", "10", "2062", "", "01012005", "X"},
  };
  // The year is fixed at 2009, which makes 15032009 an admission within the year and 01012005 one
  // long before it.
  for (const auto& c : casos)
    CONFERE(ValidaRemuneracaoMensal(campo::ValorCentavos{c.valor}, campo::Mes{c.mes}, campo::TipoSalario{c.tipo},
                                    campo::Vinculo{c.vinculo}, campo::NaturezaJuridica{c.natureza},
                                    campo::DataDesligamento{c.desligamento}, campo::DataAdmissao{c.admissao},
                                    campo::Ano{"2009"}),
            c.esperado,
            c.valor << ' ' << c.mes << ' ' << c.tipo << ' ' << c.vinculo << ' ' << c.natureza << " \""
                    << c.desligamento << "\" " << c.admissao);
}

TEST_F(RegrasRemuneracaoMensal, MonthsOutsideTheLink) {
  // The dismissal date is day and month, so "1507" ends the link in July: month 8 is refused and
  // month 7 still counts. A date that is empty, zero, too short or not numeric sets no limit.
  const struct {
    std::string mes, desligamento;
    const char* esperado;
  } apos[] = {{"8", "1507", "0311"}, {"7", "1507", "0000"}, {"12", "3112", "0000"}, {"2", "3101", "0311"},
              {"8", "0000", "0000"}, {"8", "", "0000"},     {"8", "157", "0000"},   {"8", "15A7", "0000"}};
  for (const auto& c : apos)
    CONFERE(ValidaRemuneracaoAposDesligamento(campo::Mes{c.mes}, campo::DataDesligamento{c.desligamento}), c.esperado,
            c.mes << " \"" << c.desligamento << '"');

  // Only an admission in the given year restricts the months, which is why 15032008 lets February
  // 2009 pass. Month 0, a seven-character date and an empty year leave nothing to compare and also
  // pass.
  const struct {
    std::string mes, admissao, ano;
    const char* esperado;
  } antes[] = {{"2", "15032009", "2009", "0310"}, {"3", "15032009", "2009", "0000"}, {"2", "15032008", "2009", "0000"},
               {"1", "01122009", "2009", "0310"}, {"0", "15032009", "2009", "0000"}, {"2", "1503209", "2009", "0000"},
               {"2", "15032009", "", "0000"}};
  for (const auto& c : antes)
    CONFERE(ValidaRemuneracaoAntesAdmissao(campo::Mes{c.mes}, campo::DataAdmissao{c.admissao}, campo::Ano{c.ano}),
            c.esperado, c.mes << ' ' << c.admissao << ' ' << c.ano);
}

TEST_F(RegrasRemuneracaoMensal, ValuesThatLookMistyped) {
  // The match must be exact: 500000 is ten times 50000 and is refused, 500001 is not. January is
  // exempt even with the same figures. Zero on either side passes, so 0 = 10 x 0 raises nothing.
  const struct {
    std::string valor, mes, referencia;
    const char* esperado;
  } dez[] = {
      {"000500000", "2", "000050000", "0314"}, {"000500000", "1", "000050000", "0000"},
      {"000500001", "2", "000050000", "0000"}, {"000000000", "2", "000000000", "0000"},
      {"000500000", "2", "000000000", "0000"}, {"000500000", "2", "00005000A", "0000"},
      {"000500000", "12", " 000050000", "0000"},  // the reference is read as given
  };
  for (const auto& c : dez)
    CONFERE(ValidaRemuneracaoDezVezes(campo::ValorCentavos{c.valor}, campo::Mes{c.mes},
                                      campo::ValorReferencia{c.referencia}),
            c.esperado, c.valor << ' ' << c.mes << " \"" << c.referencia << '"');

  // The limit is a multiple of the month's minimum wage chosen by the instruction code: ten wages
  // for 01 and 07 (465000, or 415000 in January) and twenty for 08 (930000). Exactly the limit
  // passes and one cent more gives 3768. Code 12 passes above twenty wages, as do legal natures
  // 1031, 2011 and 0000, while 5037 is held to the limit.
  const struct {
    std::string valor, instrucao, natureza, mes;
    const char* esperado;
  } instrucao[] = {
      {"000465001", "07", "2062", "02", "3768"}, {"000465000", "07", "2062", "02", "0000"},
      {"000415001", "01", "2062", "01", "3768"}, {"000930001", "08", "2062", "02", "3768"},
      {"000930000", "11", "2062", "02", "0000"}, {"000930001", "12", "2062", "02", "0000"},
      {"000930001", "08", "1031", "02", "0000"}, {"000930001", "08", "2011", "02", "0000"},
      {"000930001", "08", "5037", "02", "3768"}, {"000000000", "08", "2062", "02", "0000"},
      {"000930001", "08", "0000", "02", "0000"}, {"00093000A", "08", "2062", "02", "0000"},
  };
  for (const auto& c : instrucao)
    CONFERE(ValidaRemuneracaoInstrucao(campo::ValorCentavos{c.valor}, campo::Instrucao{c.instrucao},
                                       campo::NaturezaJuridica{c.natureza}, campo::Mes{c.mes}),
            c.esperado, c.valor << ' ' << c.instrucao << ' ' << c.natureza << ' ' << c.mes);
}

TEST_F(RegrasRemuneracaoMensal, ApprenticeMonths) {
  // Bond 55 is allowed from the month of the 14th birthday through the month of the 24th, both
  // included, and the day plays no part. A birth in June 1995 opens June 2009, and one in June
  // 1985 closes after June 2009. An empty or "0" disability keeps these bounds; a lone space lifts
  // them because it is not trimmed. A missing or zero birth date passes.
  const struct {
    std::string mes, vinculo, nascimento, deficiencia;
    const char* esperado;
  } casos[] = {
      {"07", "55", "15061985", "", "3503"},   // turned 24 in June
      {"06", "55", "15061985", "", "0000"},
      {"05", "55", "15061995", "0", "3503"},  // turns 14 in June
      {"06", "55", "15061995", "0", "0000"},
      {"07", "55", "15061985", "1", "0000"},  // with a disability
      {"07", "55", "15061985", " ", "0000"},  // read as given
      {"07", "10", "15061985", "", "0000"},
      {"07", "55", "15061986", "", "0000"},
      {"07", "55", "00000000", "", "0000"},
      {"07", "55", "", "", "0000"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaRemuneracaoAprendiz(campo::Mes{c.mes}, campo::Vinculo{c.vinculo},
                                      campo::DataNascimento{c.nascimento}, campo::TipoDeficiencia{c.deficiencia},
                                      campo::Ano{"2009"}),
            c.esperado, c.mes << ' ' << c.vinculo << ' ' << c.nascimento << " \"" << c.deficiencia << '"');
}

TEST_F(RegrasRemuneracaoMensal, UnderSeventyPercentOfTheContractualSalary) {
  const DatasAfastamentos nenhum{};
  // Day and month of the first absence, 10 March to 20 May; the remaining dates stay empty.
  const DatasAfastamentos marcoAMaio{"1003", "2005", "", "", "", ""};
  // With a contractual salary of 100000 the threshold is 70000, so 69999 gives 3728. Only the
  // months in which an absence starts or ends are excused, and April, wholly inside it, is not.
  // The rows point at the two locals above, which must outlive the table.
  const struct {
    std::string valor, mes, tipo, vinculo, desligamento;
    const DatasAfastamentos* afastamentos;
    const char* esperado;
  } casos[] = {
      {"000069999", "02", "1", "10", "", &nenhum, "3728"},
      {"000070000", "02", "1", "10", "", &nenhum, "0000"},
      {"000069999", "03", "1", "10", "", &marcoAMaio, "0000"},  // the month an absence starts
      {"000069999", "05", "1", "10", "", &marcoAMaio, "0000"},  // the month it ends
      {"000069999", "04", "1", "10", "", &marcoAMaio, "3728"},
      {"000069999", "06", "1", "10", "1507", &nenhum, "3728"},  // before the dismissal month
      {"000069999", "07", "1", "10", "1507", &nenhum, "0000"},
      {"000069999", "02", "2", "10", "", &nenhum, "0000"},
      {"000069999", "02", "1", "35", "", &nenhum, "0000"},
      {"000000000", "02", "1", "10", "", &nenhum, "0000"},
      {"00006999A", "02", "1", "10", "", &nenhum, "0000"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaRemuneracaoMinimaContratual(campo::ValorCentavos{c.valor}, campo::Mes{c.mes},
                                              campo::TipoSalario{c.tipo}, campo::SalarioContratual{"000100000"},
                                              *c.afastamentos, campo::Vinculo{c.vinculo},
                                              campo::DataDesligamento{c.desligamento},
                                              campo::DataAdmissao{"01012005"}),
            c.esperado, c.valor << ' ' << c.mes << ' ' << c.tipo << ' ' << c.vinculo << " \"" << c.desligamento << '"');
}

TEST_F(RegrasRemuneracaoMensal, ALinkShowsRemuneration) {
  // Builds a link admitted years earlier with nothing but its total set, so each excuse below is
  // the only thing that can change the answer.
  auto link = [](long long total) {
    RemuneracaoInformada r;
    r.admissao = "01012005";
    r.total = total;
    return r;
  };
  CONFERE(ValidaRemuneracaoInformada(link(0)), "1674", "nothing paid");
  CONFERE(ValidaRemuneracaoInformada(link(100)), "0000", "paid");

  // Nothing paid, and an excuse.
  auto semValor = [&](auto excusa) {
    // Each call starts from a fresh link with no pay, and the excuse edits it by reference, so no
    // excuse carries over into the next case.
    auto r = link(0);
    excusa(r);
    return ValidaRemuneracaoInformada(r);
  };
  CONFERE(semValor([](auto& r) { r.fimPrimeiroAfastamento = r.desligamento = "1005"; }), "0000",
          "dismissed at the absence's end");
  CONFERE(semValor([](auto& r) {
            r.inicioPrimeiroAfastamento = "0101";
            r.fimPrimeiroAfastamento = "3112";
          }),
          "0000", "absent all year");
  // The absence starts on the admission day, 15 March, and so covers all of the link that falls in
  // the year, although not the whole year.
  CONFERE(semValor([](auto& r) {
            r.admissao = "15032009";
            r.inicioPrimeiroAfastamento = "1503";
            r.fimPrimeiroAfastamento = "3112";
          }),
          "0000", "absent from the admission in B to the year's end");
  CONFERE(semValor([](auto& r) { r.causaDesligamento = "72"; }), "0000", "cause 72");
  CONFERE(semValor([](auto& r) { r.desligamento = "2001"; }), "0000", "dismissed in January");
  CONFERE(semValor([](auto& r) { r.diasAfastamento = "365"; }), "0000", "365 days of absence");

  // Causes that do not excuse: a neighbour of the accepted 72, and one that is not a number.
  const struct {
    const char* motivo;
    const char* causa;
  } semExcusa[] = {{"cause 71", "71"}, {"cause not digits", "7A"}};
  for (const auto& e : semExcusa) {
    auto r = link(0);
    r.causaDesligamento = e.causa;
    CONFERE(ValidaRemuneracaoInformada(r), "1674", e.motivo);
  }

  // Not admitted in B, dismissed in May, first absence 0503 to 1005: January
  // and February are scanned.
  auto maio = [](long long janeiro, long long fevereiro) {
    RemuneracaoInformada r;
    r.inicioPrimeiroAfastamento = "0503";
    r.fimPrimeiroAfastamento = "1005";
    r.desligamento = "1005";
    r.admissao = "01012005";
    // Index 0 is January. The December value keeps the total above zero, so the answer must come
    // from the months before the absence and not from the total.
    r.valores = {janeiro, fevereiro, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99999};
    r.total = janeiro + fevereiro + 99999;
    return r;
  };
  CONFERE(ValidaRemuneracaoInformada(maio(100, 0)), "0000", "January paid");
  CONFERE(ValidaRemuneracaoInformada(maio(0, 100)), "0000", "February paid");
  CONFERE(ValidaRemuneracaoInformada(maio(0, 0)), "1674", "January and February without value");
  // The months are scanned only when the dismissal falls in the month the absence ends. Moving it
  // from May to June turns 1674 into 0000 with the same values.
  auto outroMes = maio(0, 0);
  outroMes.desligamento = "1006";
  CONFERE(ValidaRemuneracaoInformada(outroMes), "0000", "dismissed in another month than the absence ends");

  // Admitted in B in February, absence from April: February and March are scanned.
  auto admitido = maio(0, 0);
  // The scan now starts at the admission month and stops before the absence: February and March,
  // indexes 1 and 2. The same object is altered step by step from here on, so each check depends
  // on the changes before it.
  admitido.admissao = "01022009";
  admitido.inicioPrimeiroAfastamento = "0104";
  CONFERE(ValidaRemuneracaoInformada(admitido), "1674", "admitted in February, nothing before April");
  admitido.valores[2] = 5;
  CONFERE(ValidaRemuneracaoInformada(admitido), "0000", "March paid");
  admitido.admissao = "01052009";
  // March goes back to zero, or its value alone would explain the pass; here it is the empty range
  // from May to April that does.
  admitido.valores[2] = 0;
  CONFERE(ValidaRemuneracaoInformada(admitido), "0000", "admitted after the absence starts: no scan");
}

TEST_F(RegrasRemuneracaoMensal, Hours) {
  // One rule asks only for a number and the other only for at most 100 hours. 101 therefore passes
  // the first, and text that is not a number passes the second, so neither can replace the other.
  const struct {
    std::string horas;
    const char *trabalhadas, *limite;
  } horas[] = {{"100", "0000", "0000"}, {"101", "0000", "3698"}, {" 12 ", "0000", "0000"}, {"", "0030", "0000"},
               {"1A", "0030", "0000"}};
  for (const auto& c : horas) {
    CONFERE(ValidaHorasTrabalhadas(c.horas), c.trabalhadas, '"' << c.horas << '"');
    CONFERE(ValidaLimiteHorasTrabalhadas(c.horas), c.limite, '"' << c.horas << '"');
  }

  // Hours without pay are refused only when both fields hold a number: an empty value is not taken
  // as zero.
  const struct {
    std::string horas, valor;
    const char* esperado;
  } semValor[] = {{"010", "000000000", "3677"}, {"000", "000000000", "0000"}, {"010", "000000100", "0000"},
                  {"", "000000000", "0000"},    {"010", "", "0000"}};
  for (const auto& c : semValor)
    CONFERE(ValidaHorasSemRemuneracao(campo::HorasMes{c.horas}, campo::ValorCentavos{c.valor}), c.esperado,
            '"' << c.horas << "\" \"" << c.valor << '"');

  // Hours or pay after the dismissal month give 3710, before the admission month 3711, and hours
  // without pay inside the link 3677; a month with neither raises nothing. A dismissal month of 0
  // means no dismissal. An empty closing year acts like 2009, so an admission in 032009 bars
  // February, while closing year 2010 puts that admission in an earlier year and lifts the bar.
  // The designated initializers must keep the order in which the struct declares its fields.
  const struct {
    HorasMesVinculo m;
    const char* esperado;
  } vinculo[] = {
      {{.valor = 100, .horas = 10, .mes = 8, .anoEncerramento = "", .admissaoMesAno = "012005", .mesDesligamento = 7},
       "3710"},
      {{.valor = 100, .horas = 10, .mes = 7, .anoEncerramento = "", .admissaoMesAno = "012005", .mesDesligamento = 7},
       "0000"},
      {{.valor = 0, .horas = 0, .mes = 8, .anoEncerramento = "", .admissaoMesAno = "012005", .mesDesligamento = 7},
       "0000"},
      {{.valor = 0, .horas = 10, .mes = 8, .anoEncerramento = "", .admissaoMesAno = "012005", .mesDesligamento = 0},
       "3677"},
      {{.valor = 100, .horas = 10, .mes = 2, .anoEncerramento = "", .admissaoMesAno = "032009", .mesDesligamento = 0},
       "3711"},
      {{.valor = 100, .horas = 10, .mes = 2, .anoEncerramento = "2009", .admissaoMesAno = "032009",
        .mesDesligamento = 0},
       "3711"},
      {{.valor = 100, .horas = 10, .mes = 2, .anoEncerramento = "2010", .admissaoMesAno = "032009",
        .mesDesligamento = 0},
       "0000"},
      {{.valor = 0, .horas = 10, .mes = 3, .anoEncerramento = "0000", .admissaoMesAno = "032009",
        .mesDesligamento = 0},
       "3677"},
      {{.valor = 100, .horas = 10, .mes = 3, .anoEncerramento = "", .admissaoMesAno = "032009", .mesDesligamento = 0},
       "0000"},
  };
  for (const auto& c : vinculo)
    CONFERE(ValidaHorasMesVinculo(c.m), c.esperado,
            "month " << c.m.mes << " hours " << c.m.horas << " value " << c.m.valor << " admitted "
                     << c.m.admissaoMesAno << " dismissed " << c.m.mesDesligamento);
}

} // namespace
