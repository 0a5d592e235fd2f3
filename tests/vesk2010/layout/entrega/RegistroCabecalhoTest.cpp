// The header record in analysis mode, built from a declaration in memory:
// every column of an individual's and a legal entity's record.

#include "tests/vesk2010/layout/DeclaracoesTeste.h"

#include "vesk2010/layout/entrega/RegistroCabecalho.h"
#include "vesk2010/layout/linha/ListaDeFundoClubes.h"

#include <gtest/gtest.h>

using namespace vesk;
using namespace textoteste;

// Builds the 374-character header record for two opposite declarations and compares it slice by
// slice, from offset 0 to the end. The individual's row leaves the optional parts blank, while the
// legal entity's row overfills the name and the fund list and adds an event date. The text passed
// in is not opened, so the record must come out of MontaRegistro in the string alone. Offsets are
// zero-based.
TEST(RegistroCabecalho, AnalysisModeColumns) {
  struct Caso {
    const char* nome;
    const char* ni;
    std::string declarante;
    int fundos;
    bool especial;
  };
  const Caso casos[] = {
      {"individual, short name, no funds", kCpf, "ANA", 0, false},
      {"legal entity, long name, 16 funds, special situation", kCnpj, std::string(70, 'X'), 16, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Declaracao d(c.ni, "2009");
    d.vesk.ObtemContribuinte().Nome.CarregaNome(c.declarante);
    d.vesk.ObtemResponsavelCnpj().CarregaNi(kCpfBeneficiario);
    d.vesk.CarregaTipoDeclaracao("R");
    d.vesk.DefineDataEvento("  /  /    ");
    if (c.especial) {
      d.vesk.CarregaSituacaoEspecial(1);
      d.vesk.DefineDataEvento("31/12/2009");
      d.vesk.TipoEvento = 2;
    }
    TListaDeFundoClubes fundos;
    // Each fund number is an eight-digit root followed by 000199; the record is expected to keep
    // just the root, so 10000000000199 appears as 10000000.
    for (int i = 0; i < c.fundos; ++i) fundos.Adiciona(std::to_string(10000000 + i) + "000199");
    TEstadoGeracao estado;
    estado.TotalControle = 123456;
    estado.QuantidadeBeneficiarios = 42;
    TRegistroCabecalho cabecalho = TRegistroCabecalho::CreateAnalise(d.vesk, "");
    cabecalho.DefineEstado("SPX");
    ArquivoTexto nuncaAberto;
    std::string r;
    ASSERT_EQ(cabecalho.MontaRegistro(d.vesk, nuncaAberto, fundos, estado, r, "12345678901234"), 0);
    // This must stop the test on failure, because substr throws when its start lies beyond the end
    // of a shorter record.
    ASSERT_EQ(r.size(), 374u);
    const bool pf = std::string(c.ni).size() == 11;
    EXPECT_EQ(r.substr(0, 20), "VESK    201020092080");
    EXPECT_EQ(r[20], '1');
    EXPECT_EQ(r.substr(21, 14), pf ? std::string(kCpf) + "   " : std::string(kCnpj));
    EXPECT_EQ(r[35], pf ? '1' : '2');
    EXPECT_EQ(r.substr(36, 3), "100");
    EXPECT_EQ(r.substr(39, 60), (c.declarante + Brancos(60)).substr(0, 60));
    EXPECT_EQ(r.substr(99, 12), "SP" + Brancos(10));
    // Thirteen columns: the digit 1, an eleven-digit CPF and a blank. An individual answers with
    // the declarant's own CPF, a legal entity with the one loaded as responsible.
    EXPECT_EQ(r.substr(111, 13), std::string("1") + (pf ? kCpf : kCpfBeneficiario) + " ");
    EXPECT_EQ(r[124], pf ? '9' : static_cast<char>('0' + d.vesk.ObtemIndicadorGeracao() % 10));
    EXPECT_EQ(r.substr(125, 12), std::string("1234567890") + "2" + (c.especial ? "2" : "1"));
    EXPECT_EQ(r.substr(137, 15), "000000000123456");
    // The date loses its slashes and the event type follows it: 31/12/2009 with type 2 gives
    // 311220092. Without an event all nine columns are blank.
    EXPECT_EQ(r.substr(152, 9), c.especial ? "311220092" : Brancos(9));
    std::string raizes;
    // The field holds 15 roots of 8 digits, 120 columns in all, so the sixteenth fund must be
    // dropped and not push later columns along.
    for (int i = 0; i < std::min(c.fundos, 15); ++i) raizes += std::to_string(10000000 + i);
    EXPECT_EQ(r.substr(161, 120), raizes + Brancos(120 - static_cast<int>(raizes.size())));
    EXPECT_EQ(r.substr(281, 63), Brancos(63));
    EXPECT_EQ(r.substr(344, 13), "2010000000042");
    EXPECT_EQ(r.substr(357, 17), Brancos(17));
  }
}
