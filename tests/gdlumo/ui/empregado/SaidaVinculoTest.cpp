// Leaving the employee form: "&Excluir", "&Cancelar" and the save decide
// whether the establishment still has links, and so which window comes
// next (the employee list, or the establishment list when there is no link
// left).
#include "EmpregTeste.h"

#include <QTest>

using namespace empreg_teste;
using gdlumo::AposFormulario;

namespace {

class SaidaVinculoTest : public ::testing::Test {
protected:
  FormularioEmpreg f;
  const std::string pis = Pis(1500000001);
};

TEST_F(SaidaVinculoTest, DeleteAnsweredNoKeepsTheLinkAndTheLastOneDeletedEndsTheLinks) {
  f.GravaLink(pis, "ANA PAULA");
  ASSERT_TRUE(f.AbreVinculo(pis));
  f.Sai("deCPF");
  f.dialogos.answer(platform::Result::No);
  f.Clica("BtExcluir");
  ASSERT_EQ(f.dialogos.texts(), QStringList{QString::fromUtf8("Deseja excluir o vínculo?")});
  EXPECT_TRUE(f.janela->isVisible());
  EXPECT_EQ(f.pagina(), gdlumo::TfmDadosEmpreg::kDadosPessoais);
  // "Não": the keyboard back in the field the clerk came from, its text
  // selected.
  EXPECT_EQ(f.Foco(), "deCPF");
  EXPECT_EQ(f.controle("deCPF")->selectedText(), f.controle("deCPF")->displayText());
  EXPECT_EQ(Conta(f.banco(), "Bd8vinc"), 1);

  f.Clica("BtExcluir"); // Yes
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_EQ(Conta(f.banco(), "Bd8vinc"), 0);
  EXPECT_EQ(f.Estab()["NuVinculosEstabelecimento"], "000000");
  EXPECT_TRUE(f.semVinculos);
  EXPECT_EQ(f.janela->Apos(), AposFormulario::Fecha);
}

// Esc answered "Não": the keyboard stays in the field it was in, so the
// next key never lands in the employee's name.
TEST_F(SaidaVinculoTest, CancelAnsweredNoKeepsTheKeyboardInItsField) {
  f.GravaLink(pis, "ANA LIMA");
  ASSERT_TRUE(f.AbreVinculo(pis));
  f.Digita("deCarteiraTrab", QStringLiteral("777"));
  f.dialogos.answer(platform::Result::No);
  f.Tecla(Qt::Key_Escape);
  ASSERT_EQ(f.dialogos.texts(), QStringList{QString::fromUtf8("As informações não salvas serão perdidas. Deseja sair ?")});
  EXPECT_TRUE(f.janela->isVisible());
  EXPECT_EQ(f.Foco(), "deCarteiraTrab");
  QTest::keyClick(f.foco(), Qt::Key_Z);
  EXPECT_EQ(f.Texto("deNomeEmpregado"), "ANA LIMA");
}

TEST_F(SaidaVinculoTest, DeletingOneOfSeveralGoesBackToTheList) {
  f.GravaLink(pis, "ANA PAULA", {{"CoNacionalidade", "20"}});
  f.GravaLink(Pis(1500000002), "BIA");
  f.GravaLink(Pis(1500000003), "CIA", {{"CoNacionalidade", "30"}});
  ASSERT_TRUE(f.AbreVinculo(pis));
  f.Clica("BtExcluir");
  Campos e = f.Estab();
  EXPECT_EQ(e["NuVinculosEstabelecimento"], "000002");
  EXPECT_EQ(e["NuEstrangeirosEstabelec"], "00001");
  EXPECT_FALSE(f.semVinculos);
  EXPECT_EQ(f.janela->Apos(), AposFormulario::Reexibe);
}

TEST_F(SaidaVinculoTest, CancelAsksOnlyWhenThereIsAPis) {
  f.GravaLink(pis, "ANA PAULA");
  ASSERT_TRUE(f.AbreVinculo(pis));
  f.Digita("deNomeEmpregado", QStringLiteral("ANA PAULA SOUZA"));
  f.dialogos.answer(platform::Result::No);
  f.Clica("BtCancelar");
  EXPECT_TRUE(f.janela->isVisible());
  EXPECT_EQ(f.Foco(), "deNomeEmpregado");
  f.Clica("BtCancelar"); // Yes
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_EQ(f.Linha(pis)["NoEmpregado"], "ANA PAULA");
  EXPECT_EQ(f.dialogos.shown().size(), 2u);
  EXPECT_EQ(f.janela->Apos(), AposFormulario::Reexibe);

  // A new link without PIS goes without a question; in an establishment
  // without links the chain goes back to the establishment list.
  GravaEstabelecimento(f.banco(), "2009", CnpjEstab(), "01", "FILIAL");
  gdlumo::TChaveVinculo filial = FormularioEmpreg::Chave();
  filial.prefixo = "01";
  ASSERT_TRUE(f.Abre(filial));
  f.Clica("BtCancelar"); // from the PIS box, left empty
  EXPECT_TRUE(f.mensagens.numeros.empty());
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_EQ(f.dialogos.shown().size(), 2u);
  EXPECT_TRUE(f.semVinculos);
  EXPECT_EQ(f.janela->Apos(), AposFormulario::Fecha);
  EXPECT_EQ(Conta(f.banco(), "Bd8vinc"), 1);
}

// The first link of an establishment made in this command: the links go on
// in the employee list.
TEST_F(SaidaVinculoTest, FirstLinkOfANewEstablishmentGoesOnInTheList) {
  f.semVinculos = true; // the establishment form's flag for a new establishment
  ASSERT_TRUE(f.Abre());
  f.DigitaNovo(pis, QStringLiteral("ANA PAULA"));
  f.janela->Ok();
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_FALSE(f.semVinculos);
  EXPECT_EQ(f.janela->Apos(), AposFormulario::Reexibe);
  EXPECT_EQ(f.Estab()["NuVinculosEstabelecimento"], "000001");
}

} // namespace
