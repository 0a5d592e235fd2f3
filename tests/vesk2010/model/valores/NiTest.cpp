/*
 * Checks taxpayer numbers: calculating check digits, validating each kind, masking, and the
 * objects that store a number. The static checks answer with a message number, where 0 means
 * accepted, and their tables fix which refusal wins. The strict setters (Atribui...) throw and
 * keep the old number, whereas the lenient ones (Carrega...) store a wrong number and report it to
 * an attached error list. TNiContribuinte works with a fixed kind or picks the kind by the length
 * of the text.
 */
#include "vesk2010/model/valores/NiContribuinte.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vesk;
using testsupport::cp;

namespace {

// Lets the setter test tell a stored change from a refused one, which must not notify.
struct Contador : IObservador {
  void Atualiza(IObservavel*) override { ++alteracoes; }
  void LiberaObservavel(IObservavel*) override {}
  int alteracoes = 0;
};

// The final text of what a strict setter threw, or "" when it threw nothing.
template <typename F> std::string mensagemDe(F&& f) {
  // Only EContribuinteInvalido is caught; any other exception escapes and fails the test.
  try {
    f();
  } catch (const EContribuinteInvalido& e) {
    return e.Mensagem();
  }
  return {};
}

} // namespace

TEST(Ni, CheckDigits) {
  // For 111444777 the weights 10 down to 2 give 162, remainder 8 by 11, so the first digit is 11 -
  // 8 = 3. With that 3 added and weights 11 down to 2 the sum is 204, remainder 6, so the second
  // is 5.
  struct Caso {
    std::string base, cpf, cnpj;
  } casos[] = {
      {"111444777", "35", ""},
      {"000000001", "91", ""},
      {"112223330001", "", "81"},
      {"112223330002", "", "62"},
      {"123456780001", "", "95"},
      {"11144477", "", ""},       // short
      {"11144477a", "", ""},      // not a digit
      {"11222333000a", "", ""},
      {"", "", ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TNi::CalculaDVCpf(c.base), c.cpf) << c.base;
    EXPECT_EQ(TNi::CalculaDVCnpj(c.base), c.cnpj) << c.base;
    // A base fits at most one of the two lengths, so joining the columns gives the single expected
    // result, or empty text when neither applies.
    EXPECT_EQ(TNi::CalculaDVPorTamanho(c.base), c.cpf + c.cnpj) << c.base;
  }
}

TEST(Ni, CpfChecks) {
  // Empty text is judged by the flag alone: 0 when allowed, 80 when not. All other refusals share
  // 77, whether the length, a character or the digits are wrong.
  struct Caso {
    std::string texto;
    bool permiteVazio;
    std::uint16_t esperado;
  } casos[] = {
      {"11144477735", false, 0},  {"12345678909", false, 0},
      {"11144477736", false, 77},  // wrong second digit
      {"11144477725", false, 77},  // wrong first digit
      {"00000000000", false, 77}, {"99999999999", false, 77}, {"55555555555", false, 77},  // digits right, all equal
      {"00000000191", false, 77},  // digits right, refused number
      {"1114447773", false, 77},  {"111444777355", false, 77}, {"1114447773a", false, 77},
      {"", false, 80},            {"", true, 0},
  };
  for (const auto& c : casos) EXPECT_EQ(TNi::ValidaCpf(c.texto, c.permiteVazio), c.esperado) << c.texto;
}

TEST(Ni, CnpjChecks) {
  // 76 stands for a wrong length, 78 for a number that fails its checks, 81 for missing text. 51
  // appears only when the head office is required and an otherwise valid number has an order other
  // than 0001.
  struct Caso {
    std::string texto;
    bool exigeMatriz, permiteVazio;
    std::uint16_t esperado;
  } casos[] = {
      {"11222333000181", false, false, 0},
      {"11222333000181", true, false, 0},
      {"11222333000262", false, false, 0},
      {"11222333000262", true, false, 51},   // not the head office
      {"11222333000009", false, false, 78},  // order 0000, digits right
      {"11222333000182", false, false, 78},
      {"11111111000191", false, false, 78},  // repeated root, digits right
      {"99999999000191", false, false, 78},
      {"00000000000191", false, false, 0},   // a root of zeros passes
      {"1122233300018", false, false, 76},
      {"112223330001812", false, false, 76},
      {"", false, false, 81},
      {"", false, true, 0},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TNi::ValidaCnpj(c.texto, c.exigeMatriz, c.permiteVazio), c.esperado) << c.texto;
}

