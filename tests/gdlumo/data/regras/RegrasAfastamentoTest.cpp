// Absence rules: reasons, dates of the base year (29 February, 31 April),
// reasons against dates and days, the order of the slots, and the first and
// last day of an absence against admission, dismissal and each other.
#include "gdlumo/data/regras/RegrasAfastamento.h"
#include "RegrasTeste.h"

using namespace gdlumo;

namespace {

// The fixture adds nothing to the shared base class; it gives these tests a suite name of their
// own. The tests pair an input with the code the rule must return, and the last argument of
// CONFERE labels the row.
class RegrasAfastamento : public gdlumo_test::RegrasTeste {};

// One value and the code expected for it, for the rules that take a single text.
struct Caso1 {
  std::string valor;
  const char* esperado;
};

TEST_F(RegrasAfastamento, ReasonsAndDates) {
  // Reason 00 passes like a real reason. A value of the right width outside the accepted reasons
  // gives 3629, a short or empty one 0040, and the three characters of "100" give X.
  const Caso1 motivo[] = {{"00", "0000"}, {"10", "0000"}, {"70", "0000"}, {"15", "3629"},
                          {"80", "3629"}, {"", "0040"},   {"1", "0040"},  {"100", "X"}};
  for (const auto& c : motivo) CONFERE(ValidaMotivoAfastamento(c.valor), c.esperado, '"' << c.valor << '"');

  // Dates are day and month in four digits, so the year has to come separately. With 2009, "2902"
  // and "3104" are refused because those days do not exist, while "0000" passes as no date.
  const Caso1 data[] = {{"0000", "0000"}, {"2902", "3630"}, {"3104", "3630"}, {"0101", "0000"},
                        {"3112", "0000"}, {"", "0040"},     {"101", "0040"},  {"01011", "X"}};
  for (const auto& c : data)
    CONFERE(ValidaDataAfastamento(campo::DataAfastamento{c.valor}, campo::Ano{"2009"}), c.esperado,
            '"' << c.valor << '"');
  // The same "2902" that fails above passes here, since 2008 has a 29 February. This proves that
  // the year argument reaches the calendar check.
  CONFERE(ValidaDataAfastamento(campo::DataAfastamento{"2902"}, campo::Ano{"2008"}), "0000", "leap year");

  // Zeros with a real reason give 3638 at the start and 3643 at the end, while a date without a
  // reason gives 3646 at either end. An empty date is not the same as "0000": with reason 00 it
  // gives 3646, and the zeros pass. Reason "1A" counts as no reason.
  const struct {
    std::string data, motivo;
    ExtremoAfastamento extremo;
    const char* esperado;
  } motivoData[] = {
      {"0000", "10", ExtremoAfastamento::Inicio, "3638"}, {"0000", "10", ExtremoAfastamento::Fim, "3643"},
      {"1503", "10", ExtremoAfastamento::Inicio, "0000"}, {"", "10", ExtremoAfastamento::Fim, "0000"},
      {"1503", "00", ExtremoAfastamento::Inicio, "3646"}, {"", "00", ExtremoAfastamento::Fim, "3646"},
      {"0000", "00", ExtremoAfastamento::Inicio, "0000"}, {"1503", "", ExtremoAfastamento::Fim, "3646"},
      {"1503", "1A", ExtremoAfastamento::Fim, "3646"},    {"0000", "", ExtremoAfastamento::Fim, "0000"},
  };
  for (const auto& c : motivoData)
    CONFERE(ValidaDataAfastamentoMotivo(campo::DataAfastamento{c.data}, campo::MotivoAfastamento{c.motivo},
                                        c.extremo),
            c.esperado,
            '"' << c.data << "\" \"" << c.motivo << "\" " << (c.extremo == ExtremoAfastamento::Inicio ? "start" : "end"));
}

TEST_F(RegrasAfastamento, DaysAndOrderOfTheSlots) {
  // The three reasons are judged together: a real one in whichever slot requires days, so "00",
  // "20", "" with empty days gives 3644. Both "000" and "" count as no days, and they are accepted
  // when no slot holds a reason.
  const struct {
    MotivosAfastamentos motivos;
    std::string dias;
    const char* esperado;
  } dias[] = {
      {{"10", "", ""}, "030", "0000"}, {{"10", "", ""}, "000", "3644"}, {{"10", "", ""}, "", "3644"},
      {{"00", "20", ""}, "", "3644"},  {{"", "", "30"}, "005", "0000"}, {{"00", "", "00"}, "", "0000"},
  };
  for (const auto& c : dias)
    CONFERE(ValidaDiasAfastamentoMotivo(c.motivos, campo::DiasAfastamento{c.dias}), c.esperado,
            c.motivos.primeiro << '/' << c.motivos.segundo << '/' << c.motivos.terceiro << " \"" << c.dias << '"');

  // The limit is inclusive: 365 passes and 366 gives 3640. Days above zero need a reason, so "010"
  // with "" or "00" gives 3753, while "000" without a reason passes.
  const struct {
    std::string dias, motivo;
    const char* esperado;
  } quantidade[] = {{"365", "10", "0000"}, {"366", "10", "3640"}, {"000", "", "0000"}, {"010", "", "3753"},
                    {"010", "00", "3753"}, {"10", "10", "0040"},  {"0100", "10", "X"}};
  for (const auto& c : quantidade)
    CONFERE(ValidaQuantidadeDiasAfastamento(campo::DiasAfastamento{c.dias}, campo::MotivoAfastamento{c.motivo}),
            c.esperado, '"' << c.dias << "\" \"" << c.motivo << '"');

  // Slots must be filled from the first without gaps, and "00" counts as an empty slot. The third
  // slot is reported ahead of the second: "", "20", "30" breaks the order at both, yet gives 3749
  // and not 3748.
  const struct {
    MotivosAfastamentos motivos;
    const char* esperado;
  } ordem[] = {
      {{"10", "20", "30"}, "0000"}, {{"10", "", "30"}, "3749"}, {{"", "20", "30"}, "3749"},
      {{"", "20", ""}, "3748"},     {{"00", "20", "00"}, "3748"}, {{"10", "", ""}, "0000"}, {{"", "", ""}, "0000"},
  };
  for (const auto& c : ordem)
    CONFERE(ValidaOrdemMotivosAfastamento(c.motivos), c.esperado,
            c.motivos.primeiro << '/' << c.motivos.segundo << '/' << c.motivos.terceiro);
}

TEST_F(RegrasAfastamento, DatesAgainstAdmissionDismissalAndEachOther) {
  // The day and month are placed in 2009 before the comparison. 9 May 2009 comes before an
  // admission on 10 May 2009 and gives 3632, but the same day passes against 10 May 2008. Missing
  // dates on either side are not compared.
  const struct {
    std::string data, admissao;
    const char* esperado;
  } admissao[] = {
      {"0905", "10052009", "3632"}, {"1005", "10052009", "0000"}, {"0101", "02012009", "3632"},
      {"0905", "10052008", "0000"}, {"0000", "10052009", "0000"}, {"", "10052009", "0000"},
      {"0905", "00000000", "0000"},
  };
  for (const auto& c : admissao)
    CONFERE(ValidaAfastamentoAdmissao(campo::DataAfastamento{c.data}, campo::DataAdmissao{c.admissao},
                                      campo::Ano{"2009"}),
            c.esperado, '"' << c.data << "\" " << c.admissao);

  // "0107" against "3006" shows that the dates are compared by calendar and not as text: 1 July is
  // after 30 June although "0107" sorts first. A zero or empty dismissal sets no limit.
  const struct {
    std::string data, desligamento;
    const char* esperado;
  } desligamento[] = {
      {"1506", "1506", "0000"},  // starts the day of the dismissal
      {"1606", "1506", "3631"},  // the day after
      {"0107", "3006", "3631"}, {"3112", "3112", "0000"}, {"0101", "3112", "0000"},
      {"1606", "0000", "0000"}, {"1606", "", "0000"},     {"0000", "1506", "0000"},
  };
  for (const auto& c : desligamento)
    CONFERE(ValidaAfastamentoDesligamento(campo::DataAfastamento{c.data}, campo::DataDesligamento{c.desligamento},
                                          campo::Ano{"2009"}),
            c.esperado, '"' << c.data << "\" \"" << c.desligamento << '"');

  // An absence may start and end on the same day, but it cannot run over the end of the year: 31
  // December to 1 January gives 3633. If either date is missing or unreadable, as "10A3" is, the
  // pair is not compared and passes.
  const struct {
    std::string inicio, fim;
    const char* esperado;
  } periodo[] = {
      {"1003", "2005", "0000"}, {"1003", "1003", "0000"}, {"1003", "0903", "3633"}, {"0101", "3112", "0000"},
      {"3112", "0101", "3633"}, {"1003", "0000", "0000"}, {"", "2005", "0000"},     {"10A3", "0903", "0000"},
  };
  for (const auto& c : periodo)
    CONFERE(ValidaPeriodoAfastamento(campo::InicioAfastamento{c.inicio}, campo::FimAfastamento{c.fim}), c.esperado,
            '"' << c.inicio << "\" \"" << c.fim << '"');
}

} // namespace
