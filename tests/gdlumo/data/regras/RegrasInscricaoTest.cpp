// Registration number rules: which check digit applies to which field, in
// which order, and with which answer.
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "RegrasTeste.h"

using namespace gdlumo;

namespace {

// Runs tables of registration numbers, registration types, CPFs and PIS numbers through the
// validation rules and compares the code each row returns with the one expected. The constants
// below are picked by which check digits they satisfy, so the same number meets several rules and
// shows where their answers differ. In each test a loop hands the row to CONFERE with the call,
// the expected code and a text that names the row on failure. Rules that weigh several fields
// against each other take them wrapped in campo types. No row changes a value that another row
// uses.
class RegrasInscricao : public gdlumo_test::RegrasTeste {};

// Numbers by the checks they pass.
constexpr const char* kCnpj = "11222333000181";     // CNPJ only
constexpr const char* kCnpjCei = "00010009000183";  // CNPJ and CEI
constexpr const char* kCei = "00123456789010";      // "00" + a CEI, CEI only
constexpr const char* kNenhum = "11222333000182";   // neither
constexpr const char* kZeros14 = "00000000000000";
// Weights 10 down to 2 over the first nine digits give 162, which leaves 8 by 11, so the first
// check digit is 11 - 8 = 3. Weights 11 down to 2 over ten digits give 204, which leaves 6, so the
// second is 5.
constexpr const char* kCpf = "11144477735";
// Weights 3, 2, 9, 8, 7, 6, 5, 4, 3, 2 give 119, which leaves 9 by 11, so the check digit is 11 -
// 9 = 2.
constexpr const char* kPis = "12012345672";

struct Caso1 {
  std::string valor;
  const char* esperado;
};

TEST_F(RegrasInscricao, PrefixAndKindsOfRegistration) {
  // Outer spaces go before the length is judged: " 9B " passes, while "123" gives X. Lowercase
  // letters are refused, and a lone character has its own answer, 0062.
  const Caso1 prefixo[] = {
      {"", "0061"},   {"  ", "0061"}, {"01", "0000"}, {"AZ", "0000"}, {" 9B ", "0000"}, {"a1", "0060"},
      {"1a", "0060"}, {"-1", "0060"}, {"7", "0062"},  {"123", "X"},
  };
  for (const auto& c : prefixo) CONFERE(ValidaPrefixo(c.valor), c.esperado, "prefixo \"" << c.valor << '"');

  const Caso1 responsavel[] = {{"", "0128"}, {"1", "0000"}, {"3", "0000"}, {" 4 ", "0000"},
                               {"2", "0129"}, {"0", "0129"}, {"A", "0040"}, {"14", "X"}};
  for (const auto& c : responsavel)
    CONFERE(ValidaTipoInscricaoResponsavel(c.valor), c.esperado, "tipo responsavel \"" << c.valor << '"');

  // Type 4 passes for the responsible but gets 0130 here, so the two rules cannot share one list
  // of types.
  const Caso1 estabelecimento[] = {{"", "0132"}, {"1", "0000"}, {"3", "0000"}, {"4", "0130"},
                                   {"x", "0040"}, {"11", "X"}};
  for (const auto& c : estabelecimento)
    CONFERE(ValidaTipoInscricaoEstabelecimento(c.valor), c.esperado, "tipo estabelecimento \"" << c.valor << '"');
}

TEST_F(RegrasInscricao, CnpjOrCeiIsClassifiedByItsCheckDigits) {
  // Thirteen digits or a letter give 0040 and fifteen digits give X; only a full 14-digit number
  // is classified. All zeros count as matching neither kind, 0053, and not as an empty field,
  // 0055.
  const Caso1 casos[] = {
      {"", "0055"},          {"1122233300018", "0040"}, {"112223330001811", "X"}, {"1122233300018A", "0040"},
      {kCnpj, "0051"},       {kCnpjCei, "0050"},        {kCei, "0052"},           {kNenhum, "0053"},
      {kZeros14, "0053"},    {std::string(" ") + kCnpj + " ", "0051"},
  };
  for (const auto& c : casos) CONFERE(ValidaCnpjCei(c.valor), c.esperado, '"' << c.valor << '"');
}

TEST_F(RegrasInscricao, ResponsibleRegistrationReadAsCpfOrAsCnpjCei) {
  // Type 14 answers differently from ValidaCnpjCei for the same number: 0049 instead of 0050 when
  // both checks hold, 0054 instead of 0053 when neither does, and 0055 for zeros. Type 11 drops a
  // leading "000" only from a 14-character value, since an 11-digit CPF may itself begin with
  // zeros.
  const struct {
    std::string numero;
    int tipo;
    const char* esperado;
  } casos[] = {
      {"", 11, "0055"},
      {"123.456", 11, "0040"},
      {"00000000000", 11, "0055"},
      {"12345678900", 11, "0054"},
      {kCpf, 11, "0056"},
      {std::string("000") + kCpf, 11, "0056"},  // a CPF behind "000" in the 14-character field
      {"00012345678900", 11, "0054"},
      {kCnpj, 11, "0054"},                      // 14 digits not behind "000": no CPF
      {kZeros14, 11, "0055"},
      {"00000000000191", 11, "0056"},
      {"00000000191", 11, "0056"},              // an 11-digit CPF that begins with "000"
      {"00000000192", 11, "0054"},
      {kZeros14, 14, "0055"},
      {kCnpj, 14, "0051"},
      {kCnpjCei, 14, "0049"},
      {kCei, 14, "0052"},
      {kNenhum, 14, "0054"},
      {"123456789012", 12, "0054"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaInscricao(c.numero, c.tipo), c.esperado, '"' << c.numero << "\" " << c.tipo);
}

TEST_F(RegrasInscricao, RegistrationAgainstItsType) {
  // Type 1 needs a valid CNPJ and type 3 a valid CEI, so kCnpjCei passes under both. An all-zero
  // number is refused by the first rule but let through by the second, and only the second checks
  // a CPF under type 4. An empty number or type passes both.
  const struct {
    std::string inscricao, tipo;
    const char *porTipo, *responsavel;  // ValidaCnpjCeiPorTipo, ValidaInscricaoPorTipo
  } casos[] = {
      {"", "1", "0000", "0000"},
      {kCnpj, "", "0000", "0000"},
      {kCnpj, "0", "0000", "0000"},
      {kCnpj, "1", "0000", "0000"},
      {kCnpjCei, "1", "0000", "0000"},
      {kCnpjCei, "3", "0000", "0000"},
      {kCei, "1", "0134", "0131"},
      {kCei, "3", "0000", "0000"},
      {kCnpj, "3", "0135", "0131"},
      {kZeros14, "1", "0134", "0000"},
      {kZeros14, "3", "0135", "0000"},
      {kCpf, "4", "0000", "0000"},
      {std::string("000") + kCpf, "4", "0000", "0131"},  // the CPF check reads the whole registration
      {kCnpj, "4", "0000", "0131"},
      {kCnpj, "2", "0000", "0000"},
      {std::string(" ") + kCei + " ", " 1 ", "0134", "0131"},
  };
  for (const auto& c : casos) {
    CONFERE(ValidaCnpjCeiPorTipo(campo::Inscricao{c.inscricao}, campo::TipoInscricao{c.tipo}), c.porTipo,
            "por tipo \"" << c.inscricao << "\" \"" << c.tipo << '"');
    CONFERE(ValidaInscricaoPorTipo(campo::Inscricao{c.inscricao}, campo::TipoInscricao{c.tipo}), c.responsavel,
            "responsavel \"" << c.inscricao << "\" \"" << c.tipo << '"');
  }
}

TEST_F(RegrasInscricao, LinkedCei) {
  const Caso1 vinculado[] = {{"", "0431"},          {kZeros14, "0000"}, {kCei, "0000"}, {kCnpj, "0430"},
                             {kNenhum, "0430"},     {"0012345678901", "0040"}, {"001234567890100", "X"}};
  for (const auto& c : vinculado) CONFERE(ValidaCeiVinculado(c.valor), c.esperado, '"' << c.valor << '"');

  // Only type 3 forbids a linked CEI; blank and all-zero values both count as none.
  const struct {
    std::string tipo, vinculado;
    const char* esperado;
  } casos[] = {
      {"3", kZeros14, "0000"}, {"3", "", "0000"}, {"3", "  ", "0000"}, {"3", kCei, "0350"},
      {"1", kCei, "0000"},     {"", kCei, "0000"},
  };
  for (const auto& c : casos)
    CONFERE(ValidaVinculadoInscricaoCei(campo::TipoInscricao{c.tipo}, campo::CeiVinculado{c.vinculado}), c.esperado,
            '"' << c.tipo << "\" \"" << c.vinculado << '"');
}

TEST_F(RegrasInscricao, Pis) {
  // 11111111116, 10000000016 and 10000000202 have a correct check digit and are still refused, so
  // that digit alone does not make a PIS acceptable. "0" gives 0150 and not the 0040 of a short
  // number, so zeros are caught before the length.
  const Caso1 casos[] = {
      {"00000000000", "0150"}, {"0", "0150"},           {"", "0153"},       {"   ", "0153"},
      {"11111111116", "0150"}, {"10000000016", "0150"}, {"10000000202", "0150"},
      {"1201234567", "0040"},  {"120123456720", "X"},   {"1201234567A", "0040"},
      {kPis, "0000"},          {" 12012345672 ", "0000"}, {"12012345673", "0150"},
      {"12345678900", "0150"}, // refused by the check-digit routine itself
  };
  for (const auto& c : casos) CONFERE(ValidaPis(c.valor), c.esperado, '"' << c.valor << '"');

  // The CEI establishment's PIS groups are accepted like any other.
  for (const char* tipo : {"1", "3", "9", ""})
    for (const char* pis : {kPis, "10912345678", "26812345678", "abc"})
      CONFERE(ValidaPisInscricao(campo::Pis{pis}, campo::TipoInscricao{tipo}), "0000", pis << ' ' << tipo);
}

TEST_F(RegrasInscricao, CpfOfEmployeeAndOfResponsible) {
  // The two rules part only on missing values: empty and all-zero CPFs pass for the employee,
  // while the responsible gets 3718 and 0210.
  const struct {
    std::string cpf;
    const char *empregado, *responsavel;
  } casos[] = {
      {"", "0000", "3718"},
      {"00000000000", "0000", "0210"},
      {"11111111111", "0210", "0210"},  // check digits hold, all digits equal
      {kCpf, "0000", "0000"},
      {" 11144477735 ", "0000", "0000"},
      {"11144477736", "0210", "0210"},
      {"1114447773", "0040", "0040"},
      {"111444777350", "X", "X"},
      {"1114447773A", "0040", "0040"},
  };
  for (const auto& c : casos) {
    CONFERE(ValidaCpfEmpregado(c.cpf), c.empregado, "empregado \"" << c.cpf << '"');
    CONFERE(ValidaCpfResponsavel(c.cpf), c.responsavel, "responsavel \"" << c.cpf << '"');
  }

  // The comparison applies under type 4, so a CNPJ under type 1 passes. 12345678909 is a valid CPF
  // too and fails only because it differs from kCpf. Spaces are trimmed before the cut; otherwise
  // " 000" would shift the characters compared.
  const struct {
    std::string inscricao, cpf, tipo;
    const char* esperado;
  } inscricao[] = {
      {std::string("000") + kCpf, kCpf, "4", "0000"},
      {kCpf, kCpf, "4", "0000"},
      {"00012345678909", kCpf, "4", "0210"},
      {std::string("123") + kCpf, kCpf, "4", "0000"},  // cut to characters 4-14
      {kCnpj, kCpf, "1", "0000"},
      {std::string(" 000") + kCpf, std::string(" ") + kCpf, " 4 ", "0000"},
  };
  for (const auto& c : inscricao)
    CONFERE(ValidaCpfResponsavelInscricao(campo::Inscricao{c.inscricao}, campo::Cpf{c.cpf},
                                          campo::TipoInscricao{c.tipo}),
            c.esperado, '"' << c.inscricao << "\" \"" << c.cpf << "\" " << c.tipo);
}

} // namespace
