// Postal code, municipality, state and telephone rules on the shipped
// municipality, state and postal-code tables.
#include "gdlumo/data/regras/RegrasCepMunicipio.h"
#include "RegrasTeste.h"
#include "support/TestSupport.h"

using namespace gdlumo;
using testsupport::cp;

namespace {

// The lookups tested here move the current row of tables reached through dm(), and some rules
// depend on the row left by an earlier one. The order of calls inside a test therefore matters.
class RegrasCepMunicipio : public gdlumo_test::RegrasTeste {
protected:
  // The stored name of a municipality, read as the program reads it.
  static std::string nomeArmazenado(const char* codigo) {
    // This is an EXPECT because a fatal ASSERT can be used only in functions that return void. If
    // the code is missing the test fails but still goes on to read a value.
    EXPECT_TRUE(dm().taMunicipio.findKey({codigo})) << codigo;
    return dm().taMunicipio.value("NoMunicipio");
  }
};

// The unnamed namespace keeps this type apart from the type of the same name in the absence tests.
struct Caso1 {
  std::string valor;
  const char* esperado;
};

TEST_F(RegrasCepMunicipio, PostalCode) {
  // Outer blanks are removed before the length is checked, so the ten characters of " 01001000 "
  // pass. Eight zeros count as empty and give 0081, but seven zeros are first of all too short and
  // give 0040. "01001-00" has eight characters and still fails, because of the hyphen.
  const Caso1 casos[] = {
      {"", "0081"},         {"00000000", "0081"}, {"0000000", "0040"},  {"00123456", "0080"},
      {"01001000", "0000"}, {" 01001000 ", "0000"}, {"0100100", "0040"}, {"010010000", "X"},
      {"01001-00", "0040"},
  };
  for (const auto& c : casos) CONFERE(ValidaCep(c.valor), c.esperado, '"' << c.valor << '"');
}

TEST_F(RegrasCepMunicipio, MunicipalityCodesLookedUpInTheTable) {
  // Empty and seven zeros both mean that no municipality was given, 0092. "3599999" has the right
  // form but no row in the table, which gives 0090.
  const Caso1 municipio[] = {
      {"", "0092"},      {"0000000", "0092"}, {"355030", "0040"}, {"35503080", "X"},
      {"35", "0040"},    {"3599999", "0090"}, {"3550308", "0000"}, {" 5300108 ", "0000"},
  };
  for (const auto& c : municipio) CONFERE(ValidaMunicipio(c.valor), c.esperado, '"' << c.valor << '"');

  // The workplace rule has no code of its own for a missing municipality: an empty value fails on
  // its length with 0040, and zeros are looked up like another code and not found, 0090.
  const Caso1 trabalho[] = {{"", "0040"}, {"0000000", "0090"}, {"3599999", "0090"}, {"1200401", "0000"}};
  for (const auto& c : trabalho) CONFERE(ValidaMunicipioTrabalho(c.valor), c.esperado, '"' << c.valor << '"');

  // The municipality found stays current, on the primary index even when a
  // caller left the table on another order.
  std::string brasilia = nomeArmazenado("5300108");
  // The name had to be read before this line. findKey searches the active index, so with the table
  // ordered by name a search for "5300108" would look among the names.
  dm().taMunicipio.setIndexFieldNames("NoMunicipio");
  ASSERT_EQ(ValidaMunicipio("5300108"), "0000");
  EXPECT_EQ(dm().taMunicipio.value("NoMunicipio"), brasilia);
  EXPECT_EQ(dm().taMunicipio.value("CoMunicipio"), "5300108");
}

TEST_F(RegrasCepMunicipio, MunicipalityNameAgainstTheCurrentRow) {
  // The name is read before the loop, because the lookup moves the table to another row.
  std::string adamantina = nomeArmazenado("3500105");
  // The comparison respects upper and lower case, so "Sao Paulo" gives 3666 where "SAO PAULO"
  // passes. The other failures come from the text itself: 0093 when empty, 0010 for "SP", 0020 for
  // the accent.
  const struct {
    const char* municipio;
    std::string nome;
    const char* esperado;
  } casos[] = {
      {"3500105", adamantina, "0000"},
      {"3500105", " " + adamantina + " ", "0000"},
      {"3500204", adamantina, "3666"},      // another municipality's name
      {"3550308", "SAO PAULO", "0000"},     // the stored name is upper case, unaccented
      {"3550308", "Sao Paulo", "3666"},
      {"3550308", cp("São Paulo"), "0020"}, // free text has no accents
      {"3550308", "SP", "0010"},
      {"3550308", "", "0093"},
  };
  for (const auto& c : casos) {
    // The name rule receives no municipality code and compares with the current row, so this
    // lookup must come first. It is an ASSERT because after a failed lookup the name would be
    // compared with the wrong municipality.
    ASSERT_EQ(ValidaMunicipio(c.municipio), "0000");
    // The rule trims its argument in place, so it needs a copy that can be changed. The check
    // after the call shows that the trimmed text is left there even when the name is refused.
    std::string nome = c.nome;
    CONFERE(ValidaNomeMunicipio(nome), c.esperado, c.municipio << " \"" << c.nome << '"');
    EXPECT_EQ(nome, Apara(c.nome));
  }
}

TEST_F(RegrasCepMunicipio, StateAbbreviation) {
  // Case and outer blanks do not matter here. "00" counts as not given, 0101 like the empty text,
  // while an unknown or incomplete abbreviation gives 0100.
  const Caso1 casos[] = {{"SP", "0000"}, {"sp", "0000"}, {"Rj", "0000"}, {" df ", "0000"},
                         {"XX", "0100"}, {"S", "0100"}, {"", "0101"},   {"00", "0101"}};
  for (const auto& c : casos) {
    CONFERE(ValidaUf(c.valor), c.esperado, '"' << c.valor << '"');
    // Back on the primary index: the state code finds its row.
    EXPECT_TRUE(dm().taUF.findKey({"53"}));
    EXPECT_EQ(dm().taUF.value("SgUf"), "DF");
  }

  // The state comes from the first two digits of the municipality: 3550308 belongs to state 35, so
  // "SP" passes and "RJ" gives 0091. Unlike the rule above, this one does not accept "sp". If
  // either side is missing, or the prefix has no state as with 99, there is nothing to compare and
  // the pair passes.
  const struct {
    std::string municipio, sigla;
    const char* esperado;
  } municipio[] = {
      {"3550308", "SP", "0000"}, {"3550308", "RJ", "0091"}, {"3550308", "sp", "0091"},
      {"3550308", "SP ", "0091"},  // the abbreviation is compared as given
      {"", "RJ", "0000"},        {"0000000", "RJ", "0000"}, {"3550308", "", "0000"},
      {"9950308", "SP", "0000"},  // no such state
      {"5300108", "DF", "0000"},
  };
  for (const auto& c : municipio)
    CONFERE(ValidaUfMunicipio(campo::Municipio{c.municipio}, campo::SiglaUf{c.sigla}), c.esperado,
            c.municipio << " \"" << c.sigla << '"');
}

// Shared by the tests on the shipped tables and by those on the altered rows further down.
struct CasoCep {
  std::string cep, municipio;
  const char* esperado;
};

// The flag is a separate argument so that the same row can be run under both of its values.
void confereCepMunicipio(const CasoCep& c, SemCepMunicipal sem) {
  CONFERE(ValidaCepMunicipio(campo::Cep{c.cep}, campo::Municipio{c.municipio}, sem), c.esperado,
          '"' << c.cep << "\" \"" << c.municipio << '"');
}

TEST_F(RegrasCepMunicipio, PostalCodeWithinTheMunicipalityRangesOrTheStateExceptions) {
  // A missing CEP or municipality passes before the table is read. After that a CEP passes if it
  // lies in a range of the municipality or, failing that, in the exceptions of its state. For
  // Brasilia, 72850 falls between the two ranges but inside 70640 to 73499, so it passes; 73700 is
  // outside both and gives 0082.
  const CasoCep casos[] = {
      {"", "3550308", "0000"},
      {"00000000", "3550308", "0000"},
      {"01001000", "", "0000"},
      {"01001000", "0000000", "0000"},
      {"01001000", "3599999", "0090"},  // a code missing from the table
      {"01001000", "3550308", "0000"},
      {"19999999", "3550308", "0000"},
      {"20000000", "3550308", "0082"},
      // Goiania: ranges 72800-72999 and 73700-76799.
      {"72999999", "5208707", "0000"},  // last CEP of the first range
      {"73000000", "5208707", "0082"},  // the next one: no exception of state 52 holds it
      {"73699999", "5208707", "0082"},
      {"73700000", "5208707", "0000"},
      {"76799999", "5208707", "0000"},
      // Brasilia: ranges 70000-72799 and 73000-73699; state 53 also takes 70640 to 73499.
      {"72850000", "5300108", "0000"},
      {"73500000", "5300108", "0000"},
      {"73700000", "5300108", "0082"},
      // Porto Velho: 76800-76999, and 78939 of the exceptions of state 11.
      {"78939000", "1100205", "0000"},
      {"78940000", "1100205", "0082"},
      // Rio Branco: state 12 has no exceptions.
      {"69800000", "1200401", "0082"},
      {"69900000", "1200401", "0000"},
  };
  for (const auto& c : casos) {
    confereCepMunicipio(c, SemCepMunicipal::ConsultaExcecoes);
    confereCepMunicipio(c, SemCepMunicipal::Aceita);  // the flag only matters without a municipal CEP
  }

  // Here the exceptions are asked directly, without the municipality's own ranges. The state is
  // the first two digits, so 2504009 uses state 25, where 58124000 and 58978999 pass and the CEP
  // just outside either one gives 0082. A CEP with a letter is not judged, and a state without
  // exceptions, 99, accepts none.
  const CasoCep excecoes[] = {
      {"78939000", "1100205", "0000"}, {"78939000", "1200401", "0082"}, {"58124000", "2504009", "0000"},
      {"58978999", "2504009", "0000"}, {"58979000", "2504009", "0082"}, {"58123999", "2504009", "0082"},
      {"09000000", "3550308", "0000"}, {"11300000", "3550308", "0000"}, {"19301000", "3550308", "0082"},
      {"0900000A", "3550308", "0000"}, {"09000000", "", "0000"},         {"09000000", "9900000", "0082"},
  };
  for (const auto& c : excecoes)
    CONFERE(ValidaCepExcecaoUf(campo::Cep{c.cep}, campo::Municipio{c.municipio}), c.esperado,
            '"' << c.cep << "\" \"" << c.municipio << '"');
}

TEST_F(RegrasCepMunicipio, PostalCodeWithinTheStateRanges) {
  // A state may have more than one range: in state 52, 72850000 and 73700000 pass but 73000000
  // between them gives 0083. State 99 has no ranges and refuses the CEP, whereas an empty state or
  // "00" means that there is nothing to compare.
  const struct {
    std::string cep, uf;
    const char* esperado;
  } casos[] = {
      {"01001000", "35", "0000"}, {"20000000", "35", "0083"}, {"72850000", "52", "0000"},
      {"73000000", "52", "0083"}, {"73700000", "52", "0000"}, {"69300000", "13", "0083"},
      {"69400000", "13", "0000"}, {"01001000", "99", "0083"},  // a state without ranges
      {"", "35", "0000"},         {"00000000", "35", "0000"}, {"0100100A", "35", "0000"},
      {"01001000", "", "0000"},   {"01001000", "00", "0000"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaCepUf(campo::Cep{c.cep}, campo::CodigoUf{c.uf}), c.esperado,
            '"' << c.cep << "\" \"" << c.uf << '"');
}

TEST_F(RegrasCepMunicipio, AreaCodeAndTelephone) {
  // Empty, zeros and a letter share one code, 3674; outer blanks are ignored.
  const Caso1 ddd[] = {{"", "3674"}, {"00", "3674"}, {"1A", "3674"}, {"11", "0000"}, {" 61 ", "0000"}};
  for (const auto& c : ddd) CONFERE(ValidaDdd(c.valor), c.esperado, '"' << c.valor << '"');

  // Seven or nine digits give 3101. Empty text gives 3674 and not the length code, as do eight
  // zeros or a letter among eight characters.
  const Caso1 telefone[] = {{"", "3674"},         {"1234567", "3101"},  {"123456789", "3101"},
                            {"00000000", "3674"}, {"1234567A", "3674"}, {" 32345678 ", "0000"}};
  for (const auto& c : telefone) CONFERE(ValidaTelefone(c.valor), c.esperado, '"' << c.valor << '"');

  // Area code and number must come together. Both missing gives 3102 and one missing gives 3101,
  // with zeros counting as missing: "00" with "32345678" is a number without an area code.
  const struct {
    std::string ddd, telefone;
    const char* esperado;
  } completo[] = {
      {"", "", "3102"},       {"00", "00000000", "3102"}, {"61", "", "3101"},
      {"", "32345678", "3101"}, {"00", "32345678", "3101"}, {"61", "32345678", "0000"},
  };
  for (const auto& c : completo)
    CONFERE(ValidaTelefoneCompleto(campo::Ddd{c.ddd}, campo::Telefone{c.telefone}), c.esperado,
            '"' << c.ddd << "\" \"" << c.telefone << '"');
}

TEST_F(RegrasCepMunicipio, AreaCodeOfTheState) {
  // One area code can serve two states, as 61 does for 52 and 53. The codes of a state need not be
  // continuous with their neighbours: in state 31, 38 passes and 36 gives 0402. Missing or
  // unreadable values on either side pass, since other rules report them.
  const struct {
    std::string ddd, uf;
    const char* esperado;
  } casos[] = {
      {"61", "52", "0000"}, {"61", "53", "0000"}, {"62", "53", "0402"}, {"36", "31", "0402"},
      {"38", "31", "0000"}, {"99", "34", "0000"},  // state 34 is not in the table: any area code
      {"11", "35", "0000"}, {"19", "35", "0000"}, {"21", "35", "0402"}, {"00", "35", "0000"},
      {"", "35", "0000"},   {"1A", "35", "0000"}, {"11", "", "0000"},   {"11", "00", "0000"},
      {"11", "3A", "0000"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaDddUf(campo::Ddd{c.ddd}, campo::CodigoUf{c.uf}), c.esperado,
            '"' << c.ddd << "\" \"" << c.uf << '"');
}

// Municipalities with one CEP for their whole area (InFaixa "0"): Sao Paulo
// with its own CEP, Adamantina without one recorded.
class RegrasCepMunicipal : public gdlumo_test::RegrasTeste {
protected:
  // This runs once for the suite, so the altered rows stay in place for its tests. It has to call
  // the base version itself, because this static function hides it and the framework would call
  // just this one.
  static void SetUpTestSuite() {
    RegrasTeste::SetUpTestSuite();
    auto& munic = dm().taMunicipio;
    // The CEP is recorded with five digits, "01310", not eight. The empty one stands for a
    // municipality with a single CEP that nobody recorded.
    for (auto [codigo, cep] : {std::pair{"3550308", "01310"}, std::pair{"3500105", ""}}) {
      ASSERT_TRUE(munic.findKey({codigo}));
      // The row must be found and put in edit mode before its fields are set, and post() is what
      // stores the change.
      munic.edit();
      munic.setValue("InFaixa", "0");
      munic.setValue("CoCep", cep);
      munic.post();
    }
  }
};

TEST_F(RegrasCepMunicipal, OneCepForTheWholeMunicipality) {
  // The first five digits of the CEP are compared with the recorded one: 01310100 matches "01310".
  // 01001000 does not, and state 35 has no exception for it, so it gives 0082 even under Aceita;
  // 09000123 differs too but is saved by an exception. With no CEP recorded, Aceita lets 20000000
  // through for Adamantina, while ConsultaExcecoes refuses it and still takes 17800000.
  const struct {
    CasoCep caso;
    SemCepMunicipal sem;
  } casos[] = {
      {{"01310100", "3550308", "0000"}, SemCepMunicipal::ConsultaExcecoes},
      {{"01001000", "3550308", "0082"}, SemCepMunicipal::Aceita},  // its own CEP differs: the exceptions
      {{"09000123", "3550308", "0000"}, SemCepMunicipal::ConsultaExcecoes},
      {{"12000000", "3550308", "0000"}, SemCepMunicipal::ConsultaExcecoes},
      {{"17800000", "3500105", "0000"}, SemCepMunicipal::Aceita},
      {{"20000000", "3500105", "0000"}, SemCepMunicipal::Aceita},
      {{"20000000", "3500105", "0082"}, SemCepMunicipal::ConsultaExcecoes},
      {{"17800000", "3500105", "0000"}, SemCepMunicipal::ConsultaExcecoes},
  };
  for (const auto& c : casos) confereCepMunicipio(c.caso, c.sem);
}

} // namespace
