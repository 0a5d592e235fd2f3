#include "platform/windows/Dialogs.h"
#include "support/TestSupport.h"
#include "vesk2010/model/comum/Erro.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/comum/TabelaMensagens.h"

#include <QWidget>
#include <cctype>
#include <gtest/gtest.h>

using namespace vesk;
using testsupport::cp;

TEST(TabelaMensagens, HoldsEveryTextWordForWord) {
  EXPECT_EQ(kQuantidadeMensagens, 407u);
  EXPECT_NE(TextoMensagem(406), nullptr);
  EXPECT_EQ(TextoMensagem(407), nullptr);
  struct {
    std::uint16_t numero;
    const char* texto;
  } casos[] = {
      {0, "Sem erro"},
      {11, "Ano-calendário informado no registro tipo 1  (ficha Informações - dados do declarante) diferente do "
           "selecionado na importação"},
      {7, "Não foi possível carregar uma bibilioteca do sistema, reinicialize a máquina. Se o problema persistir, "
          "reinstale o programa"},
      {262, "As informações da ficha justiça do trabalho serão excluídas. Deseja continuar ?"},
      {338, "O número do processo não pode conter somente letras ou mais letras do que números: "},
      {384, "O campo CPF responsável perante o CNPJ deve ser preenchido com \" \" (branco)"},
      {400, "Indicador de natureza do declarante  ausente"},
      {406, "CPF do declarante inválido: %s"},
  };
  for (const auto& c : casos) EXPECT_EQ(TErro::ObtemMensagem(c.numero), cp(c.texto)) << c.numero;
  // Distinct numbers that share a text.
  for (auto [a, b] : {std::pair{53, 54}, {63, 283}, {2, 345}, {242, 323}})
    EXPECT_EQ(TErro::ObtemMensagem(static_cast<std::uint16_t>(a)), TErro::ObtemMensagem(static_cast<std::uint16_t>(b)));
  for (int n : {39, 40, 41, 42, 43, 238, 249, 250, 260, 261, 262, 322, 329, 330, 359})
    EXPECT_NE(TErro::ObtemMensagem(static_cast<std::uint16_t>(n)).find('?'), std::string::npos) << n;
}

// A sentence's full stop (or a colon before an amount) is followed by a
// blank in every message: two sentences are never glued together.
TEST(TabelaMensagens, SentencesAreNeverGluedTogether) {
  for (std::uint16_t n = 0; n < kQuantidadeMensagens; ++n) {
    const std::string texto = TErro::ObtemMensagem(n);
    for (size_t i = 0; i + 1 < texto.size(); ++i) {
      const unsigned char depois = static_cast<unsigned char>(texto[i + 1]);
      const bool letra = std::isupper(depois) || depois >= 0xC0;  // CP1252 capitals with accents
      EXPECT_FALSE(texto[i] == '.' && letra) << n << ": " << texto;
      EXPECT_FALSE(texto[i] == ':' && texto[i + 1] == 'R') << n << ": " << texto;
    }
  }
}

TEST(FormataMensagem, FillsEveryPlaceInTurn) {
  struct {
    std::uint16_t numero;
    const char* argumentos;
    const char* esperado;
  } casos[] = {
      {133, "12,50", "Valor inválido 12,50."},
      {133, "", "Valor inválido ."},  // the place goes, the blank before it stays
      {42, "", "Deseja sair do programa?"},
      {42, "x", "Deseja sair do programa?: x"},  // "?" anywhere: no final stop
      {0, "", "Sem erro."},
      {0, "x;y", "Sem erro: x;y."},
      {91, "a;b;c", "Já existe declaração para o CNPJ a no ano-calendário b. Utilize a opção abrir no menu declaração "
                    "ou corrija: c."},
      // A surplus place goes with the character after it; so does an empty argument.
      {91, "a", "Já existe declaração para o CNPJ a no ano-calendário  Utilize a opção abrir no menu declaração ou "
                "corrija."},
      {91, "a;;c", "Já existe declaração para o CNPJ a no ano-calendário  Utilize a opção abrir no menu declaração "
                   "ou corrija: c."},
      {338, "AB", "O número do processo não pode conter somente letras ou mais letras do que números: : AB."},
      {406, "%s", "CPF do declarante inválido: %s."},  // an argument is never a format
      {406, "1;2;3", "CPF do declarante inválido: 1: 2;3."},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TErro::FormataMensagem(c.numero, cp(c.argumentos)), cp(c.esperado)) << c.numero << " " << c.argumentos;
  // An argument holding "%s" from its second character on takes the next one.
  EXPECT_EQ(TErro::FormataTexto("[%s] [%s]", "a%s;b;c"), "[ab] [c].");
  EXPECT_EQ(TErro::FormataTexto("%s", "%s;x"), "%s: x.");
  EXPECT_EQ(TErro::ObtemMensagem(500), "Mensagem 500");
}

