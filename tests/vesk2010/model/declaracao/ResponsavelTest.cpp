#include "vesk2010/model/declaracao/Responsavel.h"
#include "vesk2010/model/valores/Texto.h"
#include "tests/support/TestSupport.h"

#include <QString>

#include <gtest/gtest.h>

using namespace vesk;
using testsupport::cp;

namespace {

struct Contador : IObservador {
  void Atualiza(IObservavel*) override { ++alteracoes; }
  void LiberaObservavel(IObservavel*) override {}
  int alteracoes = 0;
};

template <typename Erro, typename F> std::string mensagemDe(F&& f) {
  try {
    f();
  } catch (const Erro& e) {
    return e.Mensagem();
  }
  return {};
}

} // namespace

TEST(Fone, PartsDropLeadingZerosThenCheck) {
  struct Caso {
    const char* parte;  // D(DD), N(umero), R(amal)
    std::string texto;
    bool permiteVazio;
    std::uint16_t esperado;
    std::string guardado, formatado;
  } casos[] = {
      {"D", "011", false, 0, "11", "(11)"},
      {"D", "00", false, 101, "", ""},
      {"D", "00", true, 0, "", ""},
      {"D", "01", false, 101, "1", "(1)"},
      {"D", "123", false, 101, "123", "(123)"},
      {"D", "1a", false, 101, "1a", "(1a)"},
      {"N", "0032345678", false, 0, "32345678", "3234-5678"},
      {"N", "12345", false, 0, "12345", "1-2345"},
      {"N", "1234", false, 0, "1234", "1234"},
      {"N", "123", true, 149, "123", "123"},
      {"N", "12 34", false, 149, "12 34", "1-2 34"},
      {"N", "", false, 149, "", ""},
      {"N", "", true, 0, "", ""},
      {"R", "007", false, 0, "7", "7"},
      {"R", "1a", false, 150, "1a", "1a"},
      {"R", "", false, 0, "", ""},
  };
  for (const auto& c : casos) {
    TFone fone;
    TErros erros;
    fone.DefineErros(&erros);
    TFoneParte& parte = c.parte[0] == 'D' ? static_cast<TFoneParte&>(fone.DDD)
                        : c.parte[0] == 'N' ? static_cast<TFoneParte&>(fone.Numero)
                                            : static_cast<TFoneParte&>(fone.Ramal);
    parte.DefinePermiteVazio(c.permiteVazio);
    // Lenient: always stored, the fault listed.
    if (c.parte[0] == 'D') fone.DDD.CarregaDDD(c.texto);
    if (c.parte[0] == 'N') fone.Numero.CarregaNumero(c.texto);
    if (c.parte[0] == 'R') fone.Ramal.CarregaRamal(c.texto);
    EXPECT_EQ(parte.ObtemTexto(), c.guardado) << c.parte << c.texto;
    EXPECT_EQ(parte.ObtemTextoFormatado(), c.formatado) << c.parte << c.texto;
    EXPECT_EQ(erros.Quantidade(), c.esperado ? 1 : 0) << c.parte << c.texto;
    if (c.esperado && !erros.Vazia()) {
      EXPECT_EQ(erros.ObtemErro(0).Numero(), c.esperado);
    }

    // Strict: the old text stays on failure.
    parte.Limpa();
    parte.AtribuiTexto(c.parte[0] == 'N' ? "5555" : "55");
    const std::string antes = parte.ObtemTexto();
    bool lancou = false;
    try {
      parte.AtribuiTexto(c.texto);
    } catch (const EFoneInvalido& e) {
      lancou = true;
      EXPECT_EQ(e.Numero(), c.esperado);
      EXPECT_EQ(e.Argumentos(), c.guardado);
    }
    EXPECT_EQ(lancou, c.esperado != 0) << c.parte << c.texto;
    EXPECT_EQ(parte.ObtemTexto(), lancou ? antes : c.guardado) << c.parte << c.texto;
  }
}

