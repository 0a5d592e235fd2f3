// 13th-salary rules: months and values each by itself and together, the
// ceiling of January and of the other months, order of the two payments,
// months against admission and dismissal.
#include "gdlumo/data/regras/Regras13Salario.h"
#include "RegrasTeste.h"

using namespace gdlumo;

namespace {

// Rows of text inputs and expected answer codes drive the rules for the two 13th-salary payments,
// with "0000" meaning accepted. Where both payments share a table, the same input goes to the
// advance rule and to the final-instalment rule, and a row with two different codes marks where
// they part. Single fields are checked first, then pairs, then months against dates; the pair
// rules let through values that the single-field rules refuse.
class Regras13Salario : public gdlumo_test::RegrasTeste {};

TEST_F(Regras13Salario, MonthsAndValuesByThemselves) {
  // Month 99 is refused for the advance and accepted for the final instalment. An empty month gets
  // the range code 0322, while a single digit gets 0040.
  const struct {
    std::string mes;
    const char *adiantamento, *final;
  } meses[] = {{"00", "0000", "0000"}, {"01", "0000", "0000"}, {"12", "0000", "0000"}, {"13", "0322", "0322"},
               {"99", "0322", "0000"}, {"", "0322", "0322"},   {"1", "0040", "0040"},   {"012", "X", "X"}};
  for (const auto& c : meses) {
    CONFERE(ValidaMes13Adiantamento(c.mes), c.adiantamento, '"' << c.mes << '"');
    CONFERE(ValidaMes13ParcelaFinalFaixa(c.mes), c.final, '"' << c.mes << '"');
  }

  const struct {
    std::string valor;
    const char *adiantamento, *final;
  } valores[] = {{"", "0333", "0334"}, {"000000100", "0000", "0000"}, {"100", "0040", "0040"}, {"0000001000", "X", "X"}};
  for (const auto& c : valores) {
    CONFERE(ValidaValor13AdiantamentoTamanho(c.valor), c.adiantamento, '"' << c.valor << '"');
    CONFERE(ValidaValor13ParcelaFinalTamanho(c.valor), c.final, '"' << c.valor << '"');
  }
}

TEST_F(Regras13Salario, MonthAndValueTogether) {
  // Values are in cents and the ceiling itself is refused: in month 11, 006974999 passes and
  // 006975000 gives 0332, while in month 01 the refusal starts at 006225000. Month 99 uses the
  // same limit as month 11. An empty month or value passes here because the single-field rules
  // already answer it.
  const struct {
    std::string mes, valor;
    const char *adiantamento, *final;
  } casos[] = {
      {"00", "000000100", "0324", "0325"}, {"11", "000000000", "0330", "0331"}, {"00", "000000000", "0000", "0000"},
      {"11", "006974999", "0000", "0000"}, {"11", "006975000", "0332", "0332"}, {"01", "006224999", "0000", "0000"},
      {"01", "006225000", "0332", "0332"}, {"99", "006975000", "0332", "0332"}, {"", "000000100", "0000", "0000"},
      {"11", "", "0000", "0000"},          {"1A", "000000100", "0000", "0000"},
  };
  for (const auto& c : casos) {
    CONFERE(ValidaValor13Adiantamento(campo::Mes13Adiantamento{c.mes}, campo::ValorCentavos{c.valor}),
            c.adiantamento, '"' << c.mes << "\" \"" << c.valor << '"');
    CONFERE(ValidaValor13ParcelaFinal(campo::Mes13ParcelaFinal{c.mes}, campo::ValorCentavos{c.valor}), c.final,
            '"' << c.mes << "\" \"" << c.valor << '"');
  }
  // The final instalment's fields are read as given.
  CONFERE(ValidaValor13ParcelaFinal(campo::Mes13ParcelaFinal{"00"}, campo::ValorCentavos{" 000000100"}), "0000",
          "untrimmed value");
}

TEST_F(Regras13Salario, OrderOfThePayments) {
  // The final month must be strictly later, so 05 with 05 is refused like 06 with 05. Month 99
  // gives 0326 after an advance in 05 but passes when the advance is 00.
  const struct {
    std::string adiantamento, final;
    const char* esperado;
  } casos[] = {{"05", "05", "0323"}, {"06", "05", "0323"}, {"05", "12", "0000"}, {"05", "99", "0326"},
               {"00", "99", "0000"}, {"05", "00", "0000"}, {"", "12", "0000"},   {"05", " 12", "0000"}};
  for (const auto& c : casos)
    CONFERE(ValidaMes13ParcelaFinal(campo::Mes13Adiantamento{c.adiantamento}, campo::Mes13ParcelaFinal{c.final}),
            c.esperado, '"' << c.adiantamento << "\" \"" << c.final << '"');
}

TEST_F(Regras13Salario, MonthsAgainstAdmissionAndDismissal) {
  // The month counts only when the admission falls in the base year: 05 against 15062009 gives
  // 0320 for 2009, yet against 15062008 it passes. The admission month itself is accepted.
  const struct {
    std::string mes, admissao, ano;
    const char* esperado;
  } admissao[] = {
      {"05", "15062009", "2009", "0320"}, {"06", "15062009", "2009", "0000"}, {"05", "15062008", "2009", "0000"},
      {"00", "15062009", "2009", "0000"}, {"05", "", "2009", "0000"},         {"05", "00000000", "2009", "0000"},
      {"05", "15062009", "", "0000"},
  };
  for (const auto& c : admissao) {
    CONFERE(ValidaMes13AdiantamentoAdmissao(campo::Mes13Adiantamento{c.mes}, campo::DataAdmissao{c.admissao},
                                            campo::Ano{c.ano}),
            c.esperado, c.mes << " \"" << c.admissao << "\" " << c.ano);
    // The row without a year is meant for the advance rule alone, so the form's rule is not called
    // with it.
    if (!c.ano.empty())
      CONFERE(ValidaMes13Admissao(campo::Mes{c.mes}, campo::DataAdmissao{c.admissao}, campo::Ano{c.ano}), c.esperado,
              "form " << c.mes << " \"" << c.admissao << "\" " << c.ano);
  }

  // The dismissal is day and month without a year: 1503 is 15 March, so month 04 is refused and 03
  // accepted. An empty or all-zero dismissal sets no limit.
  const struct {
    std::string mes, desligamento;
    const char *adiantamento, *final;
  } desligamento[] = {
      {"04", "1503", "0321", "0321"}, {"03", "1503", "0000", "0000"}, {"12", "3112", "0000", "0000"},
      {"04", "0000", "0000", "0000"}, {"04", "", "0000", "0000"},     {"00", "1503", "0000", "0000"},
      {"99", "1503", "0321", "0000"},  // "99" pays at the year's end
  };
  for (const auto& c : desligamento) {
    CONFERE(ValidaMes13AdiantamentoDesligamento(campo::Mes13Adiantamento{c.mes},
                                                campo::DataDesligamento{c.desligamento}),
            c.adiantamento, c.mes << " \"" << c.desligamento << '"');
    CONFERE(ValidaMes13ParcelaFinalDesligamento(campo::Mes13ParcelaFinal{c.mes}, campo::DataDesligamento{c.desligamento}),
            c.final, c.mes << " \"" << c.desligamento << '"');
  }
}

} // namespace