TEST(Ni, ProcessChecks) {
  // 337 marks a character that is not a plain letter or digit, accented letters included. 338
  // marks a bad mix, such as four letters or letters without digits; 79 marks nothing but zeros,
  // and 82 missing text.
  struct Caso {
    std::string texto;
    bool permiteVazio;
    std::uint16_t esperado;
  } casos[] = {
      {"ABC123", false, 0},          {"abc123", false, 0},
      {"ABCD123", false, 338},       {"ABC", false, 338},
      {"123-45", false, 337},        {cp("AÇÃO12345"), false, 337},
      {"00000000000000000", false, 79}, {"000000000000000000", false, 79},  // 18 characters
      {"12345678901234567", false, 0},  {"", false, 82}, {"", true, 0},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Contribuinte::TProcesso::ValidaProcesso(c.texto, c.permiteVazio), c.esperado) << c.texto;
}

TEST(Ni, KindByLengthAndChecksByKind) {
  // The kind is found for a base without check digits too (9 or 12 characters), but validation
  // wants the complete number. So "123456789" is kind 1 and still answers 77.
  struct Caso {
    std::string texto;
    std::uint8_t tipo;
    std::uint16_t porTipo;
  } casos[] = {
      {"", 0, 76},
      {"123456789", 1, 77},
      {"1234567890", 0, 76},
      {"11144477735", 1, 0},
      {"112223330001", 2, 76},
      {"11222333000181", 2, 0},
      {"ABC123456789012", 3, 0},
      {"12345678901234567", 3, 0},
      {"123456789012345678", 0, 76},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TNi::TipoPorTamanho(c.texto), c.tipo) << c.texto;
    EXPECT_EQ(TNi::ValidaPorTipo(c.texto, TiposNi::PorTamanho, false, false), c.porTipo) << c.texto;
  }
  // With a fixed kind the length no longer chooses the check: a valid CNPJ is refused as a bad
  // CPF.
  EXPECT_EQ(TNi::ValidaPorTipo("11222333000181", TiposNi::Cpf, false, false), 77);
  EXPECT_EQ(TNi::ValidaPorTipo("ABC", 7, false, true), 76);
}

TEST(Ni, MasksAndOrder) {
  struct Caso {
    std::string texto, porTamanho;
  } casos[] = {
      {"11144477735", "111.444.777-35"},
      {"11222333000181", "11.222.333/0001-81"},
      {"111444777", "111444777"},   // CPF kind, not a CPF length
      {"1122233300018", "1122233300018"},
      {"ABC123", "ABC123"},
  };
  for (const auto& c : casos) {
    // The formatter works in place, so it gets a copy and c.texto stays available for the round
    // trip through RemoveMascara.
    std::string t = c.texto;
    TNi::FormataPorTamanho(t);
    EXPECT_EQ(t, c.porTamanho);
    EXPECT_EQ(TNi::RemoveMascara(t), c.texto);
  }
  // Called directly, the formatters also leave a text of the wrong length untouched.
  std::string curto = "1234";
  TNi::FormataCpf(curto);
  TNi::FormataCnpj(curto);
  EXPECT_EQ(curto, "1234");

  // The order is the four digits after the eight-digit root, with or without a mask. A CPF, or a
  // CNPJ with wrong check digits, gives empty text.
  EXPECT_EQ(TNi::ObtemOrdemCnpj("11.222.333/0001-81"), "0001");
  EXPECT_EQ(TNi::ObtemOrdemCnpj("11222333000262"), "0002");
  EXPECT_EQ(TNi::ObtemOrdemCnpj("111.444.777-35"), "");
  EXPECT_EQ(TNi::ObtemOrdemCnpj("11.222.333/0001-82"), "");
}