TEST(Fone, MessagesAndQuietClearing) {
  TFone fone;
  EXPECT_EQ(mensagemDe<EFoneInvalido>([&] { fone.DDD.AtribuiTexto("1"); }),
            cp("DDD inválido. Informe com no mínimo 2 dígitos numéricos e o primeiro diferente de zero: 1."));
  EXPECT_EQ(mensagemDe<EFoneInvalido>([&] { fone.Numero.AtribuiTexto("123"); }),
            cp("Telefone do responsável pelo preenchimento da declaração inválido. Informe com no mínimo 4 "
               "caracteres numéricos: 123."));
  EXPECT_EQ(mensagemDe<EFoneInvalido>([&] { fone.Ramal.AtribuiTexto("1a"); }),
            cp("Ramal do responsável pelo preenchimento da declaração inválido. Preencha apenas com caracteres "
               "numéricos: 1a."));

  Contador contador;
  fone.Numero.AtribuiTexto("32345678");
  fone.Numero.AdicionaObservador(&contador);
  fone.Limpa();
  EXPECT_EQ(fone.Numero.ObtemTexto(), "");
  EXPECT_EQ(contador.alteracoes, 0);
  fone.Numero.RemoveObservador(&contador);
}

TEST(Email, AddressRules) {
  const std::string local42(42, 'a');
  struct Caso {
    std::string texto;
    std::uint16_t esperado;
  } casos[] = {
      {"a@b.com", 0},
      {"joao.silva@exemplo.com", 0},
      {"\"joao silva\"@mail.exemplo.com", 0},
      {"\"a\\\"b\"@c.com", 0},              // escaped quote inside the quotes
      {"x@meu-dominio.com.br", 0},
      {"x@a--b.com", 0},
      {"x@b1.c2", 0},
      {"x!#$%&'*+-=?^_`{|}~@b.com", 0},
      {local42 + "@dom.com", 0},            // 50 characters
      {local42 + "a@dom.com", 98},          // 51
      {"a@bcom", 98},                       // no dot in the domain
      {"a@1b.com", 98},                     // a label starting with a digit
      {"a@b-.com", 98},                     // a label ending with a hyphen
      {"a@b.com-", 98},
      {"a@b..com", 98},
      {"a@b.com.", 98},                     // nothing after the last dot
      {".a@b.com", 98},
      {"a..b@c.com", 98},
      {"a b@c.com", 98},
      {"a@b.com ", 98},
      {"a@", 98},
      {"@b.com", 98},
      {"a", 98},
      {"a@b@c.com", 98},
      {"\"a\rb\"@c.com", 98},
      {"a/b@c.com", 98},
      {cp("joão@b.com"), 0},                // CP1252 letters are atom characters
      {cp("a@ção.com"), 98},                // but not domain letters
      {"", 98},
  };
  TEmail email;
  for (const auto& c : casos) EXPECT_EQ(email.Valida(c.texto), c.esperado) << c.texto;
  // Characters the code page lacks, typed in a window, quoted or not.
  for (const char* utf8 : {"\xC5\x82@b.com", "\"\xC5\x82\"@b.com"})
    EXPECT_EQ(email.Valida(TTexto::DaTela(QString::fromUtf8(utf8))), 98) << utf8;
  EXPECT_EQ(email.Valida(TTexto::DaTela(QString::fromUtf8("jo\xC3\xA3o@b.com"))), 0);
  email.DefinePermiteVazio(true);
  EXPECT_EQ(email.Valida(""), 0);
}

// A refused address leaves the stored one (a typo never loses a saved
// address); the lenient setter keeps whatever it is given.
TEST(Email, StrictSetterKeepsTheStoredAddressOnFailureLenientOneKeepsTheText) {
  Contador contador;
  TEmail email;
  email.AdicionaObservador(&contador);
  email.AtribuiTexto("a@b.com");
  EXPECT_EQ(contador.alteracoes, 1);
  EXPECT_EQ(mensagemDe<EEmailInvalido>([&] { email.AtribuiTexto("a@bcom"); }),
            cp("Correio eletrônico do responsável pelo preenchimento da declaração inválido: a@bcom."));
  EXPECT_EQ(email.ObtemTexto(), "a@b.com");
  EXPECT_EQ(contador.alteracoes, 1);

  TErros erros;
  email.DefineErros(&erros);
  email.CarregaEmail("a@bcom");
  EXPECT_EQ(email.ObtemTexto(), "a@bcom");
  EXPECT_EQ(contador.alteracoes, 2);
  ASSERT_EQ(erros.Quantidade(), 1);
  EXPECT_EQ(erros.ObtemErro(0).Numero(), 98);
  email.Limpa();
  EXPECT_EQ(contador.alteracoes, 2);
  email.RemoveObservador(&contador);
}

