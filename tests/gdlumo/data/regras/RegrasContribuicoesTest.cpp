// Union and association contribution rules: each kind's CNPJ (branches, the
// establishment itself, banks), the centralising CNPJ, the union tables,
// values with and without beneficiary, and membership.
#include "gdlumo/data/regras/RegrasContribuicoes.h"
#include "RegrasTeste.h"

using namespace gdlumo;

namespace {

constexpr const char* kCnpj = "11222333000181";       // head office, CNPJ only
constexpr const char* kFilial = "11222333000262";     // a branch of the same root
// The root is 00010009, different from kCnpj, so it cannot stand in for a branch or head office of
// that establishment.
constexpr const char* kCnpjCei = "00010009000183";    // head office, CNPJ and CEI
// Its root, 11444777, makes it the unrelated company in the tests: neither the establishment nor
// one of its branches.
constexpr const char* kOutraRaiz = "11444777000161";

class RegrasContribuicoes : public gdlumo_test::RegrasTeste {
protected:
  // One employers' union and one workers' union in the tables.
  static void SetUpTestSuite() {
    // The base set-up has to be called here, because this function hides it. The rows added
    // afterwards stay for the whole suite.
    RegrasTeste::SetUpTestSuite();
    auto& empreg = dm().tbEmpreg;
    empreg.insert();
    empreg.setValue("CoCnpjEmpregador", kCnpj);
    empreg.post();
    auto& trab = dm().tbTrab;
    // The workers' table gets a different CNPJ from the employers' table, so a rule that searched
    // the wrong one would fail both its accepted and its refused case.
    trab.insert();
    trab.setValue("CoCnpjTrabalhadores", kOutraRaiz);
    trab.post();
  }
};

TEST_F(RegrasContribuicoes, CnpjOfEachKind) {
  // Digits nine to twelve are the branch. The associativa, assistencial and confederativa kinds
  // refuse a branch other than 0001, each with its own code, while the sindical kind accepts 0042
  // in "11222333004250". A head office does not return 0000: kCnpj gives 0051 and kCnpjCei 0050
  // for the four kinds. 0059 for "00123456000100" shows that a head office number is still
  // checked.
  const struct {
    std::string cnpj;
    const char *sindical, *associativa, *assistencial, *confederativa;
  } casos[] = {
      {"11222333004250", "0000", "3684", "3690", "3692"},  // the registry's branch
      {kFilial, "0059", "3684", "3690", "3692"},
      {kCnpj, "0051", "0051", "0051", "0051"},
      {kCnpjCei, "0050", "0050", "0050", "0050"},
      {"00123456000100", "0059", "0059", "0059", "0059"},
      {"", "0040", "0040", "0040", "0040"},
      {"1122233300018", "0040", "0040", "0040", "0040"},
      {"112223330001810", "X", "X", "X", "X"},
  };
  for (const auto& c : casos) {
    campo::CnpjContribuicao cnpj{c.cnpj};
    // Both record types share one set of expected codes, so the record type must not change the
    // result of this rule.
    for (auto registro : {Registro::Estabelecimento, Registro::Empregado}) {
      CONFERE(ValidaCnpjContribuicao(cnpj, TipoContribuicao::Sindical, registro, PermiteZeros::Nao), c.sindical,
              "sindical " << c.cnpj);
      CONFERE(ValidaCnpjContribuicao(cnpj, TipoContribuicao::Associativa, registro, PermiteZeros::Nao),
              c.associativa, "associativa " << c.cnpj);
      CONFERE(ValidaCnpjContribuicao(cnpj, TipoContribuicao::Assistencial, registro, PermiteZeros::Nao),
              c.assistencial, "assistencial " << c.cnpj);
      CONFERE(ValidaCnpjContribuicao(cnpj, TipoContribuicao::Confederativa, registro, PermiteZeros::Nao),
              c.confederativa, "confederativa " << c.cnpj);
    }
  }
  // Fourteen zeros are a value of their own, accepted or refused by the flag. They differ from the
  // empty text, which fails on its length with 0040.
  campo::CnpjContribuicao zeros{"00000000000000"};
  CONFERE(ValidaCnpjContribuicao(zeros, TipoContribuicao::Sindical, Registro::Empregado, PermiteZeros::Nao), "3746",
          "zeros not allowed");
  CONFERE(ValidaCnpjContribuicao(zeros, TipoContribuicao::Sindical, Registro::Empregado, PermiteZeros::Sim), "0000",
          "zeros allowed");

  // The establishment is kCnpj in all rows. Using its own number gives 3742 on the establishment
  // record and 3743 on the employee record, but a bank gives 3741 on both. An empty CNPJ passes
  // here, as its format is the business of the rule above.
  const struct {
    std::string cnpj;
    Registro registro;
    const char* esperado;
  } proibido[] = {
      {kCnpj, Registro::Estabelecimento, "3742"}, {kCnpj, Registro::Empregado, "3743"},
      {"00000000000191", Registro::Estabelecimento, "3741"}, {"00000000000191", Registro::Empregado, "3741"},
      {"00360305000104", Registro::Empregado, "3741"},       {kOutraRaiz, Registro::Empregado, "0000"},
      {"", Registro::Empregado, "0000"},
  };
  for (const auto& c : proibido)
    CONFERE(ValidaCnpjContribuicaoProibido(campo::CnpjContribuicao{c.cnpj}, campo::Inscricao{kCnpj}, c.registro),
            c.esperado, c.cnpj);
}

TEST_F(RegrasContribuicoes, CentralisingCnpj) {
  // The centralising CNPJ must share the first eight digits with the establishment and yet be
  // another number: kFilial gives 0051, kCnpj itself 3742 and another root 3740. A shared root
  // does not excuse the number check, as "11222333000299" with 0059 shows. Allowing zeros does not
  // allow an empty value.
  const struct {
    std::string cnpj;
    PermiteZeros zeros;
    const char* esperado;
  } casos[] = {
      {kFilial, PermiteZeros::Nao, "0051"},          {kCnpj, PermiteZeros::Nao, "3742"},
      {kOutraRaiz, PermiteZeros::Nao, "3740"},       {"11222333000299", PermiteZeros::Nao, "0059"},
      {"00000000000000", PermiteZeros::Nao, "3746"}, {"00000000000000", PermiteZeros::Sim, "0000"},
      {"", PermiteZeros::Sim, "0040"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaCnpjCentralizada(campo::CnpjCentralizada{c.cnpj}, campo::Inscricao{kCnpj}, c.zeros), c.esperado,
            c.cnpj);
  // This case stands apart from the table because the roots must match: a CNPJ starting with
  // 00010009 needs kCnpjCei as the establishment.
  CONFERE(ValidaCnpjCentralizada(campo::CnpjCentralizada{"00010009000264"}, campo::Inscricao{kCnpjCei},
                                 PermiteZeros::Nao),
          "0050", "same root, a CNPJ that also passes the CEI check");

  // The indicator and the CNPJ must agree: "1" needs a centralising CNPJ and "2" needs none,
  // otherwise 3725. Registration type 3 cannot have one at all, 3719. Zeros count as no CNPJ under
  // VarianteArquivo::Sim, but as a filled field under Nao, which is why the same zeros with "2"
  // pass in one and fail in the other.
  const struct {
    std::string tipo, cnpj, centralizada;
    VarianteArquivo variante;
    const char* esperado;
  } centralizadora[] = {
      {"3", kFilial, "1", VarianteArquivo::Nao, "3719"},
      {"1", "", "1", VarianteArquivo::Nao, "3725"},
      {"1", kFilial, "2", VarianteArquivo::Nao, "3725"},
      {"1", kFilial, "1", VarianteArquivo::Nao, "0000"},
      {"1", "", "2", VarianteArquivo::Nao, "0000"},
      {"1", "00000000000000", "2", VarianteArquivo::Sim, "0000"},
      {"1", "00000000000000", "2", VarianteArquivo::Nao, "3725"},
      {"3", "00000000000000", "2", VarianteArquivo::Sim, "0000"},
  };
  for (const auto& c : centralizadora)
    CONFERE(ValidaCentralizadora(campo::TipoInscricao{c.tipo}, campo::CnpjCentralizada{c.cnpj},
                                 campo::IndicadorCentralizada{c.centralizada}, c.variante),
            c.esperado, c.tipo << " \"" << c.cnpj << "\" " << c.centralizada);
}

TEST_F(RegrasContribuicoes, UnionOrCentralised) {
  // With neither CNPJ given the result is 3687, unless negativa is "1" or the row has an excuse
  // such as optanteSimples "1" with natureza "1031". That option alone is not enough: with an
  // empty natureza it still fails. The last row shows zeros counting as missing under
  // VarianteArquivo::Sim.
  const struct {
    // Fields are named in the rows because most are plain text and easy to swap. They must follow
    // the order of the declaration, and a row that leaves out variante takes its default.
    SindicalOuCentralizada e;
    const char* esperado;
  } casos[] = {
      {{.cnpjSindical = "", .cnpjCentralizada = "", .negativa = "0", .optanteSimples = "2", .natureza = "2062"},
       "3687"},
      {{.cnpjSindical = "", .cnpjCentralizada = "", .negativa = "1", .optanteSimples = "2", .natureza = "2062"},
       "0000"},
      {{.cnpjSindical = "", .cnpjCentralizada = "", .negativa = "0", .optanteSimples = "1", .natureza = "1031"},
       "0000"},
      {{.cnpjSindical = "", .cnpjCentralizada = "", .negativa = "0", .optanteSimples = "2", .natureza = "3999"},
       "3687"},
      {{.cnpjSindical = "", .cnpjCentralizada = "", .negativa = "0", .optanteSimples = "1", .natureza = ""}, "3687"},
      {{.cnpjSindical = kOutraRaiz, .cnpjCentralizada = "", .negativa = "0", .optanteSimples = "2",
        .natureza = "2062"},
       "0000"},
      {{.cnpjSindical = "00000000000000", .cnpjCentralizada = "00000000000000", .negativa = "0",
        .variante = VarianteArquivo::Sim, .optanteSimples = "2", .natureza = "2062"},
       "3687"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaSindicalOuCentralizada(c.e), c.esperado,
            '"' << c.e.cnpjSindical << "\" \"" << c.e.cnpjCentralizada << "\" " << c.e.negativa << ' '
                << c.e.optanteSimples << ' ' << c.e.natureza);

  // The two CNPJs exclude each other, 3706. Zeros in the centralised one count as absent under
  // Sim, so the pair passes, but as present under Nao.
  const struct {
    std::string sindical, centralizada;
    VarianteArquivo variante;
    const char* esperado;
  } ambos[] = {
      {kOutraRaiz, kFilial, VarianteArquivo::Nao, "3706"},
      {kOutraRaiz, "", VarianteArquivo::Nao, "0000"},
      {kOutraRaiz, "00000000000000", VarianteArquivo::Sim, "0000"},
      {kOutraRaiz, "00000000000000", VarianteArquivo::Nao, "3706"},
  };
  for (const auto& c : ambos)
    CONFERE(ValidaSindicalECentralizada(campo::CnpjContribuicao{c.sindical}, campo::CnpjCentralizada{c.centralizada},
                                        c.variante),
            c.esperado, c.sindical << " \"" << c.centralizada << '"');
}

TEST_F(RegrasContribuicoes, UnionTablesAndValues) {
  // The set-up put kCnpj among the employers' unions and kOutraRaiz among the workers', so each
  // number is accepted by one rule and refused by the other.
  CONFERE(ValidaCnpjSindicatoEmpregadores(kCnpj), "0000", "employers' union");
  CONFERE(ValidaCnpjSindicatoEmpregadores(kOutraRaiz), "3688", "not an employers' union");
  CONFERE(ValidaCnpjSindicatoTrabalhadores(kOutraRaiz), "0000", "workers' union");
  CONFERE(ValidaCnpjSindicatoTrabalhadores(kCnpj), "3689", "not a workers' union");

  // The two records differ in width: nine digits for the establishment and eight for the employee.
  // "00000100" is therefore too short for the first and right for the second, and "000000100" is
  // right for the first and too long for the second. A comma is not accepted in either.
  const struct {
    std::string valor;
    const char *estabelecimento, *empregado;
  } valores[] = {{"", "3648", "3648"}, {"000000100", "0000", "X"}, {"00000100", "0040", "0000"}, {"1,00", "0040", "0040"}};
  for (const auto& c : valores) {
    CONFERE(ValidaValorContribuicaoEstabelecimento(c.valor), c.estabelecimento, '"' << c.valor << '"');
    CONFERE(ValidaValorContribuicaoEmpregado(c.valor), c.empregado, '"' << c.valor << '"');
  }

  // An amount above zero without a CNPJ gives 3744 whatever the kind. A zero amount without one
  // gives 3687 for Sindical, except with vinculo 30, and passes for SindicalEstabelecimento.
  // Unlike the format rules above, this one reads both "00000100" and "1,00" as an amount.
  const struct {
    std::string cnpj, valor;
    TipoContribuicao tipo;
    std::string vinculo;
    const char* esperado;
  } cnpjValor[] = {
      {"", "00000100", TipoContribuicao::Associativa, "10", "3744"},
      {"00000000000000", "1,00", TipoContribuicao::Confederativa, "30", "3744"},
      {"", "00000100", TipoContribuicao::SindicalEstabelecimento, "", "3744"},
      {"", "00000000", TipoContribuicao::Sindical, "10", "3687"},
      {"", "0,00", TipoContribuicao::Sindical, "", "3687"},
      {"", "0,00", TipoContribuicao::Sindical, "30", "0000"},
      {"", "0,00", TipoContribuicao::SindicalEstabelecimento, "", "0000"},
      {"", "", TipoContribuicao::Associativa, "10", "0000"},
      {kOutraRaiz, "00000100", TipoContribuicao::Sindical, "10", "0000"},
  };
  // Both variants must give the same code, even for the row whose CNPJ is zeros. The kind is cast
  // to a number because a scoped enum cannot be written to a stream directly.
  for (const auto& c : cnpjValor)
    for (auto variante : {VarianteArquivo::Nao, VarianteArquivo::Sim})
      CONFERE(ValidaContribuicaoCnpjValor(campo::CnpjContribuicao{c.cnpj}, campo::ValorContribuicao{c.valor}, c.tipo,
                                          campo::Vinculo{c.vinculo}, variante, Registro::Empregado),
              c.esperado, '"' << c.cnpj << "\" \"" << c.valor << "\" " << static_cast<int>(c.tipo) << ' ' << c.vinculo);
}

TEST_F(RegrasContribuicoes, AssociationsAndMembership) {
  // The leading blank in the second CNPJ shows that the two are compared after trimming; otherwise
  // the same number would pass as two associations.
  CONFERE(ValidaAssociativasDistintas(campo::CnpjContribuicao{kCnpj}, campo::CnpjContribuicao{std::string(" ") + kCnpj}),
          "3745", "same CNPJ");
  CONFERE(ValidaAssociativasDistintas(campo::CnpjContribuicao{kCnpj}, campo::CnpjContribuicao{kOutraRaiz}), "0000",
          "two CNPJs");

  // Flag "1" without a CNPJ is an error for the first association, 3713 or 3702 by record, but not
  // for the second. A CNPJ with flag "2" is refused in the three columns. Zeros count as no CNPJ,
  // and an empty flag passes because the indicator has its own rule.
  const struct {
    std::string cnpj, flag;
    const char *estabelecimento, *empregado, *segunda;
  } casos[] = {
      {"", "1", "3713", "3702", "0000"},           {"00000000000000", "1", "3713", "3702", "0000"},
      {kOutraRaiz, "1", "0000", "0000", "0000"},   {kOutraRaiz, "2", "3756", "3757", "3757"},
      {"", "2", "0000", "0000", "0000"},           {kOutraRaiz, "", "0000", "0000", "0000"},
  };
  for (const auto& c : casos) {
    campo::CnpjContribuicao cnpj{c.cnpj};
    campo::IndicadorSindicalizado flag{c.flag};
    CONFERE(ValidaAssociativaSindicalizada(cnpj, flag, Registro::Estabelecimento), c.estabelecimento,
            '"' << c.cnpj << "\" " << c.flag);
    CONFERE(ValidaAssociativaSindicalizada(cnpj, flag, Registro::Empregado), c.empregado,
            '"' << c.cnpj << "\" " << c.flag);
    // The second association takes no record type, and its code for a CNPJ with flag "2" is the
    // employee one, 3757.
    CONFERE(ValidaSegundaAssociativaSindicalizado(cnpj, flag), c.segunda, '"' << c.cnpj << "\" " << c.flag);
  }

  // The indicator must be "1" or "2". An empty one is refused here with 3704, although the
  // association rules above let it pass.
  for (const char* flag : {"1", "2"}) CONFERE(ValidaIndicadorSindicalizado(flag), "0000", flag);
  for (const char* flag : {"", "0", "3"}) CONFERE(ValidaIndicadorSindicalizado(flag), "3704", flag);
}

} // namespace
