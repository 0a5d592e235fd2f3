/*
 * Feeds single declarant lines to AnalisaLinhaTipo1 and checks the verdict, the messages and the
 * loaded declaration. Tipo1 and Tipo1Pf build valid lines, Com overwrites one stretch of them, and
 * Analisa runs the analysis with new logs and counters. The table expects either a valid line or
 * exactly one message per case. Two further tests check what a valid line loads and how the
 * analysis copes with other lengths and bytes.
 */
#include "tests/vesk2010/layout/LinhaTeste.h"
#include "tests/vesk2010/layout/LogsTeste.h"

#include "vesk2010/layout/registros/RegistroTipo1.h"
#include "vesk2010/layout/leitura/RegistroTipo1Leitura.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vesk;
using namespace linhateste;
using testsupport::cp;

namespace {

// A declarant line of a legal entity, calendar year 2009, that passes the
// analysis.
std::string Tipo1() {
  std::string l = Branca();
  // The pieces run on from column 1: type at 9, CNPJ at 10, file name at 24, calendar year at 28,
  // "O" at 32, situation 1 at 33, kind 2 at 34, nature 2 at 35, judicial indicator 0 at 36 and
  // reference year 2010 at 37. The table's column numbers depend on this alignment.
  Poe(l, 1, "00000001" "1" "11222333000181" "VESK" "2009" "O12202010" "00" "EMPRESA TESTE");
  Poe(l, 103, "11144477735");
  Poe(l, 406, "11144477735FULANO DE TAL");
  Poe(l, 477, "00613234567800000000000000A@B.COM");
  return l;
}

// The default argument is evaluated at each call, so every case starts from a new valid line.
// Passing another line allows a second change or the individual form.
std::string Com(int coluna, std::string_view texto, std::string l = Tipo1()) { return Poe(l, coluna, texto); }

// An individual declarant.
std::string Tipo1Pf() {
  std::string l = Tipo1();
  // The number field is 14 columns wide, so an 11-digit CPF is preceded by three zeros and starts
  // at column 13.
  Poe(l, 10, "00011144477735");
  Poe(l, 34, "19");
  // Clears the responsible person's CPF, which is refused for an individual declarant.
  Poe(l, 103, "           ");
  return Poe(l, 43, "FULANO DE TAL                ");
}

struct Resultado {
  bool valida;
  int validas;
  int erros;
  std::vector<std::string> mensagens;
  std::string recibo, base;
};

// The declaration and the record come from the caller so that they can be inspected afterwards.
// Logs and counters are local, and their contents are copied into the result.
Resultado Analisa(const std::string& linha, TVesk& vesk, TRegistroTipo1& registro) {
  logsteste::Logs logs;
  int numeroLinha = 1, erros = 0, validas = 0;
  std::string recibo, base;
  TAnaliseTipo1 a{true, logs.mensagens, logs.linhas, numeroLinha, erros, validas, vesk, recibo, base};
  const bool ok = AnalisaLinhaTipo1(registro, a, linha);
  return {ok, validas, erros, logs.Mensagens(), recibo, base};
}

struct Declaracao {
  // erros is declared before vesk, so it exists when its address is handed over and is destroyed
  // later.
  Declaracao() { vesk.DefineErros(&erros); }
  TErros erros;
  TVesk vesk;
  TRegistroTipo1 registro;
};

struct Caso {
  const char* nome;
  // A function rather than a string, so the line is built when the test runs and not while the
  // table is set up.
  std::function<std::string()> linha;
  const char* esperado;  // UTF-8; "" for a valid line
};
// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class AnalisaTipo1 : public testing::TestWithParam<Caso> {};

TEST_P(AnalisaTipo1, Finding) {
  const Caso& c = GetParam();
  Declaracao d;
  const Resultado r = Analisa(c.linha(), d.vesk, d.registro);
  if (std::string(c.esperado).empty()) {
    EXPECT_TRUE(r.valida);
    EXPECT_TRUE(r.mensagens.empty()) << r.mensagens.front();
    EXPECT_EQ(r.validas, 1);
    return;
  }
  EXPECT_FALSE(r.valida);
  // Comparing the whole list also rejects extra messages, so one wrong field must not set off
  // others.
  EXPECT_EQ(r.mensagens, std::vector<std::string>{cp(c.esperado)});
}

// Each case alters a valid line just enough for one finding. Changing the CNPJ ending 81 to 82
// breaks its check digits, and reference year 2009 fails because calendar year 2009 needs 2010. A
// rectifying case needs two changes, so one Com is nested in another. The closing function
// supplies the test names, which GoogleTest requires to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Tabela, AnalisaTipo1,
    testing::Values(
        Caso{"Valid", Tipo1, ""},
        Caso{"ValidIndividual", Tipo1Pf, ""},
        Caso{"LowerCaseFileName", [] { return Com(24, "vesk"); }, ""},
        Caso{"DeclarantKind", [] { return Com(34, "X"); },
             "Linha: 1 - Identificador do tipo de declarante inválido."},
        Caso{"BadCnpj", [] { return Com(10, "11222333000182"); },
             "Linha: 1 - Número de inscrição no CNPJ inválido: 11.222.333/0001-82."},
        Caso{"BadCpf", [] { return Com(13, "11144477736", Tipo1Pf()); },
             "Linha: 1 - CPF do declarante inválido: 111.444.777-36."},
        Caso{"CpfWithoutZeros", [] { return Com(10, "123", Tipo1Pf()); },
             "Linha: 1 - O CPF do declarante deve ser preenchido com zeros à esquerda."},
        Caso{"FileName", [] { return Com(24, "VESQ"); }, "Linha: 1 - Nome do arquivo inválido."},
        Caso{"ReferenceYear", [] { return Com(37, "2009"); }, "Linha: 1 - Ano referência inválido."},
        Caso{"Filler", [] { return Com(300, "X"); },
             "Linha: 1 - As posições referentes ao filler, ou que são para uso da OZT, devem ser preenchidas "
             "apenas com espaços em branco."},
        Caso{"DepositaryIndicator", [] { return Com(41, "5"); },
             "Linha: 1 - Valor inválido para indicador de declarante depositário."},
        Caso{"Year2002", [] { return Com(28, "2002"); },
             "Linha: 1 - Somente serão analisadas declarações dos anos-calendário 2004 a 2010."},
        Caso{"Year2011", [] { return Com(28, "2011"); },
             "Linha: 1 - Somente serão analisadas declarações dos anos-calendário 2004 a 2010."},
        Caso{"EventTypeOfLegalEntity", [] { return Com(122, "1"); },
             "Linha: 1 - Registro tipo 1, posição 122, tipo de evento não pode ser preenchido por declarante "
             "pessoa jurídica (PJ)."},
        Caso{"NameNotLeftAligned", [] { return Com(43, " EMPRESA"); },
             "Linha: 1 - O Nome/Nome empresarial do declarante deve estar alinhado à esquerda. Verifique o leiaute "
             "especificado pela OZT."},
        Caso{"Situation", [] { return Com(33, "3"); }, "Linha: 1 - Indicador de situação da declaração inválido."},
        Caso{"EventDateWithoutSpecialSituation", [] { return Com(114, "31122009"); },
             "Linha: 1 - Data de evento só deve ser preenchida para declarações de situação especial. Neste caso "
             "no registro tipo 1, posições 114 a 121, deverá deixar \" \" (branco)."},
        Caso{"SpecialSituationWithoutDate", [] { return Com(33, "2"); },
             "Linha: 1 - Para declaração de extinção/encerramento de espólio/saída definitiva do país a data do "
             "evento deve ser preenchida."},
        Caso{"ScpBlankIn2009", [] { return Com(42, " "); },
             "Linha: 1 - Registro tipo 1, posição 42, indicador de sócio ostensivo inválido."},
        Caso{"NatureNotDigit", [] { return Com(35, "X"); },
             "Linha: 1 - Indicador de natureza do declarante inválido."},
        Caso{"JudicialIndicator", [] { return Com(36, "X"); },
             "Linha: 1 - Identificação do tipo de rendimento/imposto inválido (diferente de 0 e 1)."},
        Caso{"RectifyingWithZeroReceipt", [] { return Com(165, "000000000000", Com(32, "R")); },
             "Linha: 1 - Número de recibo inválido."},
        Caso{"OriginalWithReceipt", [] { return Com(165, "1"); },
             "Linha: 1 - Número de recibo preenchido em situação que não o exige."},
        Caso{"ResponsibleNameMissing", [] { return Com(417, " "); },
             "Linha: 1 - Nome do responsável pelo preenchimento da declaração ausente."},
        Caso{"PhonePrefix", [] { return Com(477, "01"); },
             "Linha: 1 - Posições 477 e 478 preenchidas com valor diferente de 00."},
        Caso{"AreaCodeOneDigit", [] { return Com(479, "1 "); },
             "Linha: 1 - O DDD deve ser preenchido com zeros à esquerda."},
        Caso{"IndividualWithResponsibleBeforeCnpj", [] { return Com(103, "11144477735", Tipo1Pf()); },
             "Linha: 1 - Responsável perante o CNPJ para pessoa física deve estar em branco: 11144477735."}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

} // namespace

// A plain test that does not use the parameterized fixture of the same name; those cases run under
// the prefix Tabela.
TEST(AnalisaTipo1, LoadsTheDeclaration) {
  Declaracao d;
  std::string l = Tipo1();
  // The valid line has 0 here; with 1 the record must report judicial amounts.
  Poe(l, 36, "1");
  const Resultado r = Analisa(l, d.vesk, d.registro);
  ASSERT_TRUE(r.valida) << (r.mensagens.empty() ? "" : r.mensagens.front());
  EXPECT_EQ(r.base, "11222333");
  // An original declaration has no receipt, and its 12 columns are handed back as blanks.
  EXPECT_EQ(r.recibo, std::string(12, ' '));
  EXPECT_EQ(d.vesk.ObtemContribuinte().ObtemNi(), "11222333000181");
  EXPECT_EQ(d.vesk.ObtemContribuinte().Nome.ObtemTexto(), "EMPRESA TESTE");
  EXPECT_EQ(d.vesk.ObtemAnoCalendario(), "2009");
  EXPECT_EQ(d.vesk.ObtemNatureza()->Codigo(), 2);
  EXPECT_TRUE(d.registro.IndicadorValoresJudiciais);
  EXPECT_EQ(d.vesk.ObtemResponsavel().Nome.ObtemTexto(), "FULANO DE TAL");
  EXPECT_EQ(d.vesk.ObtemResponsavel().Fone.DDD.ObtemTexto(), "61");
  EXPECT_EQ(d.vesk.ObtemResponsavelCnpj().ObtemNi(), "11144477735");
}

TEST(AnalisaTipo1, AnyLengthAnyBytes) {
  for (std::size_t n : {0u, 9u, 34u, 120u, 405u, 729u, 731u, 5000u}) {
    for (char c : {'\0', ' ', '\xff', '1'}) {
      Declaracao d;
      std::string l = Tipo1().substr(0, std::min<std::size_t>(n, 730));
      // Shortens the line to n, or adds the byte c where n goes past its end.
      l.resize(n, c);
      const Resultado r = Analisa(l, d.vesk, d.registro);
      // Lines well short of the full length must be refused. For 729 and above the verdict is left
      // open, and the check is that the counter matches the messages.
      if (n < 700) {
        EXPECT_FALSE(r.valida) << n;
      }
      EXPECT_EQ(r.erros, static_cast<int>(r.mensagens.size())) << n;
    }
  }
}