TEST(TErro, ConstructorsFixFieldsAndText) {
  TErro e = TErro::Create(133, "1,00");
  EXPECT_EQ(e.TipoDialogo(), TipoDialogo::Erro);
  EXPECT_EQ(e.Botoes(), Botao::Ok);
  EXPECT_EQ(std::string(e.what()), cp("Valor inválido 1,00."));
  TErro h = TErro::CreateDialogo(42, "", TipoDialogo::Confirmacao, Botao::Sim | Botao::Nao, 250);
  EXPECT_EQ(h.Botoes(), Botao::Sim | Botao::Nao | Botao::Ajuda);
  TErro p = TErro::CreatePendencia(
      {.numero = 158, .tipo = TipoDialogo::Aviso, .aQuemPertence = "7", .quemEh = "00.000.000/0001-91", .objeto = 8});
  EXPECT_EQ(p.AQuemPertence(), "7");
  EXPECT_EQ(p.QuemEh(), "00.000.000/0001-91");
  EXPECT_EQ(p.Objeto(), 8);
  EXPECT_EQ(p.TipoDialogo(), TipoDialogo::Aviso);
  EXPECT_THROW(throw EVeskError(TErro::Create(1)), TErro);
}

TEST(TErros, KeepsOrderAndRemovesByNumber) {
  TErros lista;
  EXPECT_FALSE(lista.Contem(1));
  lista.Adiciona(TErro::Create(1, "a"));
  lista.Adiciona(TErro::Create(2, "b"));
  lista.Adiciona(TErro::Create(1, "c"));
  lista.Adiciona(TErro::Create(3, "d"));
  lista.Remove(9);
  EXPECT_EQ(lista.Quantidade(), 4);
  lista.Remove(1);
  ASSERT_EQ(lista.Quantidade(), 2);
  EXPECT_EQ(lista.ObtemErro(0).Numero(), 2);
  EXPECT_EQ(lista.ObtemErro(1).Numero(), 3);
  lista.Limpa();
  EXPECT_EQ(lista.Quantidade(), 0);
}

TEST(MostraMensagem, GoesThroughTheDialogsServiceUnlessThePendingWindowIsOpen) {
  platform::ScriptedDialogs dialogos;
  dialogos.answer(platform::Result::Yes);
  EXPECT_EQ(TErro::CreateDialogo(42, "", TipoDialogo::Confirmacao, Botao::Sim | Botao::Nao).Mostra(), Resposta::Sim);
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8("Deseja sair do programa?"));
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Confirmation);

  QWidget pesquisa, pendencias;
  pesquisa.show();
  JanelasPrincipais::FoPesquisar = &pesquisa;
  JanelasPrincipais::FoPendencias = &pendencias;
  EXPECT_EQ(TErro::MostraMensagem(cp("Texto"), TipoDialogo::Erro), Resposta::Nenhuma);
  EXPECT_EQ(dialogos.shown().size(), 1u);
  EXPECT_TRUE(pesquisa.windowState() & Qt::WindowMinimized);
  JanelasPrincipais::FoPendencias = nullptr;
  JanelasPrincipais::FoPesquisar = nullptr;

  // Captions given for the buttons, in order.
  TErro::MostraMensagemLegendas(TErro::FormataMensagem(347, ""), TipoDialogo::Confirmacao, {"Confirmar", "Cancelar"},
                                Botao::Sim | Botao::Cancelar);
  EXPECT_EQ(dialogos.shown().back().buttonCaptions, (QStringList{"Confirmar", "Cancelar"}));
}
