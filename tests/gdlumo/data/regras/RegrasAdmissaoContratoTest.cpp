// Admission and contract rules: admission against year, closing and arrival,
// exact ages at admission and calendar ages of minors and apprentices (29
// February births included), bonds against PIS, inscription, activity and
// legal nature, occupation and schooling, weekly hours and salary.
#include "gdlumo/data/regras/RegrasAdmissaoContrato.h"
#include "RegrasTeste.h"

using namespace gdlumo;

namespace {

// Tables of text inputs and expected answer codes check the admission and contract rules, first
// for single fields and then for pairs or groups of fields. "0000" means accepted, and many rows
// sit on either side of a limit so that a shift by one day, year or cent fails. The rules for
// several fields mostly let an empty or malformed field through, since the field's own rule
// answers it. The cases share the code tables, including one occupation row added before the first
// case runs and read by the schooling case.
class RegrasAdmissaoContrato : public gdlumo_test::RegrasTeste {
protected:
  // An occupation that only illiterates may not hold (InCriticaAna alone);
  // the shipped list marks its occupations with both tests.
  static void SetUpTestSuite() {
    // This static function hides the base one, so the base set-up runs only because it is called
    // here, and it has to come before the table is used.
    RegrasTeste::SetUpTestSuite();
    auto& cbo = dm().taCBO;
    cbo.insert();
    cbo.setValue("CoCbo", "999001");
    cbo.setValue("NoCbo", "OCUPACAO DE TESTE");
    cbo.fieldByName("InCriticaAna").setAsBoolean(true);
    cbo.fieldByName("InCriticaCbo").setAsBoolean(false);
    cbo.post();
  }
};

struct Caso1 {
  std::string valor;
  const char* esperado;
};

TEST_F(RegrasAdmissaoContrato, AdmissionDateAndType) {
  // The earliest accepted date is 01011911. 31042009 has the right width but is no calendar day,
  // so it gives 0390, and an all-zero date counts as not given. The last row has ten characters
  // with its blanks and still passes, so blanks are dropped before the width is judged.
  const Caso1 data[] = {{"", "0392"},         {"00000000", "0392"}, {"31121910", "0390"}, {"01011911", "0000"},
                        {"31042009", "0390"}, {"0101200", "0040"},  {"010120090", "X"},   {" 15032009 ", "0000"}};
  for (const auto& c : data) CONFERE(ValidaDataAdmissao(c.valor), c.esperado, '"' << c.valor << '"');

  const Caso1 tipo[] = {{"", "0221"}, {"0", "0221"}, {"1", "0000"}, {"9", "0000"}, {"12", "X"}, {"A", "0040"}};
  for (const auto& c : tipo) CONFERE(ValidaTipoAdmissao(c.valor), c.esperado, '"' << c.valor << '"');
}

TEST_F(RegrasAdmissaoContrato, AdmissionAgainstYearClosingAndArrival) {
  // Only an admission after the base year is refused, so its last day, 31122009, still passes for
  // 2009. A year of 0 or a date with a letter leaves nothing to compare and passes.
  const struct {
    std::string admissao, ano;
    const char* esperado;
  } ano[] = {{"01012010", "2009", "0391"}, {"31122009", "2009", "0000"}, {"", "2009", "0000"},
             {"01012010", "0", "0000"},    {"0101201A", "2009", "0000"}};
  for (const auto& c : ano)
    CONFERE(ValidaAdmissaoAnoBase(campo::DataAdmissao{c.admissao}, campo::Ano{c.ano}), c.esperado,
            c.admissao << ' ' << c.ano);

  // Dates must be compared by year, month and day, not as the text stands: 01012010 sorts before
  // 31122009 as text, yet it is the later day and the row is accepted. Closing on the admission
  // day is accepted too.
  const struct {
    std::string encerramento, admissao;
    const char* esperado;
  } encerramento[] = {
      {"14032009", "15032009", "0394"}, {"15032009", "15032009", "0000"}, {"01012010", "31122009", "0000"},
      {"31122008", "01012009", "0394"}, {"", "15032009", "0000"},         {"00000000", "15032009", "0000"},
      {"14032009", "1503209", "0000"},
  };
  for (const auto& c : encerramento)
    CONFERE(ValidaAdmissaoEncerramento(campo::DataEncerramento{c.encerramento}, campo::DataAdmissao{c.admissao}),
            c.esperado, c.encerramento << ' ' << c.admissao);

  // Only years are compared, so an admission on 01012005 passes with arrival in 2005. The same
  // early admission that gives 0194 for nationality 20 passes for 10 and for an empty nationality.
  const struct {
    std::string chegada, admissao, nacionalidade;
    const char* esperado;
  } chegada[] = {
      {"2005", "01012004", "20", "0194"}, {"2005", "01012005", "20", "0000"}, {"2005", "01012004", "10", "0000"},
      {"0000", "01012004", "20", "0000"}, {"2005", "0101200", "20", "0000"},  {"205", "01012004", "20", "0000"},
      {"2005", "01012004", "", "0000"},
  };
  for (const auto& c : chegada)
    CONFERE(ValidaAdmissaoChegada(campo::AnoChegada{c.chegada}, campo::DataAdmissao{c.admissao},
                                  campo::Nacionalidade{c.nacionalidade}),
            c.esperado, c.chegada << ' ' << c.admissao << ' ' << c.nacionalidade);
}

TEST_F(RegrasAdmissaoContrato, ExactAgeAtAdmission) {
  // There are two limits. For a birth on 15031990, admission up to 14032000 gives 0173, from
  // 15032000 to 14032004 it gives 0171, and from 15032004 it passes.
  const struct {
    std::string nascimento, admissao;
    const char* esperado;
  } casos[] = {
      {"15031990", "14032004", "0171"},  // the day before the 14th birthday
      {"15031990", "15032004", "0000"},  // the birthday
      {"15031990", "16032004", "0000"},
      {"15031990", "14032001", "0171"},  // 11 by years
      {"15031990", "15032000", "0171"},  // the 10th birthday
      {"15031990", "14032000", "0173"},  // the day before it
      {"15031990", "15031999", "0173"},
      {"15031990", "01012005", "0000"},  // 15 by years
      {"29021996", "28022010", "0171"},  // born 29 February: 14 only from 1 March
      {"29021996", "01032010", "0000"},
      {"", "15032004", "0000"},
      {"00000000", "15032004", "0000"},
      {"15031990", "1503200", "0000"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaIdadeAdmissao(campo::DataNascimento{c.nascimento}, campo::DataAdmissao{c.admissao}), c.esperado,
            c.nascimento << ' ' << c.admissao);
}

TEST_F(RegrasAdmissaoContrato, MinorsAndCourtPermits) {
  for (const char* alvara : {"1", "2"}) CONFERE(ValidaIndicadorAlvara(alvara), "0000", alvara);
  for (const char* alvara : {"", "3"}) CONFERE(ValidaIndicadorAlvara(alvara), "0001", '"' << alvara << '"');

  // Two ages are at work: the exact one at admission and the base year, 2009 here, minus the birth
  // year. Births in 1994 and 1992 are both admitted at 14 with permit 2 and bond 10, but 2009 -
  // 1994 = 15 gives 3133 while 2009 - 1992 = 17 passes. A 29 February birth turns 14 on 28
  // February here, a day earlier than in ExactAgeAtAdmission, so the two age calculations cannot
  // be merged.
  const struct {
    std::string alvara, nascimento, vinculo, admissao;
    const char* esperado;
  } casos[] = {
      // Admitted at 14 (B minus the birth year 15).
      {"1", "15031994", "55", "20032008", "3531"},
      {"2", "15031994", "10", "20032008", "3133"},
      {"2", "15031994", "55", "20032008", "0000"},
      {"1", "15031994", "10", "20032008", "0000"},
      // Admitted at 13 (B minus the birth year 14).
      {"2", "15031995", "55", "20032008", "3133"},
      {"1", "15031995", "55", "20032008", "3531"},
      {"1", "15031995", "10", "20032008", "0000"},
      // Born 29 February 1996: 14 from 28 February 2010.
      {"2", "29021996", "55", "27022010", "3133"},
      {"2", "29021996", "55", "28022010", "0000"},
      // Admitted at 14, but B minus the birth year 17.
      {"2", "15031992", "10", "20032006", "0000"},
      // Admitted at 16 or more.
      {"1", "15031990", "10", "20032008", "3531"},
      {"2", "15031990", "10", "20032008", "0000"},
      {"1", "15031994", "55", "15032010", "0000"},  // B minus the birth year below 16
      {"1", "00000000", "55", "20032008", "0000"},
      {"1", "15031994", "55", "2003208", "0000"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaMenorAprendizAlvara(campo::IndicadorAlvara{c.alvara}, campo::DataNascimento{c.nascimento},
                                      campo::Vinculo{c.vinculo}, campo::DataAdmissao{c.admissao}),
            c.esperado, c.alvara << ' ' << c.nascimento << ' ' << c.vinculo << ' ' << c.admissao);
}

TEST_F(RegrasAdmissaoContrato, ApprenticeAges) {
  // The year difference is judged as well as the exact age: a birth in 1984 admitted on 01022008
  // is only 23 that day, but 2009 - 1984 = 25 gives 3502. Births in 1995 and 1985 give 14 and 24,
  // which pass that test, so the day of admission decides those rows.
  const struct {
    std::string vinculo, nascimento, admissao, deficiencia;
    const char* esperado;
  } casos[] = {
      {"55", "15031984", "01022008", "2", "3502"},  // 25 in the base year
      {"55", "15031996", "01022009", "2", "3502"},  // 13 in the base year
      {"55", "15031984", "01022008", "1", "0000"},  // with a disability
      {"55", "15031984", "01022008", "", "3502"},
      {"55", "15031984", "01022008", " 2", "0000"},  // the indicator is read as given
      {"10", "15031984", "01022008", "2", "0000"},
      {"55", "15031990", "01022005", "2", "0000"},  // admitted before the base year
      {"55", "15031995", "14032009", "2", "3502"},  // the day before the 14th birthday
      {"55", "15031995", "15032009", "2", "0000"},
      {"55", "15031985", "15032009", "2", "0000"},  // the 24th birthday
      {"55", "15031985", "16032009", "2", "3502"},  // the day after it
      {"55", "00000000", "28022009", "2", "0000"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaIdadeAprendiz(campo::Vinculo{c.vinculo}, campo::DataNascimento{c.nascimento},
                                campo::DataAdmissao{c.admissao}, campo::IndicadorDeficiencia{c.deficiencia}),
            c.esperado, c.vinculo << ' ' << c.nascimento << ' ' << c.admissao << " \"" << c.deficiencia << '"');
}

TEST_F(RegrasAdmissaoContrato, Bonds) {
  // 00 counts as not given, like an empty bond. 11 has the right width and digits but is not an
  // accepted code, hence 0270 instead of 0040.
  const Caso1 vinculo[] = {{"", "0273"}, {"00", "0273"}, {"1", "0040"}, {"100", "X"}, {"10", "0000"}, {"11", "0270"}};
  for (const auto& c : vinculo) CONFERE(ValidaVinculo(c.valor), c.esperado, '"' << c.valor << '"');

  // The bond decides whether the other field is acceptable: PIS 10912345678 is refused with bond
  // 10 and accepted with 35, and inscription type 1 is refused with 15 and accepted with 55.
  const struct {
    std::string vinculo, outro;
    const char *pis, *inscricao;  // outro as the PIS, then as the inscription type
  } casos[] = {
      {"10", "10912345678", "0272", "0000"}, {"35", "10912345678", "0000", "0000"},
      {"80", "26812345678", "0000", "0000"}, {"10", "11912345678", "0272", "0000"},
      {"10", "12012345672", "0000", "0000"}, {"10", "16712345678", "0272", "0000"},
      {"", "10912345678", "0000", "0000"},   {"10", "", "0000", "0000"},
      {"15", "1", "0000", "0271"},           {"10", "3", "0000", "0271"},
      {"55", "1", "0000", "0000"},           {"55", "3", "0000", "0000"},
      {"97", "1", "0000", "0000"},           {"25", "3", "0000", "0000"},
      {"00", "1", "0000", "0000"},           {"15", "0", "0000", "0000"},
      {"15", "4", "0000", "0000"},
  };
  for (const auto& c : casos) {
    CONFERE(ValidaVinculoPis(campo::Vinculo{c.vinculo}, campo::Pis{c.outro}), c.pis, c.vinculo << ' ' << c.outro);
    // Eleven-digit values are PIS numbers only, so the inscription column of those rows is never
    // read.
    if (c.outro.size() <= 1)
      CONFERE(ValidaVinculoInscricao(campo::Vinculo{c.vinculo}, campo::TipoInscricao{c.outro}), c.inscricao,
              c.vinculo << " tipo " << c.outro);
  }

  // A refusal needs both sides: bond 10 fails with activity 8411600 and nature 1031, but passes
  // with 4711302 and 2062, and bond 30 passes with the first pair. The activity and the nature are
  // judged by separate calls with separate codes.
  const struct {
    std::string vinculo, cnae, natureza;
    const char *porCnae, *porNatureza;
  } publicos[] = {
      {"10", "8411600", "1031", "3507", "3519"}, {"30", "8411600", "1031", "0000", "0000"},
      {"97", "8423000", "1015", "0000", "0000"}, {"10", "4711302", "2062", "0000", "0000"},
      {"35", "8411600", "1104", "0000", "0000"},
  };
  for (const auto& c : publicos) {
    CONFERE(ValidaVinculoCnae(campo::Vinculo{c.vinculo}, campo::Cnae{c.cnae}), c.porCnae, c.vinculo << ' ' << c.cnae);
    CONFERE(ValidaVinculoNatureza(campo::Vinculo{c.vinculo}, campo::NaturezaJuridica{c.natureza}), c.porNatureza,
            c.vinculo << ' ' << c.natureza);
  }
}

TEST_F(RegrasAdmissaoContrato, OccupationAndSchooling) {
  // Unlike the other fields, a code that is too long gives 0030, the same as one that is too
  // short. 41101A has the right width but a letter, giving 0040, and 411011 is well formed but not
  // accepted, giving 0260.
  const Caso1 cbo[] = {{"111105", "3645"}, {"111255", "3645"}, {"514210", "3747"}, {"842305", "3747"},
                       {"", "0261"},       {"41101", "0030"},  {"4110100", "0030"}, {"41101A", "0040"},
                       {"000000", "0261"}, {"411010", "0000"}, {"411011", "0260"},
                       // A baker and a cashier of the whole list; a family is no occupation.
                       {"848305", "0000"}, {"421125", "0000"}, {"8483", "0030"}};
  for (const auto& c : cbo) CONFERE(ValidaCbo(c.valor), c.esperado, '"' << c.valor << '"');
  // The withdrawn occupations have no row and are answered all the same.
  for (const char* c : {"514210", "514220", "516135", "991405", "991410", "991415", "223615", "223620", "842305"})
    CONFERE(ValidaCbo(c), "3747", c);

  // For 252210 the limit lies between schooling 08 and 09; for 999001, the row added in
  // SetUpTestSuite, only 01 is refused. Occupations 411011 and 000000 pass because ValidaCbo
  // already answers them.
  const struct {
    std::string instrucao, cbo;
    const char* esperado;
  } casos[] = {
      {"08", "252210", "3501"}, {"09", "252210", "0000"}, {"11", "252210", "0000"}, {"01", "252210", "3501"},
      {"01", "999001", "3635"}, {"02", "999001", "0000"}, {"01", "411010", "0000"}, {"01", "411011", "0000"},
      {"", "252210", "0000"},   {"08", "000000", "0000"}, {"0A", "252210", "0000"},
      // Of the whole list: the baker and the cashier take any schooling; a
      // physician needs a degree; a teacher may not be illiterate.
      {"01", "848305", "0000"}, {"01", "421125", "0000"}, {"08", "225125", "3501"}, {"09", "225125", "0000"},
      {"01", "231340", "3635"}, {"02", "231340", "0000"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaCboInstrucao(campo::Instrucao{c.instrucao}, campo::Cbo{c.cbo}), c.esperado,
            c.instrucao << ' ' << c.cbo);
}

TEST_F(RegrasAdmissaoContrato, WeeklyHoursAndSalary) {
  // Width is judged before range: 044 would be within the limit of 44 as a number but is still
  // answered as too long.
  const Caso1 horas[] = {{"", "0251"}, {"00", "0251"}, {"44", "0000"}, {"45", "0250"}, {"4", "0040"}, {"044", "X"}};
  for (const auto& c : horas) CONFERE(ValidaHorasSemanais(c.valor), c.esperado, '"' << c.valor << '"');

  const Caso1 tipo[] = {{"", "0241"}, {"0", "0241"}, {"1", "0000"}, {"8", "0240"}, {"11", "X"}};
  for (const auto& c : tipo) CONFERE(ValidaTipoSalario(c.valor), c.esperado, '"' << c.valor << '"');

  // The value must fill nine digits. An empty one gets the format code 0040, with no code of its
  // own as the hours and the salary type have.
  const Caso1 valor[] = {{"000046500", "0000"}, {"46500", "0040"}, {"0000465000", "X"}, {"", "0040"}};
  for (const auto& c : valor) CONFERE(ValidaValorSalario(c.valor), c.esperado, '"' << c.valor << '"');

  // For type 1 the lowest accepted salary is 000046500 and 006975000 is already too high. Type 2
  // takes 000000100, so that floor does not apply to it. Zero has its own answer, 0232, instead of
  // the floor's 0230, and bond 30 may have it.
  const struct {
    std::string salario, tipo, vinculo;
    const char* esperado;
  } contratual[] = {
      {"000046499", "1", "10", "0230"}, {"000046500", "1", "10", "0000"}, {"006974999", "1", "10", "0000"},
      {"006975000", "1", "10", "0231"}, {"000000000", "1", "10", "0232"}, {"000000000", "1", "30", "0000"},
      {"000000100", "2", "10", "0000"}, {"000000000", "2", "10", "0232"}, {"", "1", "10", "0000"},
      {"000046499", "", "10", "0000"},  {"000046499", "1", "00", "0000"}, {"00004649A", "1", "10", "0000"},
  };
  for (const auto& c : contratual)
    CONFERE(ValidaSalarioContratual(campo::ValorCentavos{c.salario}, campo::TipoSalario{c.tipo},
                                    campo::Vinculo{c.vinculo}),
            c.esperado, c.salario << ' ' << c.tipo << ' ' << c.vinculo);

  // A malformed salary is answered here, unlike in ValidaSalarioContratual, where 00004649A
  // passes. A bond that cannot be read, such as 1A, lets a zero salary through.
  const struct {
    std::string vinculo, salario;
    const char* esperado;
  } obrigatorio[] = {
      {"10", "000000000", "0232"}, {"10", "000046500", "0000"}, {"10", "46500", "0040"}, {"10", "0000465000", "X"},
      {"30", "000000000", "0000"}, {"1A", "000000000", "0000"}, {"90", "", "0040"},
  };
  // The leave dates are the same in each row, so only the bond and the salary account for the
  // different answers.
  for (const auto& c : obrigatorio)
    CONFERE(ValidaSalarioObrigatorio(campo::Vinculo{c.vinculo}, campo::ValorCentavos{c.salario},
                                     campo::InicioAfastamento{"0101"}, campo::FimAfastamento{"3112"}),
            c.esperado, c.vinculo << ' ' << c.salario);
}

} // namespace
