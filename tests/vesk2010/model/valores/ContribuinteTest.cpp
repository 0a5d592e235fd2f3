/*
 * Checks taxpayer names, their numbers and the beneficiary built on them. A refused assignment
 * through AtribuiTexto or AtribuiNi throws, whereas CarregaNome and CarregaNi keep the faulty
 * value and report to the error list, if one is set. The kind of number selects the rules for the
 * name, so the number is normally set first. Expected results are error numbers, 0 meaning
 * accepted, or whole message texts.
 */
#include "vesk2010/model/valores/BeneficiarioVesk.h"
#include "vesk2010/model/valores/Texto.h"
#include "tests/support/TestSupport.h"

#include <QString>

#include <gtest/gtest.h>

using namespace vesk;
using testsupport::cp;

namespace {

// An empty result means that f threw no EContribuinteInvalido; other exceptions pass through and
// fail the test.
template <typename F> std::string mensagemDe(F&& f) {
  try {
    f();
  } catch (const EContribuinteInvalido& e) {
    return e.Mensagem();
  }
  return {};
}

std::vector<std::uint16_t> numeros(const TErros& erros) {
  std::vector<std::uint16_t> r;
  for (const TErro& e : erros) r.push_back(e.Numero());
  return r;
}

} // namespace

TEST(NomeContribuinte, NameRules) {
  const std::uint8_t pessoa = TiposNi::Cpf, empresa = TiposNi::Cnpj;
  std::string quinze, dezesseis;
  // Fifteen words of five characters make 75, or 74 once the trailing space is dropped, and pass;
  // adding FIM gives sixteen words and error 141.
  for (int i = 0; i < 15; ++i) quinze += "NOME ";
  dezesseis = quinze + "FIM";
  struct Caso {
    // Some rows sit on either side of a limit: a word of 20 letters passes and one of 21 gives
    // 143; three equal letters in a row pass and four give 144.
    std::string nome;
    // Selects the rules. A comma is refused with 147 for a person but allowed for a company, which
    // fails with 95 when it is as short as ABC or has no unaccented letter.
    std::uint8_t tipo;
    // Covers only a truly empty name: three blanks still give 142, even though they normalise to
    // an empty text.
    bool permiteVazio;
    std::uint16_t esperado;
    std::string normalizado;
  } casos[] = {
      {"  JOSE  DA   SILVA \t", pessoa, false, 0, "JOSE DA SILVA"},
      {cp("João Conceição Ü"), pessoa, false, 0, cp("João Conceição Ü")},
      {"JOSE  DA, SILVA", pessoa, false, 147, "JOSE DA, SILVA"},  // normalised up to the fault
      {"JOSE 2 SILVA,", pessoa, false, 145, "JOSE 2 SILVA,"},     // the digit comes first
      {cp("JOSÈ"), pessoa, false, 147, cp("JOSÈ")},
      {cp("NUÑEZ"), pessoa, false, 147, cp("NUÑEZ")},
      {"JOSE\x01SILVA", pessoa, false, 147, "JOSE\x01SILVA"},
      {"", pessoa, false, 142, ""},
      {"", pessoa, true, 0, ""},
      {"   ", pessoa, true, 142, ""},
      {"ABCDEFGHIJKLMNOPQRST", pessoa, false, 0, "ABCDEFGHIJKLMNOPQRST"},
      {"JOSE ABCDEFGHIJKLMNOPQRSTU", pessoa, false, 143, "JOSE ABCDEFGHIJKLMNOPQRSTU"},
      {quinze, pessoa, false, 0, quinze.substr(0, quinze.size() - 1)},
      {dezesseis, pessoa, false, 141, dezesseis},
      {"MARIA SAAAB", pessoa, false, 0, "MARIA SAAAB"},
      {"MARIA SAAAAB", pessoa, false, 144, "MARIA SAAAAB"},
      {"SAAAAB MARIA", pessoa, false, 144, "SAAAAB MARIA"},
      {"MARIA SAAaA", pessoa, false, 0, "MARIA SAAaA"},  // case counts
      {"  EMPRESA  LTDA  ", empresa, false, 0, "EMPRESA LTDA"},
      {"A&B (C)*+,-./:<>?_@`'! 09", empresa, false, 0, "A&B (C)*+,-./:<>?_@`'! 09"},
      {cp("AÇÃO"), empresa, false, 0, cp("AÇÃO")},
      {"ABC", empresa, false, 95, "ABC"},
      {"1234 - 5678", empresa, false, 95, "1234 - 5678"},
      {cp("ÇÃÕÉ"), empresa, false, 95, cp("ÇÃÕÉ")},  // accented letters alone are not enough
      {"EMPRESA\\LTDA", empresa, false, 147, "EMPRESA\\LTDA"},
      {"EMPRESA #1", empresa, false, 147, "EMPRESA #1"},
      {"EMPRESA \"X\"", TiposNi::PorTamanho, false, 147, "EMPRESA \"X\""},
      {"", empresa, false, 95, ""},
      {"  qualquer  #  ", TiposNi::Processo, false, 0, "  qualquer  #  "},  // no rules
  };
  for (const auto& c : casos) {
    // ValidaNome rewrites its argument, so each row works on a copy and c.nome stays intact for
    // the failure message.
    std::string nome = c.nome;
    EXPECT_EQ(TNomeContribuinte::ValidaNome(nome, c.tipo, c.permiteVazio), c.esperado) << c.nome;
    EXPECT_EQ(nome, c.normalizado) << c.nome;
  }
}

