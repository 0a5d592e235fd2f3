/*
 * Types into edit fields bound directly to values inside a declaration, then saves and rereads it
 * to show the typing was stored. A field hands its text to its value when focus leaves, so each
 * entry ends with a Tab. The refused number comes first, while the stored one is still empty.
 */
#include "platform/text/Cp1252.h"
#include "vesk2010/ui/support/DeclaracaoTeste.h"
#include "vesk2010/ui/support/JanelaTeste.h"
#include "vesk2010/model/declaracao/Responsavel.h"
#include "vesk2010/ui/edicao/VeskEdit.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vesk;
using namespace testsupport;

TEST(VeskEditBanco, FieldsEditTheStoredDeclaration) {
  DeclaracaoTeste d;
  TResponsavel& resp = d.vesk.ObtemResponsavel();
  std::string recusa;
  try {
    TResponsavel outro;
    outro.AtribuiTexto("11111111112");
  } catch (const TErro& e) {
    recusa = e.Texto();
  }
  // Empty here would mean the setter accepted the number, leaving no refusal to compare with the
  // window's message.
  ASSERT_FALSE(recusa.empty());

  JanelaTeste j;
  auto* layout = new QVBoxLayout(&j);
  auto* cpf = new TVeskEdit;
  auto* nome = new TVeskEdit;
  auto* ddd = new TVeskEdit;
  ddd->DefineTipoDeDado(TTipoDeDado::ApenasNumeros);
  for (QWidget* w : {cpf, nome, ddd}) layout->addWidget(w);
  cpf->AssociaDado(&resp);
  nome->AssociaDado(&resp.Nome);
  ddd->AssociaDado(&resp.Fone.DDD);
  j.Mostra();

  Foca(cpf);
  Digita(cpf, "11111111112");
  Tab();
  EXPECT_EQ(j.Mensagens(), QStringList{platform::cp1252ToQString(recusa)});
  EXPECT_EQ(Focado(), cpf);
  EXPECT_EQ(resp.ObtemNi(), "");
  // The refused text stays selected, so typing replaces it.
  Digita(cpf, "529.982.247-25");
  Tab();
  EXPECT_EQ(cpf->text(), "529.982.247-25");
  EXPECT_EQ(Focado(), nome);
  Digita(nome, "MARIA DA SILVA");
  Tab();
  // The digits-only filter drops the letter, leaving 61.
  Digita(ddd, "6a1");
  Tab();
  // The earlier read emptied the list, so this covers only later entries.
  EXPECT_TRUE(j.Mensagens().isEmpty());
  EXPECT_EQ(resp.ObtemNi(), "52998224725");
  EXPECT_EQ(resp.Fone.DDD.ObtemTexto(), "61");

  const auto lida = d.GravaERele();
  EXPECT_EQ(lida->ObtemResponsavel().ObtemNi(), "52998224725");
  EXPECT_EQ(lida->ObtemResponsavel().Nome.ObtemTexto(), "MARIA DA SILVA");
  EXPECT_EQ(lida->ObtemResponsavel().Fone.DDD.ObtemTexto(), "61");
}