TEST(Responsavel, PendingIssuesInOrder) {
  struct Esperado {
    std::uint16_t numero;
    std::uint8_t objeto, tipo;
    std::string argumentos;
  };
  auto confere = [](const TErros& erros, const std::vector<Esperado>& esperados, const std::string& cpf) {
    ASSERT_EQ(erros.Quantidade(), esperados.size());
    for (std::size_t i = 0; i < esperados.size(); ++i) {
      const TErro& e = erros.ObtemErro(static_cast<std::uint16_t>(i));
      EXPECT_EQ(e.Numero(), esperados[i].numero) << i;
      EXPECT_EQ(e.Objeto(), esperados[i].objeto) << i;
      EXPECT_EQ(e.TipoDialogo(), esperados[i].tipo) << i;
      EXPECT_EQ(e.Argumentos(), esperados[i].argumentos) << i;
      EXPECT_EQ(e.AQuemPertence(), cpf);
      EXPECT_EQ(e.QuemEh(), cpf);
    }
  };

  TResponsavel vazio;
  vazio.DefinePermiteVazio(true);  // the check requires the CPF anyway
  TErros erros;
  vazio.ValidaPendencias(erros);
  confere(erros,
          {{80, 12, TipoDialogo::Erro, ""},
           {142, 13, TipoDialogo::Erro, " "},
           {101, 14, TipoDialogo::Erro, ""},
           {149, 15, TipoDialogo::Erro, ""},
           {99, 18, TipoDialogo::Aviso, ""}},
          "");
  EXPECT_FALSE(vazio.PermiteVazio());

  TResponsavel r;
  r.AtribuiNi("11144477735");
  r.Nome.AtribuiTexto("JOSE DA SILVA");
  r.Fone.DDD.AtribuiTexto("61");
  r.Fone.Numero.AtribuiTexto("32345678");
  r.Fax.Numero.CarregaNumero("12");
  r.Email.CarregaEmail("jose@x.com.br");
  TErros erros2;
  r.ValidaPendencias(erros2);
  confere(erros2, {{149, 17, TipoDialogo::Erro, "12"}}, "111.444.777-35");
  EXPECT_EQ(r.Valida(), 0);
  EXPECT_EQ(r.Nome.Tipo(), TiposNi::Cpf);
  EXPECT_EQ(mensagemDe<EContribuinteInvalido>([&] { r.AtribuiNi("11222333000181"); }),
            cp("Número de inscrição no CPF inválido: 11.222.333/0001-81."));

  r.Limpa();
  EXPECT_EQ(r.ObtemNi(), "");
  EXPECT_EQ(r.Nome.ObtemTexto(), "");
  EXPECT_EQ(r.Fone.Numero.ObtemTexto(), "");
  EXPECT_EQ(r.Email.ObtemTexto(), "");
}

TEST(Responsavel, ErrorListReachesEveryPart) {
  TErros erros;
  TResponsavel r;
  r.DefineErros(&erros);
  r.CarregaNi("11144477736");
  r.Nome.CarregaNome("JOSE 1");
  r.Fone.DDD.CarregaDDD("1");
  r.Fax.Ramal.CarregaRamal("x");
  r.Email.CarregaEmail("x");
  std::vector<std::uint16_t> numeros;
  for (const TErro& e : erros) numeros.push_back(e.Numero());
  EXPECT_EQ(numeros, (std::vector<std::uint16_t>{77, 145, 101, 150, 98}));
}
