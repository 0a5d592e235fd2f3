// Dismissal, notice-pay and rescission-value rules: cause and date against
// each other, the admission and the closing of the establishment (dismissal
// in January and December), notice pay, and rescission values as stored or
// as the form shows them.
#include "gdlumo/data/regras/RegrasDesligamento.h"
#include "RegrasTeste.h"

using namespace gdlumo;

namespace {

// Tries each single field for its form first, then pairs of fields against each other. A dismissal
// date is day and month only, so the rules that need a whole date take the year as a separate
// argument. The cross-field date rules answer "0000" when a date is empty, zero or unreadable,
// which leaves that mistake to the single-field rule. Rescission amounts arrive either as eight
// digits or as text with a decimal comma, and the rules differ in which of the two they can read.
class RegrasDesligamento : public gdlumo_test::RegrasTeste {};

// The unnamed namespace keeps this type apart from the types of the same name in the neighbouring
// tests.
struct Caso1 {
  std::string valor;
  const char* esperado;
};

TEST_F(RegrasDesligamento, CauseAndDate) {
  // "00" passes as a cause, while an empty text shares 0280 with the unknown "99". A lone digit
  // gives 3648, but two characters with a letter give 0040.
  const Caso1 causa[] = {{"", "0280"}, {"1", "3648"}, {"00", "0000"}, {"11", "0000"},
                         {"71", "0000"}, {"99", "0280"}, {"1A", "0040"}, {"110", "X"}};
  for (const auto& c : causa) CONFERE(ValidaCausaDesligamento(c.valor), c.esperado, '"' << c.valor << '"');

  // "0000" means no dismissal and passes; an empty text is refused with the code of an impossible
  // date.
  const Caso1 data[] = {{"", "0292"},     {"0000", "0000"}, {"2902", "0292"}, {"2802", "0000"}, {"3101", "0000"},
                        {"3112", "0000"}, {"3104", "0292"}, {"150", "0040"},  {"15030", "X"}};
  for (const auto& c : data)
    CONFERE(ValidaDataDesligamento(campo::DataDesligamento{c.valor}, campo::Ano{"2009"}), c.esperado,
            '"' << c.valor << '"');
  // The same text that fails for 2009 passes for the leap year 2008, so the year argument really
  // decides.
  CONFERE(ValidaDataDesligamento(campo::DataDesligamento{"2902"}, campo::Ano{"2008"}), "0000", "29 February 2008");

  // Causes 71 and 80 refuse a date, 11 requires one, and 00 refuses one with a different code,
  // 0293. An empty field on either side, or a date such as "15A3", ends the comparison with
  // "0000".
  const struct {
    std::string data, causa;
    const char* esperado;
  } casos[] = {
      {"1503", "71", "3512"}, {"0000", "71", "0000"}, {"1503", "80", "3512"}, {"0000", "11", "0291"},
      {"1503", "11", "0000"}, {"1503", "00", "0293"}, {"0000", "00", "0000"}, {"", "11", "0000"},
      {"1503", "", "0000"},   {"15A3", "11", "0000"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaDataDesligamentoCausa(campo::DataDesligamento{c.data}, campo::CausaDesligamento{c.causa}),
            c.esperado, '"' << c.data << "\" \"" << c.causa << '"');
}

TEST_F(RegrasDesligamento, DismissalAgainstAdmissionAndClosing) {
  // The month must weigh more than the day: 3004 is earlier than an admission on 10 May although
  // 30 is greater than 10. The admission day itself is accepted, and 0905 passes against 10052008
  // because the dismissal is read as 9 May 2009.
  const struct {
    std::string desligamento, admissao;
    const char* esperado;
  } admissao[] = {
      {"0905", "10052009", "0290"}, {"1005", "10052009", "0000"}, {"3004", "10052009", "0290"},
      {"0101", "02012009", "0290"}, {"3112", "02012009", "0000"}, {"0905", "10052008", "0000"},
      {"0000", "10052009", "0000"}, {"", "10052009", "0000"},     {"0905", "1005209", "0000"},
  };
  for (const auto& c : admissao)
    CONFERE(ValidaDesligamentoAdmissao(campo::DataDesligamento{c.desligamento}, campo::DataAdmissao{c.admissao},
                                       campo::Ano{"2009"}),
            c.esperado, '"' << c.desligamento << "\" " << c.admissao);

  // A dismissal on the closing day passes and one day later gives 3603. A closing in 2008 is not
  // compared at all, since 15 June 2009 would otherwise be too late for 14062008.
  const struct {
    std::string desligamento, encerramento;
    const char* esperado;
  } encerramento[] = {
      {"1506", "1406", "0000"}, {"1506", "15062009", "0000"}, {"1506", "14062009", "3603"},
      {"3112", "01122009", "3603"}, {"0101", "31122009", "0000"}, {"1506", "14062008", "0000"},
      {"1506", "00000000", "0000"}, {"0000", "14062009", "0000"}, {"", "14062009", "0000"},
  };
  for (const auto& c : encerramento)
    CONFERE(ValidaDesligamentoEncerramento(campo::DataDesligamento{c.desligamento},
                                           campo::DataEncerramento{c.encerramento}, campo::Ano{"2009"}),
            c.esperado, '"' << c.desligamento << "\" " << c.encerramento);

  // A cause is required only if the indicator is exactly "1" and the record's year equals the year
  // passed last. " 1" does not match because the indicator is not trimmed.
  const struct {
    std::string encerrou, anoBase, causa;
    const char* esperado;
  } causa[] = {{"1", "2009", "", "0281"},   {"1", "2009", "00", "0281"}, {"1", "2009", "11", "0000"},
               {"0", "2009", "", "0000"},   {"1", "2008", "", "0000"},   {" 1", "2009", "", "0000"}};
  // Both years have the type campo::Ano, so only their position tells the record's year from the
  // year it is compared with.
  for (const auto& c : causa)
    CONFERE(ValidaCausaEncerramento(campo::IndicadorEncerramento{c.encerrou}, campo::Ano{c.anoBase},
                                    campo::CausaDesligamento{c.causa}, campo::Ano{"2009"}),
            c.esperado, '"' << c.encerrou << "\" " << c.anoBase << " \"" << c.causa << '"');
}

TEST_F(RegrasDesligamento, NoticePay) {
  // Nine digits are the full width: three give 0040 and ten give "X". Zero must be written out,
  // since an empty text gives 0335.
  const Caso1 valor[] = {{"", "0335"}, {"000000000", "0000"}, {"100", "0040"}, {"0000000100", "X"}};
  for (const auto& c : valor) CONFERE(ValidaAvisoPrevio(c.valor), c.esperado, '"' << c.valor << '"');

  // Cause 12 refuses notice pay only when the amount is above zero; an empty amount or an empty
  // cause passes.
  const struct {
    std::string valor, causa;
    const char* esperado;
  } causa[] = {{"000010000", "11", "0000"}, {"000010000", "21", "0000"}, {"000010000", "12", "0335"},
               {"000000000", "12", "0000"}, {"", "12", "0000"},          {"000010000", "", "0000"}};
  for (const auto& c : causa)
    CONFERE(ValidaAvisoPrevioCausa(campo::ValorCentavos{c.valor}, campo::CausaDesligamento{c.causa}), c.esperado,
            '"' << c.valor << "\" " << c.causa);
}

TEST_F(RegrasDesligamento, RescissionValues) {
  // A ninth digit gives 3648 here, not the "X" that overlong dates and notice pay give.
  const Caso1 global[] = {{"00000100", "0000"}, {"100", "3648"}, {"000000100", "3648"}, {"", "3648"}, {"0,00", "3648"}};
  for (const auto& c : global) CONFERE(ValidaValorGlobal(c.valor), c.esperado, '"' << c.valor << '"');

  const Caso1 contagens[] = {{"03", "0000"}, {"3", "3648"}, {"", "3648"}, {"003", "3648"}};
  for (const auto& c : contagens) CONFERE(ValidaMesesCompetencia(c.valor), c.esperado, '"' << c.valor << '"');

  // Both spellings of zero pass without a cause. "abc" gives 3675 because it is not zero, even
  // though it is no amount.
  const struct {
    std::string causa, valor;
    const char* esperado;
  } semDesligamento[] = {
      {"", "00000100", "3675"},  {"00", "1,00", "3675"},    {"11", "00000100", "0000"}, {"", "0,00", "0000"},
      {"", "00000000", "0000"},  {"", "0", "0000"},         {"", "", "0000"},           {"", "1.000,00", "3675"},
      {"", "abc", "3675"},       {" 00", "00000100", "0000"},  // the cause is read as given
  };
  for (const auto& c : semDesligamento)
    CONFERE(ValidaValorSemDesligamento(campo::CausaDesligamento{c.causa}, campo::ValorGlobal{c.valor}), c.esperado,
            '"' << c.causa << "\" \"" << c.valor << '"');

  // An amount without months gives 3680 in all three rules, while months without an amount give
  // each rule its own code. The month count "3" is read as three here, though
  // ValidaMesesCompetencia refuses it for its length.
  const struct {
    std::string valor, meses;
    const char *banco, *dissidio, *gratificacoes;
  } competencia[] = {
      {"00000100", "00", "3680", "3680", "3680"}, {"0,00", "03", "3681", "3682", "3683"},
      {"", "3", "3681", "3682", "3683"},          {"00000000", "", "0000", "0000", "0000"},
      {"0,00", "0", "0000", "0000", "0000"},      {"1.234,56", "03", "0000", "0000", "0000"},
      {"12,3,4", "03", "0000", "0000", "0000"},   // no amount: not zero
  };
  for (const auto& c : competencia) {
    campo::ValorGlobal valor{c.valor};
    campo::MesesCompetencia meses{c.meses};
    CONFERE(ValidaBancoHorasMeses(valor, meses), c.banco, '"' << c.valor << "\" \"" << c.meses << '"');
    CONFERE(ValidaDissidioMeses(valor, meses), c.dissidio, '"' << c.valor << "\" \"" << c.meses << '"');
    CONFERE(ValidaGratificacoesMeses(valor, meses), c.gratificacoes, '"' << c.valor << "\" \"" << c.meses << '"');
  }

  // At least one of the five amounts must be above zero, and their order in the braces decides
  // which is which.
  CONFERE(ValidaVerbasRescisorias({"00000000", "00000000", "00000000", "00000000", "00000000"}), "3758", "all zero");
  CONFERE(ValidaVerbasRescisorias({"", "", "", "", ""}), "3758", "all empty");
  // "0,10" is above zero yet still gives 3758: this rule reads plain digits and not the decimal
  // comma that ValidaValorSemDesligamento accepts.
  CONFERE(ValidaVerbasRescisorias({"0,10", "abc", "", "", ""}), "3758", "no digit text counts");
  // With only the last amount filled, this row fails if the rule stops before the fifth field; it
  // also shows that surrounding blanks are ignored.
  CONFERE(ValidaVerbasRescisorias({"", "", "", "", " 00000001 "}), "0000", "bonuses");
  CONFERE(ValidaVerbasRescisorias({"00000100", "", "", "", ""}), "0000", "holidays");
}

} // namespace