TEST(NomeContribuinte, StrictAndLenientSetters) {
  TNomeContribuinte nome(TiposNi::Cpf);
  nome.AtribuiTexto("  JOSE  SILVA ");
  EXPECT_EQ(nome.ObtemTexto(), "JOSE SILVA");

  EXPECT_EQ(mensagemDe([&] { nome.AtribuiTexto("JOSE, SILVA;"); }),
            cp("Caracteres inválidos no Nome/Nome empresarial:  , ; ."));
  EXPECT_EQ(mensagemDe([&] { nome.AtribuiTexto("JOSE ABCDEFGHIJKLMNOPQRSTU"); }),
            cp("Cada palavra deve ter no máximo 20 caracteres: JOSE ABCDEFGHIJKLMNOPQRSTU."));
  EXPECT_EQ(mensagemDe([&] { nome.AtribuiTexto("JOSE 3"); }),
            cp("Não são válidos algarismos (0, 1 ... 9) no nome: JOSE 3."));
  // Three refused assignments later the first name is still there: the strict setter leaves the
  // old text in place when it throws.
  EXPECT_EQ(nome.ObtemTexto(), "JOSE SILVA");

  // The strict setter admits the empty name, and so does every later load.
  nome.AtribuiTexto("");
  EXPECT_TRUE(nome.PermiteVazio());
  TErros erros;
  nome.DefineErros(&erros);
  nome.CarregaNome("");
  EXPECT_TRUE(erros.Vazia());

  // The lenient setter stores the normalised text even though the digit earns error 145.
  nome.CarregaNome("  JOSE  1 ");
  EXPECT_EQ(nome.ObtemTexto(), "JOSE 1");
  ASSERT_EQ(numeros(erros), std::vector<std::uint16_t>{145});
  EXPECT_EQ(erros.ObtemErro(0).Argumentos(), "JOSE 1");

  TNomeContribuinte empresa(TiposNi::Cnpj);
  std::string barra = " A\\B ";
  // The list starts with a blank and puts one after each character, hence the double blank after
  // the colon in the messages.
  EXPECT_EQ(TNomeContribuinte::ListaCaracteresInvalidos(barra, TiposNi::Cnpj), " \\ ");
  EXPECT_EQ(mensagemDe([&] { empresa.AtribuiTexto("A\\B#C"); }),
            cp("Caracteres inválidos no Nome/Nome empresarial:  \\ # ."));
}