TEST(Ni, StrictSetterStoresOrThrowsAndKeepsTheOldNumber) {
  TCpf cpf;
  Contador contador;
  cpf.AdicionaObservador(&contador);
  // The mask is removed before storing; ObtemTexto returns bare digits and only the formatted
  // readings put it back.
  cpf.AtribuiTexto("111.444.777-35");
  EXPECT_EQ(cpf.ObtemNi(), "11144477735");
  EXPECT_EQ(cpf.ObtemTexto(), "11144477735");
  EXPECT_EQ(cpf.ObtemTextoFormatado(), "111.444.777-35");
  EXPECT_EQ(cpf.ObtemNiSemDV(), "111444777");
  EXPECT_EQ(contador.alteracoes, 1);

  // The number is passed bare, but the message shows it masked. The checks that follow show the
  // old number still in place and no extra notification.
  EXPECT_EQ(mensagemDe([&] { cpf.AtribuiNi("11144477736"); }),
            cp("Número de inscrição no CPF inválido: 111.444.777-36."));
  EXPECT_EQ(mensagemDe([&] { cpf.AtribuiNi(""); }), cp("Número de inscrição no CPF ausente."));
  EXPECT_EQ(cpf.ObtemNiFormatado(), "111.444.777-35");
  EXPECT_EQ(contador.alteracoes, 1);

  cpf.Limpa();
  EXPECT_EQ(cpf.ObtemNi(), "");
  EXPECT_EQ(cpf.ObtemNiFormatado(), "");
  EXPECT_EQ(contador.alteracoes, 2);
  // The base gets its calculated digits, 111444777 plus 35, so the caller need not supply them.
  cpf.AtribuiBase("111444777");
  EXPECT_EQ(cpf.ObtemNi(), "11144477735");
  // The counter is destroyed before cpf and must not stay registered.
  cpf.RemoveObservador(&contador);

  TCnpj cnpj;
  cnpj.DefineExigeMatriz(true);
  EXPECT_EQ(mensagemDe([&] { cnpj.AtribuiNi("11.222.333/0002-62"); }),
            cp("O CNPJ do fundo ou clube de investimentos deverá ser sempre o da matriz e a ordem deverá ser 0001: "
               "11.222.333/0002-62."));
  // The base may carry a mask, and its order 0001 satisfies the head office rule set above.
  cnpj.AtribuiBase("11.222.333/0001");
  EXPECT_EQ(cnpj.ObtemNiFormatado(), "11.222.333/0001-81");
  EXPECT_EQ(cnpj.ObtemNumeroBasico(), "11222333");
  EXPECT_EQ(cnpj.ObtemNiSemDV(), "112223330001");
}

TEST(Ni, LenientSetterStoresAndReportsTheDigits) {
  // Declared before cnpj, so the list outlives the object that is given its address.
  TErros erros;
  TCnpj cnpj;
  cnpj.CarregaNi("11.222.333/0001-82");  // no list attached: nothing reported
  cnpj.DefineErros(&erros);
  cnpj.CarregaNi("11.222.333/0001-82");
  EXPECT_EQ(cnpj.ObtemNi(), "11222333000182");
  EXPECT_EQ(cnpj.ObtemNiFormatado(), "11.222.333/0001-82");
  ASSERT_EQ(erros.Quantidade(), 1);
  EXPECT_EQ(erros.ObtemErro(0).Numero(), 78);
  EXPECT_EQ(erros.ObtemErro(0).Argumentos(), "11222333000182");
  // The digits are calculated here, so there is nothing to report and the count stays at 1.
  cnpj.CarregaBase("112223330001");
  EXPECT_EQ(cnpj.ObtemNi(), "11222333000181");
  EXPECT_EQ(erros.Quantidade(), 1);
}

TEST(Ni, ResponsibleBeforeTheCnpjHasOneMessage) {
  // Valid CPFs pass, but every refusal tried here gives 403, where ValidaCpf would answer 80 for
  // missing text and 77 for a bad number.
  TRespCnpj resp;
  for (const char* texto : {"", "11144477736", "00000000000"}) EXPECT_EQ(resp.Valida(texto), 403) << texto;
  EXPECT_EQ(resp.Valida("11144477735"), 0);
  resp.DefinePermiteVazio(true);
  EXPECT_EQ(resp.Valida(""), 0);
}

