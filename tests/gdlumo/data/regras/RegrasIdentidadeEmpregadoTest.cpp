// Employee identity rules: sex, race and disability on the shipped tables,
// birth and arrival against nationality and year, schooling, work card and
// when a CPF is required.
#include "gdlumo/data/regras/RegrasIdentidadeEmpregado.h"
#include "RegrasTeste.h"
#include "support/TestSupport.h"

using namespace gdlumo;
using testsupport::cp;

namespace {

// Moves from single codes to rules that tie two to four fields together: disability type to its
// indicator, arrival to nationality, card series to number, and CPF to bond and dismissal. Where a
// rule takes a field that another rule already checks, it mostly answers "0000" for an unreadable
// value, so a row of that kind guards against double reports. Ages and arrivals are compared by
// year alone, which puts the interesting cases on 31 December and 1 January.
class RegrasIdentidadeEmpregado : public gdlumo_test::RegrasTeste {};

struct Caso1 {
  std::string valor;
  const char* esperado;
};

TEST_F(RegrasIdentidadeEmpregado, SexRaceAndDisability) {
  // Empty and unknown share 3524, while race below keeps them apart as 0480 and 0481.
  const Caso1 sexo[] = {{"1", "0000"}, {" 2 ", "0000"}, {"3", "3524"}, {"", "3524"}};
  for (const auto& c : sexo) CONFERE(ValidaSexo(c.valor), c.esperado, '"' << c.valor << '"');

  const Caso1 raca[] = {{"", "0480"}, {"1", "0000"}, {"9", "0000"}, {"3", "0481"}};
  for (const auto& c : raca) CONFERE(ValidaRaca(c.valor), c.esperado, '"' << c.valor << '"');

  const Caso1 deficiencia[] = {{"1", "0000"}, {"2", "0000"}, {"", "0001"}, {"3", "0001"}};
  for (const auto& c : deficiencia) CONFERE(ValidaIndicadorDeficiencia(c.valor), c.esperado, '"' << c.valor << '"');

  // Type and indicator must agree: "1" needs a type from the table, and "2" needs none. The
  // variant settles how none is written: under Sim it has to be "0", while Nao also accepts an
  // empty text. A filled type with an empty indicator is refused, as "1" with "" shows.
  const struct {
    std::string tipo, indicador;
    VarianteArquivo variante;
    const char* esperado;
  } tipo[] = {
      {"0", "1", VarianteArquivo::Sim, "3701"}, {"0", "2", VarianteArquivo::Sim, "0000"},
      {"1", "1", VarianteArquivo::Sim, "0000"}, {"1", "2", VarianteArquivo::Sim, "3701"},
      {"7", "1", VarianteArquivo::Sim, "3701"}, {"A", "1", VarianteArquivo::Sim, "3701"},
      {"", "2", VarianteArquivo::Sim, "3701"},  {"1", "", VarianteArquivo::Nao, "3701"},
      {"", "1", VarianteArquivo::Nao, "3701"},  {"3", "2", VarianteArquivo::Nao, "3701"},
      {"0", "2", VarianteArquivo::Nao, "0000"}, {"", "2", VarianteArquivo::Nao, "0000"},
      {"6", "1", VarianteArquivo::Nao, "0000"}, {"9", "1", VarianteArquivo::Nao, "3701"},
      {"0", "1", VarianteArquivo::Nao, "3701"},  // "0" is no disability type of the table
  };
  for (const auto& c : tipo)
    CONFERE(ValidaTipoDeficiencia(campo::TipoDeficiencia{c.tipo}, campo::IndicadorDeficiencia{c.indicador},
                                  c.variante),
            c.esperado, '"' << c.tipo << "\" \"" << c.indicador << "\" " << (c.variante == VarianteArquivo::Sim));
}

TEST_F(RegrasIdentidadeEmpregado, BirthDateAndYearsInTheBaseYear) {
  // The earliest accepted birth is 1 January 1901; one day before gives 0175, the same code as 30
  // February. 29021992 passes because 1992 is a leap year.
  const Caso1 data[] = {{"", "0170"},         {"00000000", "0170"}, {"31121900", "0175"}, {"01011901", "0000"},
                        {"30021990", "0175"}, {"29021992", "0000"}, {"0101190", "0040"},  {"010119011", "X"}};
  for (const auto& c : data) CONFERE(ValidaDataNascimento(c.valor), c.esperado, '"' << c.valor << '"');

  // The year of birth is subtracted from the given year. 2009 - 2000 = 9 gives 0172, 2009 - 1999 =
  // 10 and 2009 - 1995 = 14 give 0176, and 2009 - 1994 = 15 passes even for 31 December. A birth
  // after the given year has its own code, 0174. A year of "0" or an unreadable birth ends the
  // rule with "0000".
  const struct {
    std::string nascimento, ano;
    const char* esperado;
  } anos[] = {
      {"01012010", "2009", "0174"}, {"31122000", "2009", "0172"}, {"01011999", "2009", "0176"},
      {"31121999", "2009", "0176"}, {"15061995", "2009", "0176"}, {"31121994", "2009", "0000"},
      {"", "2009", "0000"},         {"00000000", "2009", "0000"}, {"01011994", "0", "0000"},
      {"0101199A", "2009", "0000"},
  };
  for (const auto& c : anos)
    CONFERE(ValidaNascimentoAnoBase(campo::DataNascimento{c.nascimento}, campo::Ano{c.ano}), c.esperado,
            c.nascimento << ' ' << c.ano);
}

TEST_F(RegrasIdentidadeEmpregado, NationalityAndArrival) {
  const Caso1 nacionalidade[] = {{"", "0180"}, {"00", "0180"}, {"1", "0040"},
                                 {"100", "X"}, {"10", "0000"}, {"99", "0181"}};
  for (const auto& c : nacionalidade) CONFERE(ValidaNacionalidade(c.valor), c.esperado, '"' << c.valor << '"');

  // "0000" means no arrival and must be written out, since an empty text gives 0040.
  const Caso1 chegada[] = {{"2005", "0000"}, {"0000", "0000"}, {"205", "0040"}, {"20051", "X"}, {"", "0040"}};
  for (const auto& c : chegada) CONFERE(ValidaAnoChegada(c.valor), c.esperado, '"' << c.valor << '"');

  // Nationality 10 refuses an arrival year and 20 requires one. "00", an empty or an unreadable
  // nationality settles neither case and passes, as does an arrival that is empty or not numeric.
  const struct {
    std::string chegada, nacionalidade;
    const char* esperado;
  } porNacionalidade[] = {
      {"2005", "10", "0190"}, {"0000", "10", "0000"}, {"0000", "20", "0191"}, {"2005", "20", "0000"},
      {"", "20", "0000"},     {"2005", "", "0000"},   {"2005", "1A", "0000"}, {"20A5", "20", "0000"},
      {"0000", "00", "0000"},
  };
  for (const auto& c : porNacionalidade)
    CONFERE(ValidaChegadaNacionalidade(campo::AnoChegada{c.chegada}, campo::Nacionalidade{c.nacionalidade}),
            c.esperado, c.chegada << ' ' << c.nacionalidade);

  // Every row goes through both rules, with outro first as a year and then as a birth date. This
  // works because each rule passes a text of the other's length: "2009" is no birth date and
  // "15031990" is no year. A new row must therefore state the result for both readings.
  const struct {
    std::string chegada, outro, nacionalidade;
    const char *anoBase, *nascimento;  // outro as the year, then as the birth date
  } cruzados[] = {
      {"2010", "2009", "20", "0192", "0000"},
      {"2009", "2009", "20", "0000", "0000"},
      {"2010", "2009", "10", "0000", "0000"},
      {"2010", "2009", "00", "0000", "0000"},
      {"0000", "2009", "20", "0000", "0000"},
      {"2010", "", "20", "0000", "0000"},
      {"1989", "15031990", "20", "0000", "0193"},
      {"1990", "15031990", "20", "0000", "0000"},
      {"1989", "15031990", "10", "0000", "0000"},
      {"1989", "00000000", "20", "0000", "0000"},
      {"1989", "1503199A", "20", "0000", "0000"},
  };
  // Arrival may equal the year of the other field: 2009 against 2009 passes and 2010 gives 0192;
  // 1990 against a birth in 1990 passes and 1989 gives 0193. Nationalities 10 and 00 are left out
  // of both comparisons.
  for (const auto& c : cruzados) {
    CONFERE(ValidaChegadaAnoBase(campo::AnoChegada{c.chegada}, campo::Ano{c.outro},
                                 campo::Nacionalidade{c.nacionalidade}),
            c.anoBase, "ano " << c.chegada << ' ' << c.outro << ' ' << c.nacionalidade);
    CONFERE(ValidaChegadaNascimento(campo::AnoChegada{c.chegada}, campo::DataNascimento{c.outro},
                                    campo::Nacionalidade{c.nacionalidade}),
            c.nascimento, "nascimento " << c.chegada << ' ' << c.outro << ' ' << c.nacionalidade);
  }
}

TEST_F(RegrasIdentidadeEmpregado, Schooling) {
  // "12" has the right form but is no known level, hence 0201; "00" counts as unanswered, like an
  // empty text.
  const Caso1 casos[] = {{"", "0200"}, {"00", "0200"}, {"1", "0040"}, {"011", "X"}, {"09", "0000"}, {"12", "0201"}};
  for (const auto& c : casos) CONFERE(ValidaInstrucao(c.valor), c.esperado, '"' << c.valor << '"');
}

TEST_F(RegrasIdentidadeEmpregado, WorkCard) {
  // Only the characters matter here: " 123 " passes, and its length is left to
  // ValidaNumeroCtpsTamanho.
  const Caso1 numero[] = {{"12345678", "0000"}, {" 123 ", "0000"}, {"", "0212"}, {"12A", "0212"}};
  for (const auto& c : numero) CONFERE(ValidaNumeroCtps(c.valor), c.esperado, '"' << c.valor << '"');

  // Eight zeros stand for no card and pass, but seven zeros are a short number and give 0040. The
  // bond stays at "10" for all rows, so only the number varies.
  const Caso1 tamanho[] = {{"", "0000"},        {"00000000", "0000"}, {"12345678", "0000"},
                           {"1234567", "0040"}, {"0000000", "0040"},  {"123456789", "X"}};
  for (const auto& c : tamanho)
    CONFERE(ValidaNumeroCtpsTamanho(campo::NumeroCtps{c.valor}, campo::Vinculo{"10"}), c.esperado,
            '"' << c.valor << '"');

  // Letters and digits pass, while an apostrophe or an accented letter gives 0020.
  const Caso1 serie[] = {{"", "0000"}, {"A1234", "0000"}, {"A'12", "0020"}, {cp("Ç1234"), "0020"}};
  for (const auto& c : serie) CONFERE(ValidaSerieCtps(c.valor), c.esperado, '"' << c.valor << '"');

  // Zeros count as empty on both sides, and that is tested before the length: the six-character
  // series "000000" gives 0214, not the 0215 of "123456". Number and series may only be missing
  // together.
  const struct {
    std::string numero, serie;
    const char* esperado;
  } numeroSerie[] = {
      {"12345678", "123456", "0215"}, {"12345678", "000000", "0214"}, {"", "12345", "3723"},
      {"00000000", "12345", "3723"},  {"12345678", "", "0214"},       {"12345678", "00000", "0214"},
      {"12345678", "12345", "0000"},  {"", "", "0000"},
  };
  for (const auto& c : numeroSerie)
    CONFERE(ValidaCtpsNumeroSerie(campo::NumeroCtps{c.numero}, campo::SerieCtps{c.serie}), c.esperado,
            '"' << c.numero << "\" \"" << c.serie << '"');

  // The nationality picks the form of the series: "A1234" passes for 30 and 45 but not for 10, and
  // "123" passes for 20 but not for 30. The letter form takes one letter, in either case, so
  // "AB234" and "-1234" fail. A zero number, or a zero or empty series, switches the check off.
  const struct {
    std::string serie, nacionalidade, numero;
    const char* esperado;
  } formato[] = {
      {"A1234", "30", "12345678", "0000"}, {"A1234", "10", "12345678", "0213"}, {"123", "20", "12345678", "0000"},
      {"123", "30", "12345678", "0213"},   {"-1234", "30", "12345678", "0213"}, {"AB234", "30", "12345678", "0213"},
      {"123456", "10", "12345678", "0213"}, {"A1234", "30", "00000000", "0000"}, {"00000", "30", "12345678", "0000"},
      {"", "30", "12345678", "0000"},      {"a1234", "45", "12345678", "0000"},
  };
  for (const auto& c : formato)
    CONFERE(ValidaSerieCtpsFormato(campo::SerieCtps{c.serie}, campo::Nacionalidade{c.nacionalidade},
                                   campo::NumeroCtps{c.numero}),
            c.esperado, '"' << c.serie << "\" " << c.nacionalidade << ' ' << c.numero);
}

TEST_F(RegrasIdentidadeEmpregado, WorkCardOrCpf) {
  // A card without a CPF is enough until there is a dismissal date, when the missing CPF gives
  // 3759. "0000" is no dismissal, and zeros in the card or the CPF count as missing. An unreadable
  // bond ends the rule before the missing documents are reported.
  const struct {
    std::string numero, cpf, vinculo, desligamento;
    const char* esperado;
  } ctpsCpf[] = {
      {"", "", "10", "", "0340"},
      {"00000000", "00000000000", "10", "", "0340"},
      {"", "11144477735", "10", "", "0000"},
      {"12345678", "11144477735", "10", "1506", "0000"},
      {"12345678", "", "10", "", "0000"},
      {"12345678", "", "10", "0000", "0000"},
      {"12345678", "", "10", "1506", "3759"},
      {"", "", "1A", "", "0000"},
  };
  for (const auto& c : ctpsCpf)
    CONFERE(ValidaCtpsCpf(campo::NumeroCtps{c.numero}, campo::Cpf{c.cpf}, campo::Vinculo{c.vinculo},
                          campo::DataDesligamento{c.desligamento}),
            c.esperado, '"' << c.numero << "\" \"" << c.cpf << "\" " << c.vinculo << " \"" << c.desligamento << '"');

  // A missing CPF gives 3722 only when the bond is one that needs it (10 and 97 here, not 20 or
  // 55), no dismissal date is filled and the alvara answer is "2". The row with 1506 passes
  // because ValidaCtpsCpf handles the dismissed employee. In the row with bond 97, zeros stand for
  // a missing CPF and a missing dismissal alike.
  const struct {
    std::string cpf, vinculo, desligamento, alvara;
    const char* esperado;
  } obrigatorio[] = {
      {"", "20", "", "2", "0000"},           {"", "10", "", "2", "3722"},    {"", "10", "1506", "2", "0000"},
      {"", "10", "", "1", "0000"},           {"11144477735", "10", "", "2", "0000"},
      {"00000000000", "97", "0000", "2", "3722"}, {"", "AB", "", "2", "0000"}, {"", "55", "", "2", "0000"},
  };
  for (const auto& c : obrigatorio)
    CONFERE(ValidaCpfObrigatorio(campo::Cpf{c.cpf}, campo::Vinculo{c.vinculo}, campo::DataDesligamento{c.desligamento},
                                 campo::IndicadorAlvara{c.alvara}),
            c.esperado, '"' << c.cpf << "\" " << c.vinculo << " \"" << c.desligamento << "\" " << c.alvara);
}

} // namespace