TEST(NomeContribuinte, CharactersOutsideTheCodePageAreRefused) {
  // "?" is a valid company character: a character the code page lacks must
  // not turn into one. It is listed as "?" (so the text gets no final ".").
  struct Caso {
    // UTF-8 bytes, converted to the code page by DaTela. The euro sign exists there, so it is
    // listed as itself, yet a company name still may not contain it.
    const char* utf8;
    std::uint8_t tipo;
    std::string mensagem;
  } casos[] = {
      {"EMPRESA \xC5\x82TDA", TiposNi::Cnpj, cp("Caracteres inválidos no Nome/Nome empresarial:  ? ")},
      {"JO\xC5\x81O", TiposNi::Cpf, cp("Caracteres inválidos no Nome/Nome empresarial:  ? ")},
      {"\xE6\x97\xA5 LTDA", TiposNi::Cnpj, cp("Caracteres inválidos no Nome/Nome empresarial:  ? ")},
      {"JO\xC3\x83O \xC3\x87 LTDA", TiposNi::Cnpj, ""},  // accented letters are in the code page
      {"EMPRESA \xE2\x82\xAC", TiposNi::Cnpj, cp("Caracteres inválidos no Nome/Nome empresarial:  € .")},
  };
  for (const auto& c : casos) {
    TNomeContribuinte nome(c.tipo);
    EXPECT_EQ(mensagemDe([&] { nome.AtribuiTexto(TTexto::DaTela(QString::fromUtf8(c.utf8))); }), c.mensagem)
        << c.utf8;
  }
}

TEST(Contribuinte, NameFollowsTheKindOfTheNumber) {
  TContribuinte c;
  EXPECT_EQ(c.Nome.Tipo(), TiposNi::PorTamanho);
  // Punctuation does not count: the eleven digits make this a CPF, the fourteen below a CNPJ.
  c.AtribuiNi("111.444.777-35");
  EXPECT_EQ(c.Nome.Tipo(), TiposNi::Cpf);
  c.AtribuiNi("11222333000181");
  EXPECT_EQ(c.Nome.Tipo(), TiposNi::Cnpj);
  c.AtribuiNi("ABC123456789012");
  EXPECT_EQ(c.Nome.Tipo(), TiposNi::Processo);
  c.CarregaNi("1234567890");  // a length of no kind: company rules
  EXPECT_EQ(c.Nome.Tipo(), TiposNi::PorTamanho);
  c.DefineTipoNi(TiposNi::Cpf);
  EXPECT_EQ(c.Nome.Tipo(), TiposNi::Cpf);

  TContribuinte cpf(TiposNi::Cpf);
  EXPECT_EQ(cpf.Nome.Tipo(), TiposNi::Cpf);
}

TEST(Contribuinte, IdentificationChecksAndPendingIssues) {
  TContribuinte c;
  c.CarregaNi("11144477735");
  c.Nome.CarregaNome("JOSE 1");
  EXPECT_EQ(c.ValidaIdentificacao(), 145);
  // The last digit should be 5, so number and name are now both wrong and only the number's error
  // is returned.
  c.CarregaNi("11144477736");
  EXPECT_EQ(c.ValidaIdentificacao(), 77);  // the number first

  TErros erros;
  // Each call appends its own error, so a wrong number does not hide a wrong name as it does in
  // ValidaIdentificacao.
  c.ValidaNiPendencia(erros, "7", 25, "quem");
  c.ValidaNomePendencia(erros, "7", 26, "quem");
  ASSERT_EQ(numeros(erros), (std::vector<std::uint16_t>{77, 145}));
  EXPECT_EQ(erros.ObtemErro(0).Argumentos(), "11144477736");
  // The name's error carries the formatted number as well, while the number's own error holds the
  // bare digits.
  EXPECT_EQ(erros.ObtemErro(1).Argumentos(), "JOSE 1 111.444.777-36");
  EXPECT_EQ(erros.ObtemErro(1).Objeto(), 26);
  EXPECT_EQ(erros.ObtemErro(1).AQuemPertence(), "7");
  EXPECT_EQ(erros.ObtemErro(1).QuemEh(), "quem");
  EXPECT_EQ(erros.ObtemErro(1).TipoDialogo(), TipoDialogo::Erro);
  EXPECT_EQ(erros.ObtemErro(1).Botoes(), Botao::Ok);
  EXPECT_EQ(c.Nome.ObtemTexto(), "JOSE 1");  // the check works on a copy

  c.AtribuiNi("11222333000181");
  c.Nome.AtribuiTexto("EMPRESA LTDA");
  EXPECT_EQ(c.ValidaIdentificacao(), 0);
}