TEST(NiContribuinte, KindFixedOrByLength) {
  TNiContribuinte qualquer;
  EXPECT_EQ(qualquer.Valida(""), 83);
  qualquer.DefinePermiteVazio(true);
  EXPECT_EQ(qualquer.Valida(""), 83);  // by length the empty text has no kind
  EXPECT_EQ(qualquer.Valida("1234567890"), 76);
  // One object may change kind with each number it takes, since none was fixed.
  qualquer.AtribuiNi("111.444.777-35");
  EXPECT_EQ(qualquer.TipoNi(), TiposNi::Cpf);
  qualquer.AtribuiNi("11.222.333/0002-62");
  EXPECT_EQ(qualquer.TipoNi(), TiposNi::Cnpj);
  EXPECT_EQ(qualquer.ObtemNiSemDV(), "112223330002");
  // This kind has neither mask nor check digits, so both readings return the whole text.
  qualquer.AtribuiNi("ABC123456789012");
  EXPECT_EQ(qualquer.ObtemNiFormatado(), "ABC123456789012");
  EXPECT_EQ(qualquer.ObtemNiSemDV(), "ABC123456789012");
  qualquer.AtribuiBase("111444777");
  EXPECT_EQ(qualquer.ObtemNi(), "11144477735");

  // A fixed kind brings its own answers: 80 for missing text instead of 83, and 77 for a number of
  // another kind.
  TNiContribuinte cpf(TiposNi::Cpf);
  EXPECT_EQ(cpf.Valida(""), 80);
  EXPECT_EQ(cpf.Valida("11222333000181"), 77);

  TNiContribuinte matriz(TiposNi::Cnpj, true);
  // This check has to come before TipoNi, because that call on an empty object drops the fixed
  // kind, after which even a CPF is accepted.
  EXPECT_EQ(matriz.Valida("11222333000262"), 51);
  // Asked about its kind while empty, it decides by length from then on.
  EXPECT_EQ(matriz.TipoNi(), TiposNi::PorTamanho);
  matriz.AtribuiNi("111.444.777-35");
  EXPECT_EQ(matriz.TipoNi(), TiposNi::Cpf);
  EXPECT_EQ(matriz.ObtemNiFormatado(), "111.444.777-35");
}

TEST(NiContribuinte, EventChecks) {
  // The date 30/12/1899 counts as missing. A CPF in a special event then gets 240 for the date and
  // 241 for an event type of 0 or less; the 2003 row shows neither. A CNPJ gets only 239 for the
  // missing date, and its event type is not questioned.
  struct Caso {
    std::string numero, ano, data;
    int tipoEvento;
    bool especial;
    std::vector<std::uint16_t> esperados;
  } casos[] = {
      {"11144477735", "2003", "30/12/1899", 0, true, {}},
      {"11144477735", "2010", "30/12/1899", 0, true, {240, 241}},
      {"11144477735", "2010", "30/12/1899", -1, true, {240, 241}},
      {"11144477735", "2010", "01/02/2010", 3, true, {}},
      {"11144477735", "2010", "30/12/1899", 0, false, {}},
      {"11144477735", "2004", "01/02/2004", 0, true, {241}},
      {"11222333000181", "2010", "30/12/1899", 0, true, {239}},
      {"11222333000181", "2010", "01/02/2010", 0, true, {}},
  };
  for (const auto& c : casos) {
    TNiContribuinte ni;
    ni.AtribuiNi(c.numero);
    TErros erros;
    ni.ValidaEvento(erros, "1", ni.ObtemNiFormatado(), 43, c.data, c.tipoEvento, c.especial, c.ano);
    // Numbers are gathered in the order reported, so the comparison also fixes 240 before 241 and
    // catches a missing error.
    std::vector<std::uint16_t> numeros;
    for (const TErro& e : erros) {
      numeros.push_back(e.Numero());
      EXPECT_EQ(e.Objeto(), 43);
      EXPECT_EQ(e.AQuemPertence(), "1");
      EXPECT_EQ(e.QuemEh(), ni.ObtemNiFormatado());
      EXPECT_EQ(e.TipoDialogo(), TipoDialogo::Erro);
      EXPECT_EQ(e.Argumentos(), "");
    }
    EXPECT_EQ(numeros, c.esperados) << c.numero << " " << c.ano;
  }
}
