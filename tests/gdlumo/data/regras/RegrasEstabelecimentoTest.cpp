// Establishment data rules: activity and legal nature on the shipped tables
// and against the company name, data-base month, nil declaration, the meal
// programme, size, Simples and the closing of the activity.
#include "gdlumo/data/regras/RegrasEstabelecimento.h"
#include "RegrasTeste.h"

using namespace gdlumo;

namespace {

// Checks single codes first, then the combinations in which one answer limits another, such as a
// nil declaration that lifts the need for a data-base month. ValidaCnae throws when the code
// tables are not open, so these cases depend on the shared fixture and cannot move to a plain
// TEST. The rules do not treat blanks alike: some trim the text and others compare it exactly, and
// the rows with padded values pin down which does what.
class RegrasEstabelecimento : public gdlumo_test::RegrasTeste {};

struct Caso1 {
  std::string valor;
  const char* esperado;
};

TEST_F(RegrasEstabelecimento, ActivityAndLegalNatureCodes) {
  // Empty and all zeros share 0360, and a full-length code that the table does not hold gives
  // 0361. The length is therefore settled before the lookup: "471130" gives 0040, not 0361.
  const Caso1 cnae[] = {{"", "0360"},         {"0000000", "0360"}, {"471130", "0040"}, {"47113020", "X"},
                        {"4711302", "0000"},  {" 8411600 ", "0000"}, {"8112500", "0000"}, {"9999999", "0361"}};
  for (const auto& c : cnae) CONFERE(ValidaCnae(c.valor), c.esperado, '"' << c.valor << '"');

  // Same order as for the activity, on four digits; a letter inside the right length gives 0040
  // and is not looked up as an unknown code.
  const Caso1 natureza[] = {{"", "0370"},     {"0000", "0370"}, {"103", "0040"},  {"10311", "X"},
                            {"1031", "0000"}, {"2062", "0000"}, {"9999", "0371"}, {"10A1", "0040"}};
  for (const auto& c : natureza) CONFERE(ValidaNaturezaJuridica(c.valor), c.esperado, '"' << c.valor << '"');
}

TEST_F(RegrasEstabelecimento, PrefectureAndCondominiumNames) {
  // Each name goes through two independent rules, so one row can fail in one and pass in the
  // other: " pref. " with 2062 and 8411600 breaks the legal nature but not the activity. Case and
  // outer blanks do not matter. A name that begins with PREFEITURA counts as a prefecture, while
  // PREF and "PREF." count only as the whole name. For condominium names 8112500 passes and
  // 4711302 gives 0362, where a prefecture gets 0363.
  const struct {
    std::string nome, natureza, cnae;
    const char *prefeitura, *condominio;  // ValidaNaturezaPrefeitura, ValidaCnaeRazaoSocial
  } casos[] = {
      {"PREFEITURA MUNICIPAL DE ITU", "1031", "8411600", "0000", "0000"},
      {"Prefeitura de Itu", "2062", "4711302", "0372", "0363"},
      {" pref. ", "2062", "8411600", "0372", "0000"},
      {"PREF", "1031", "4711302", "0000", "0363"},
      {"PREF. MUNICIPAL", "2062", "4711302", "0000", "0000"},  // only the whole name "PREF."
      {"PREFEITO JOSE", "2062", "4711302", "0000", "0000"},
      {"CONDOMINIO EDIFICIO SOL", "2062", "4711302", "0000", "0362"},
      {"Edificio Sol", "2062", "8112500", "0000", "0000"},
      {"CONDOMINIO", "2062", "8112500", "0000", "0000"},
      {"EDIFICI SOL", "2062", "4711302", "0000", "0000"},
      {"ACME LTDA", "2062", "4711302", "0000", "0000"},
  };
  for (const auto& c : casos) {
    CONFERE(ValidaNaturezaPrefeitura(campo::NaturezaJuridica{c.natureza}, campo::RazaoSocial{c.nome}), c.prefeitura,
            '"' << c.nome << "\" " << c.natureza);
    CONFERE(ValidaCnaeRazaoSocial(campo::Cnae{c.cnae}, campo::RazaoSocial{c.nome}), c.condominio,
            '"' << c.nome << "\" " << c.cnae);
  }
}

TEST_F(RegrasEstabelecimento, DataBaseMonthAndNilDeclaration) {
  // "00" passes here as a form; whether a month may be left out is decided by
  // ValidaMesDataBaseObrigatorio.
  const Caso1 mes[] = {{"", "0030"},   {"00", "0000"}, {"01", "0000"}, {"12", "0000"},
                       {"13", "0071"}, {"1", "0040"},  {"123", "X"},   {"A1", "0040"}};
  for (const auto& c : mes) CONFERE(ValidaMesDataBase(c.valor), c.esperado, '"' << c.valor << '"');

  // "00" is refused unless the declaration is nil. An empty month passes because ValidaMesDataBase
  // already answers 0030 for it.
  const struct {
    std::string mes, negativa;
    const char* esperado;
  } obrigatorio[] = {{"00", "0", "0070"}, {"00", "1", "0000"}, {"05", "0", "0000"}, {"", "0", "0000"}};
  for (const auto& c : obrigatorio)
    CONFERE(ValidaMesDataBaseObrigatorio(campo::MesDataBase{c.mes}, campo::IndicadorNegativa{c.negativa}),
            c.esperado, c.mes << ' ' << c.negativa);

  // A wrong digit and an empty text share 0140, a letter gives 0040, and a second character gives
  // "X" even though "01" has the value 1.
  const Caso1 negativa[] = {{"", "0140"}, {"0", "0000"}, {"1", "0000"}, {"2", "0140"}, {"01", "X"}, {"N", "0040"}};
  for (const auto& c : negativa) CONFERE(ValidaIndicadorNegativa(c.valor), c.esperado, '"' << c.valor << '"');

  // A nil declaration needs a registration of type 1 in these rows and a linked CEI of fourteen
  // zeros. Outside a nil declaration neither is looked at, as the first row shows with type 3.
  const struct {
    std::string negativa, tipo, vinculado;
    const char* esperado;
  } inscricao[] = {
      {"0", "3", "", "0000"},
      {"1", "3", "00000000000000", "0133"},
      {"1", "1", "", "0133"},  // an empty linked CEI counts as present
      {"1", "1", "00000000000000", "0000"},
      {"1", "1", "00123456789010", "0133"},
  };
  for (const auto& c : inscricao)
    CONFERE(ValidaNegativaInscricao(campo::IndicadorNegativa{c.negativa}, campo::TipoInscricao{c.tipo},
                                    campo::CeiVinculado{c.vinculado}),
            c.esperado, c.negativa << ' ' << c.tipo << " \"" << c.vinculado << '"');
}

TEST_F(RegrasEstabelecimento, MealProgramme) {
  // A letter gets 3602 like a wrong digit, unlike the nil indicator, where it gives 0040.
  const Caso1 participa[] = {{"", "3608"}, {"1", "0000"}, {" 2 ", "0000"}, {"3", "3602"}, {"S", "3602"}};
  for (const auto& c : participa) CONFERE(ValidaParticipaPat(c.valor), c.esperado, '"' << c.valor << '"');

  const Caso1 quantidade[] = {{"", "0000"}, {"000010", "0000"}, {"10", "0040"}, {"0000100", "X"}};
  for (const auto& c : quantidade)
    CONFERE(ValidaQuantidadeVinculosPat(c.valor), c.esperado, '"' << c.valor << '"');

  // Only the answer "2" makes the counts matter: "9" with ten employees passes, since
  // ValidaParticipaPat refuses that answer. Counts are compared as numbers, so " 1" is one
  // employee despite its short form, and an empty text is zero.
  const struct {
    std::string participa, menor5, maior5;
    const char* esperado;
  } vinculos[] = {
      {"1", "000010", "000020", "0000"}, {"2", "000000", "000001", "3525"}, {"2", "000000", "000000", "0000"},
      {"2", " 1", "", "3525"},           {"2", "", "", "0000"},             {"9", "000010", "", "0000"},
  };
  for (const auto& c : vinculos)
    CONFERE(ValidaVinculosPat(campo::ParticipaPat{c.participa}, campo::VinculosPatMenor5{c.menor5},
                              campo::VinculosPatMaior5{c.maior5}),
            c.esperado, c.participa << " \"" << c.menor5 << "\" \"" << c.maior5 << '"');

  // The limit of 100 is inclusive, and the three-digit width is checked apart from the value: "50"
  // gives 0040 although it is in range.
  const Caso1 percentual[] = {{"", "0000"}, {"000", "0000"}, {"100", "0000"}, {"101", "3521"},
                              {"50", "0040"}, {"0100", "X"}};
  for (const auto& c : percentual) CONFERE(ValidaPercentualPat(c.valor), c.esperado, '"' << c.valor << '"');

  // The empty third value shows that a missing percentage counts as zero.
  PercentuaisPat nenhum{"000", "000", "", "000", "000", "000"};
  // Only the sixth value is filled, so a rule that skipped the last field would fail the
  // non-participant case.
  PercentuaisPat um{"000", "000", "000", "000", "000", "001"};
  // The values add up to 200, yet the row passes for a participant: no limit is put on the sum.
  PercentuaisPat muitos{"100", "100", "000", "000", "000", "000"};
  CONFERE(ValidaPercentuaisPat(campo::ParticipaPat{"1"}, muitos), "0000", "participant");
  CONFERE(ValidaPercentuaisPat(campo::ParticipaPat{"1"}, nenhum), "0000", "participant");
  CONFERE(ValidaPercentuaisPat(campo::ParticipaPat{"2"}, um), "3526", "non-participant");
  CONFERE(ValidaPercentuaisPat(campo::ParticipaPat{"2"}, nenhum), "0000", "non-participant");
  // An empty answer is treated like "2" here, whereas ValidaVinculosPat lets answers other than
  // "2" pass.
  CONFERE(ValidaPercentuaisPat(campo::ParticipaPat{""}, um), "3526", "no answer");
}

TEST_F(RegrasEstabelecimento, SizeSimplesAndActivity) {
  // The text is compared untrimmed, so " 1" is refused while ValidaParticipaPat accepts " 2 ".
  const Caso1 porte[] = {{"1", "0000"}, {"4", "0000"}, {"5", "3124"}, {"", "3124"}, {" 1", "3124"}};
  for (const auto& c : porte) CONFERE(ValidaPorte(c.valor), c.esperado, '"' << c.valor << '"');

  const Caso1 simples[] = {{"1", "0000"}, {"2", "0000"}, {"0", "3604"}, {"", "3604"}};
  for (const auto& c : simples) CONFERE(ValidaOptanteSimples(c.valor), c.esperado, '"' << c.valor << '"');

  // Size 3 goes only with an explicit "2": an empty Simples answer gives 3125, just as "1" does.
  const struct {
    std::string optante, porte;
    const char* esperado;
  } simplesPorte[] = {{"1", "3", "3125"}, {"2", "3", "0000"}, {"1", "2", "0000"}, {"", "3", "3125"}};
  for (const auto& c : simplesPorte)
    CONFERE(ValidaSimplesPorte(campo::OptanteSimples{c.optante}, campo::Porte{c.porte}), c.esperado,
            c.optante << ' ' << c.porte);

  const Caso1 atividade[] = {{"1", "0000"}, {"2", "0000"}, {"3", "3668"}, {"", "3668"}};
  for (const auto& c : atividade) CONFERE(ValidaAtividadeAnoBase(c.valor), c.esperado, '"' << c.valor << '"');
}

TEST_F(RegrasEstabelecimento, ClosingOfTheActivity) {
  // With indicator "1" the date may fall from 1 January of the given year to 31 December of the
  // next, so 2009 accepts 31122010 and refuses 01012011. With other indicators a full date gives
  // 3515, but a short text such as "1506" passes. The variant changes the empty date: without a
  // closing it passes under Nao and gives 3514 under Sim, where eight zeros must be written.
  const struct {
    std::string indicador, data, ano;
    VarianteArquivo variante;
    const char* esperado;
  } casos[] = {
      {"1", "01012009", "2009", VarianteArquivo::Nao, "0000"},
      {"1", "31122010", "2009", VarianteArquivo::Nao, "0000"},
      {"1", "31122008", "2009", VarianteArquivo::Nao, "3516"},
      {"1", "01012011", "2009", VarianteArquivo::Nao, "3516"},
      {"1", "15062010", "2010", VarianteArquivo::Nao, "0000"},  // the year given, not the base year
      {"1", "15062009", "2010", VarianteArquivo::Nao, "3516"},
      {"1", "", "2009", VarianteArquivo::Nao, "3513"},
      {"1", "00000000", "2009", VarianteArquivo::Nao, "3513"},
      {"1", "0101209", "2009", VarianteArquivo::Nao, "0040"},
      {"1", "010120090", "2009", VarianteArquivo::Nao, "X"},
      {"1", "30022009", "2009", VarianteArquivo::Nao, "3514"},
      {"1", " 01012009 ", "2009", VarianteArquivo::Nao, "0000"},
      {"0", "15062009", "2009", VarianteArquivo::Nao, "3515"},
      {"0", "00000000", "2009", VarianteArquivo::Nao, "0000"},
      {"0", "", "2009", VarianteArquivo::Nao, "0000"},
      {"0", "1506", "2009", VarianteArquivo::Nao, "0000"},
      {"2", "15062009", "2009", VarianteArquivo::Nao, "3515"},
      {"0", "", "2009", VarianteArquivo::Sim, "3514"},
      {"0", "00000000", "2009", VarianteArquivo::Sim, "0000"},
      {"0", "15062009", "2009", VarianteArquivo::Sim, "3515"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaEncerramentoAtividade(campo::IndicadorEncerramento{c.indicador}, campo::DataEncerramento{c.data},
                                        campo::Ano{c.ano}, c.variante),
            c.esperado, c.indicador << " \"" << c.data << "\" " << c.ano);
}

} // namespace