TEST(Contribuinte, CopyGivesTheTargetItsOwnErrorsAndFlagsCoverNumberAndName) {
  TErros doOriginal, doDestino;
  TContribuinte origem, destino;
  origem.DefineErros(&doOriginal);
  // A wrong check digit, loaded rather than assigned so that the copy has an error to find.
  origem.CarregaNi("11222333000182");
  origem.Nome.CarregaNome("EMPRESA LTDA");
  doOriginal.Limpa();
  destino.DefineErros(&doDestino);
  origem.CopiaPara(destino);
  EXPECT_EQ(destino.ObtemNiFormatado(), "11.222.333/0001-82");
  EXPECT_EQ(destino.Nome.ObtemTexto(), "EMPRESA LTDA");
  ASSERT_NE(destino.Erros(), nullptr);
  // The copy swaps the target's list for another one, so after CopiaPara errors must be read
  // through destino.Erros(), not doDestino.
  EXPECT_NE(destino.Erros(), &doDestino);
  EXPECT_EQ(numeros(*destino.Erros()), std::vector<std::uint16_t>{78});
  EXPECT_TRUE(doOriginal.Vazia());
  EXPECT_TRUE(doDestino.Vazia());

  TContribuinte vazio;
  vazio.CopiaPara(destino);
  EXPECT_EQ(destino.ObtemNi(), "");
  EXPECT_EQ(destino.Nome.ObtemTexto(), "");

  destino.DefineAlterado(false);
  EXPECT_FALSE(destino.Alterado());
  // Changing only the name must mark the whole taxpayer, and clearing the flag there must reach
  // the name again.
  destino.Nome.AtribuiTexto("OUTRA");
  EXPECT_TRUE(destino.Alterado());
  destino.DefineAlterado(false);
  EXPECT_FALSE(destino.Nome.Alterado());
  destino.AtribuiNi("111.444.777-35");
  destino.Nome.AtribuiTexto("JOSE");
  destino.Limpa();
  EXPECT_EQ(destino.ObtemNi(), "");
  EXPECT_EQ(destino.Nome.ObtemTexto(), "");
}

TEST(BeneficiarioVesk, AFundIsNotItsOwnBeneficiary) {
  struct Caso {
    std::int16_t tipoAnexo;
    // atual is the number held before the check, empty for none. The rule compares the first eight
    // digits, 11222333, so 0002-62 is refused as well unless a CPF was held.
    std::string atual, novo;
    std::uint16_t esperado;
  } casos[] = {
      {0, "", "11222333000181", 251},                // the fund itself
      {0, "", "11222333000262", 251},                // another order of the fund's root
      {0, "11144477735", "11222333000262", 0},       // held a CPF before
      {0, "12345678000195", "11222333000262", 251},  // held a CNPJ before
      {0, "", "12345678000195", 0},
      {0, "", "11222333000182", 78},                 // the number check comes first
      {1, "", "11222333000181", 0},                  // a court annex
      {1, "", "11222333000262", 0},
  };
  TVesk* semDeclaracao = nullptr;
  for (const auto& c : casos) {
    TBeneficiarioVesk b(semDeclaracao);
    b.DefineAnexo(true, "11222333000181", c.tipoAnexo);
    if (!c.atual.empty()) b.AtribuiNi(c.atual);
    EXPECT_EQ(b.Valida(c.novo), c.esperado) << c.tipoAnexo << " " << c.atual << " " << c.novo;
  }
  // Without DefineAnexo there is no fund to compare with, and the same number passes.
  TBeneficiarioVesk foraDeAnexo(semDeclaracao);
  EXPECT_EQ(foraDeAnexo.Valida("11222333000181"), 0);
  TBeneficiarioVesk b(semDeclaracao);
  b.DefineAnexo(true, "11222333000181", 0);
  EXPECT_EQ(mensagemDe([&] { b.AtribuiNi("11.222.333/0001-81"); }),
            cp("O fundo ou clube de investimentos não pode ser beneficiário dele mesmo: 11.222.333/0001-81."));
}

TEST(BeneficiarioVesk, NeedsItsDeclaration) {
  TErros erros;
  TBeneficiarioVesk b(nullptr, &erros);
  b.CarregaNi("111.444.777-36");
  EXPECT_EQ(numeros(erros), std::vector<std::uint16_t>{77});
  b.AtribuiNi("111.444.777-35");
  b.Nome.AtribuiTexto("JOSE SILVA");
  // Number and name are valid by now, so 19 can only come from the null declaration.
  EXPECT_EQ(b.Valida(), 19);
  EXPECT_EQ(b.ValidaDeclaracao(), 19);
  EXPECT_EQ(TErro::FormataMensagem(19, ""), cp("Beneficiário não possui Vesk associada a ele."));
}
