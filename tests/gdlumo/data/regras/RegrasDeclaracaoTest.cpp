// Declaration and responsible record rules against the base year 2009:
// generation and retification within 2010, the responsible's age, CREA.
#include "gdlumo/data/regras/RegrasDeclaracao.h"
#include "gdlumo/data/regras/RegrasConvencoes.h"
#include "RegrasTeste.h"

using namespace gdlumo;

namespace {

// Runs tables of inputs through the rules, one row at a time, with the input itself as the failure
// text. "0000" stands for accepted, the other four-digit codes for a refusal, and "X" is expected
// for a date longer than eight characters. Form and meaning are split between neighbouring rules:
// the age rule and the rule on a required CREA both let a malformed value pass.
class RegrasDeclaracao : public gdlumo_test::RegrasTeste {};

// The expected codes below are literals worked out for 2009, so a new base year stops the build
// here instead of surfacing as failing rows.
static_assert(AnoBaseRegras == 2009);

struct Caso1 {
  std::string valor;
  const char* esperado;
};

TEST_F(RegrasDeclaracao, GenerationDate) {
  // Eight zeros get 0420, the code of a date before 2010, and not 0421, the code of an impossible
  // day such as 30 February.
  const Caso1 casos[] = {
      {"01012010", "0000"}, {"31122010", "0000"}, {" 15032010 ", "0000"}, {"31122009", "0420"},
      {"00000000", "0420"}, {"01012011", "0423"}, {"30022010", "0421"},   {"", "0040"},
      {"0101201", "0040"},  {"010120100", "X"},
  };
  for (const auto& c : casos) CONFERE(ValidaDataGeracao(c.valor), c.esperado, '"' << c.valor << '"');
}

TEST_F(RegrasDeclaracao, RetificationDate) {
  // Without a retification eight zeros pass, and a filled date gives 0411 even when it is no
  // calendar date, as 31042010 shows. Length comes first: an empty text gives 0040 with either
  // flag.
  const struct {
    bool retificacao;
    std::string data;
    const char* esperado;
  } casos[] = {
      {true, "01012010", "0000"},  {true, "31122010", "0000"}, {true, "00000000", "0410"},
      {true, "31122009", "0410"},  {true, "01012011", "0413"}, {true, "31042010", "0412"},
      {false, "00000000", "0000"}, {false, "15032010", "0411"}, {false, "31042010", "0411"},
      {false, "", "0040"},         {true, "", "0040"},         {false, "000000000", "X"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaDataRetificacao(c.retificacao, c.data), c.esperado, c.retificacao << " \"" << c.data << '"');
}

TEST_F(RegrasDeclaracao, ResponsibleOlderThanSeventeen) {
  // Age is a difference of years: 2009 - 1991 = 18 passes even for 31 December, while 2009 - 1992
  // = 17 is refused from 1 January on.
  const Caso1 casos[] = {
      {"01011991", "0000"}, {"31121991", "0000"}, {"01011992", "0179"}, {"01012009", "0179"},
      {"", "0000"},         {"0101", "0000"},     {"01010000", "0000"}, {"0101199A", "0000"},
      {" 01011992 ", "0179"},
  };
  for (const auto& c : casos) CONFERE(ValidaNascimentoResponsavel(c.valor), c.esperado, '"' << c.valor << '"');
}

TEST_F(RegrasDeclaracao, Crea) {
  // Twelve zeros pass although their digits are all equal and the first one is 0.
  const Caso1 crea[] = {
      {"190000000001", "0000"}, {" 590123456789 ", "0000"}, {"000000000000", "0000"},
      {"999999999999", "3734"},  // all digits equal
      {"180000000001", "3734"},  // second digit not 9
      {"090000000001", "3734"},  // first digit 0
      {"19000000000", "0040"},   {"1900000000011", "0040"}, {"19000000000A", "0040"}, {"", "0040"},
  };
  for (const auto& c : crea) CONFERE(ValidaCrea(c.valor), c.esperado, '"' << c.valor << '"');

  // Twelve zeros count as no number in an original declaration, where a filled number gives 3735,
  // but are refused in a retification.
  const struct {
    std::string crea;
    TipoDeclaracao tipo;
    const char* esperado;
  } obrigatorio[] = {
      {"", TipoDeclaracao::Retificadora, "3739"},
      {"  ", TipoDeclaracao::Retificadora, "3739"},
      {"000000000000", TipoDeclaracao::Retificadora, "3734"},
      {"190000000001", TipoDeclaracao::Retificadora, "0000"},
      {"123", TipoDeclaracao::Retificadora, "0000"},  // its form is ValidaCrea's
      {"", TipoDeclaracao::Original, "0000"},
      {"000000000000", TipoDeclaracao::Original, "0000"},
      {"190000000001", TipoDeclaracao::Original, "3735"},
  };
  for (const auto& c : obrigatorio)
    CONFERE(ValidaCreaObrigatorio(c.crea, c.tipo), c.esperado,
            '"' << c.crea << "\" " << (c.tipo == TipoDeclaracao::Retificadora ? "retificadora" : "original"));
}

} // namespace
