// The establishment form over a real data folder: the row as it loads, the
// save read back from Bd8emp and Bd8vinc, where "&Ok" and "&Vínculos" go
// next, "&Cancelar", closing, help, and a row that is not there.
#include "gdlumo/ui/estabelecimento/EstabTeste.h"

#include "gdlumo/data/cadastro/ChavesCadastro.h"
#include "gdlumo/ui/declaracao/TfmSemEmpregados.h"
#include "gdlumo/ui/listas/TfmConEstab.h"
#include "gdlumo/ui/campos/ugControles.h"
#include "gdlumo/ui/ugHtmlHelpAPI.h"
#include "platform/table/Table.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace estab_teste;
using gdlumo::AposFormulario;
using gdlumo::EstadoCaixa;

namespace {

using Numeros = std::vector<std::string>;

// The base FormularioEstab brings the helpers: Grava and GravaVinculo fill the tables, Abre shows
// the form as janela, and Linha reads the stored row back. Rows have to be written before Abre,
// because the form takes its values from them when it opens.
class TfmDadosEstabTest : public ::testing::Test, public FormularioEstab {
protected:
  EstadoCaixa estado(const char* nome) const { return gdlumo::EstadoDe(controle(nome)); }
  // Trimmed because the money boxes are compared by their figures alone; padding around the text
  // is not part of what is checked.
  std::string aparado(const char* nome) const { return controle(nome)->text().trimmed().toStdString(); }
  // Qt reports a widget as disabled when a parent is disabled too, so false may come from the
  // panel around the box and not from the box itself.
  bool habilitado(const char* nome) const { return controle<QWidget>(nome)->isEnabled(); }
};

TEST_F(TfmDadosEstabTest, RowLoadsWithItsCodesDescriptionsAndLinksCountedAgain) {
  // The stored count of 9 is wrong on purpose: only two links follow, so a form that trusted the
  // row would show 9 and fail. The zeros and the blank answer test how empty codes are read.
  Grava({{"NuVinculosEstabelecimento", "000009"},
         {"CoCnae", "00000"},
         {"InAtividadeAnoBase", ""},
         {"CoCNPJAssociativa", "00000000000000"}});
  GravaVinculo(banco(), "2009", CnpjEstab(), "00", Pis(1200000001), "ANA");
  // BIA's CoNacionalidade of 20 makes her the one link counted as foreign, while ANA, written
  // without it, is not. That gives 2 links and 1 foreigner below.
  GravaVinculo(banco(), "2009", CnpjEstab(), "00", Pis(1200000002), "BIA", "01022009", {{"CoNacionalidade", "20"}});
  Abre();
  EXPECT_EQ(janela->windowTitle(), QString::fromUtf8("GDLumo - Informações Referentes ao Estabelecimento"));
  EXPECT_EQ(controle<QLabel>("paAnoBase")->text(), "Ano-Base 2009");
  EXPECT_EQ(controle("mdInscricao")->text(), "11.222.333/0001-81");
  EXPECT_TRUE(controle("mdInscricao")->isReadOnly());
  EXPECT_EQ(controle("edPrefixo")->text(), "00");
  EXPECT_EQ(controle("edTipodeInscricao")->text(), "CNPJ");
  EXPECT_TRUE(habilitado("meCeiVinc"));
  EXPECT_EQ(gdlumo::ChaveVinculo().tipoInscricao, "1");
  // Counted again, the table keeping its old count until the save.
  EXPECT_EQ(controle("edTotalEmpreg")->text(), "2");
  // The box shows the plain number, but the method gives it padded with zeros to six places: 2
  // becomes "000002".
  EXPECT_EQ(janela->QtdVinculos(), "000002");
  EXPECT_EQ(janela->QtdEstrangeiros(), "000001");
  EXPECT_EQ(Linha()["NuVinculosEstabelecimento"], "000009");
  // Five zeros mean no code: the row being edited holds a blank instead.
  EXPECT_EQ(entrada.ta8Empresa.value("CoCnae"), "");
  EXPECT_EQ(controle<QPlainTextEdit>("edTxCNAE")->toPlainText(), "Restaurantes e similares");
  EXPECT_EQ(controle("edTxNatJuridica")->text(), QString::fromUtf8("Sociedade Empresária Limitada"));
  EXPECT_EQ(controle("deNumero")->text(), "123");
  EXPECT_EQ(controle("dePATVincMaior5")->text(), "");
  EXPECT_EQ(controle("deServProprio")->text(), "");
  EXPECT_EQ(aparado("deValorSindical"), "123,45");
  EXPECT_EQ(aparado("deValorAssociativa"), "0,00");
  // InAtividadeAnoBase was stored blank, yet the group still comes up with an answer chosen, "1".
  EXPECT_EQ(grupo("dgEmAtividade")->Valor(), "1");
  EXPECT_FALSE(controle<QWidget>("paPAT")->isEnabled());
  // Not centralised: the centralising CNPJ is locked, the contribution's open.
  EXPECT_EQ(estado("dbeCNPJCentralizada"), EstadoCaixa::Bloqueada);
  EXPECT_EQ(estado("deSindical"), EstadoCaixa::Editavel);
  EXPECT_EQ(estado("deDataEncerramento"), EstadoCaixa::Bloqueada);
  // The data entry's mark is in the row being edited, not yet stored.
  EXPECT_EQ(entrada.ta8Empresa.value("InOpcaoAberta"), "0");
  EXPECT_EQ(Linha()["InOpcaoAberta"], "");
  EXPECT_EQ(pagina(), 0);
  EXPECT_EQ(Foco(), "deLogradouro");
  // The mark "0" now in the row being edited must not raise the notice; that depends on the mark
  // found stored when the form opens, and here it was blank.
  EXPECT_TRUE(mensagens.numeros.empty());
}

// "Exerceu atividade ... no ano-base": the end of the question is inside the
// group's frame, beside the answers, not outside it.
TEST_F(TfmDadosEstabTest, TheActivityQuestionEndsInsideItsFrame) {
  Grava({});
  Abre();
  QWidget* grupoAtividade = grupo("dgEmAtividade");
  auto* noAno = controle<QLabel>("paNoAnoBase");
  ASSERT_TRUE(noAno->isVisible());
  EXPECT_EQ(noAno->text(), "no ano-base");
  // This must hold before mapTo is called, as Qt requires the widget given to it to be an ancestor
  // of the label.
  ASSERT_TRUE(grupoAtividade->isAncestorOf(noAno));
  // The label's place is turned into the group's own coordinates, so that it can be compared with
  // contentsRect, which leaves out the frame's border.
  const QRect dentro(noAno->mapTo(grupoAtividade, QPoint(0, 0)), noAno->size());
  EXPECT_TRUE(grupoAtividade->contentsRect().contains(dentro))
      << dentro.x() << "," << dentro.y() << " " << dentro.width() << "x" << dentro.height();
}

TEST_F(TfmDadosEstabTest, CeiEstablishmentAndLinkedCei) {
  const std::string cei = Cei(41000000001);
  Grava({}, cei, "3");
  Abre(cei);
  // The first two characters of the stored number are not shown. The rest is cut into five, five
  // and the remainder, as in 99999.99999-99.
  EXPECT_EQ(controle("mdInscricao")->text(), QString::fromStdString(cei.substr(2, 5) + "." + cei.substr(7, 5) + "-" + cei.substr(12)));
  EXPECT_EQ(controle("edTipodeInscricao")->text(), "CEI");
  // An establishment entered under a CEI cannot have another linked to it, so the box is both
  // disabled and drawn as locked.
  EXPECT_FALSE(habilitado("meCeiVinc"));
  EXPECT_EQ(estado("meCeiVinc"), EstadoCaixa::Bloqueada);
  EXPECT_EQ(gdlumo::ChaveVinculo().tipoInscricao, "3");

  const std::string outro = Cnpj(55666777);
  Grava({{"CoCgcVinculado", cei}}, outro);
  Abre(outro);
  // Valor gives the bare digits and text the punctuated form; both are checked, since only the
  // digits match what the row stores.
  EXPECT_EQ(controle<gdlumo::TCaixaMascara>("meCeiVinc")->Valor().toStdString(), cei.substr(2));
  EXPECT_EQ(controle("meCeiVinc")->text().toStdString(), cei.substr(2, 5) + "." + cei.substr(7, 5) + "-" + cei.substr(12));
}

TEST_F(TfmDadosEstabTest, PendingNoticeOnceUnlessNew) {
  Grava({{"InOpcaoAberta", "0"}});
  Abre();
  EXPECT_EQ(mensagens.numeros, Numeros{"0500"});
  // The form is destroyed before the row is read, so what is seen is what it left in the table.
  janela.reset();
  EXPECT_EQ(Linha()["InOpcaoAberta"], ""); // cleared by the notice
  // A second row is needed because the notice has already cleared the mark of the first. This one
  // carries "0" again, so the silence that follows comes from opening it as new.
  Grava({{"InOpcaoAberta", "0"}}, Cnpj(55666777));
  mensagens.numeros.clear();
  Abre(Cnpj(55666777), true);
  EXPECT_TRUE(mensagens.numeros.empty());
}

TEST_F(TfmDadosEstabTest, SavedRowReadBackWithTheMarkWhileTheLinksAreEdited) {
  Grava({{"InParticipaPAT", "1"}, {"NuVinculoPatMaior5", "000010"}});
  GravaVinculo(banco(), "2009", CnpjEstab(), "00", Pis(1200000001), "ANA", "01022009", {{"CoNacionalidade", "20"}});
  Abre();
  Digita("deNumero", "45");
  Sai("deComplemento");
  Digita("deServProprio", "60");
  Digita("deAdmCozinha", "40");
  Sai("deRefeicaoTransportadora");
  Digita("deProprietarios", "3");
  Digita("deDataBase", "7");
  Digita("deValorSindical", "1.234,5");
  // Leaving the value box completes its decimals: "1.234,5" becomes "1.234,50".
  Sai("dbrSindicato");
  EXPECT_EQ(aparado("deValorSindical"), "1.234,50");
  dialogos.setDefaultAnswer(platform::Result::Ok);
  std::string marcaDurante;
  janelas.durante = [&] { marcaDurante = Linha()["InOpcaoAberta"]; };
  Ok();
  EXPECT_TRUE(mensagens.numeros.empty()) << (mensagens.numeros.empty() ? "" : mensagens.numeros.back());
  Campos l = Linha();
  // Numbers are stored padded to the width of their field: 45 as "000045", 3 as "03", 60 as "060".
  EXPECT_EQ(l["NuEnderecoEstabelecimento"], "000045");
  EXPECT_EQ(l["NuProprietEstabelecimento"], "03");
  EXPECT_EQ(l["MeDataBase"], "07");
  EXPECT_EQ(l["NuVinculoPatMaior5"], "000010");
  EXPECT_EQ(l["NuVinculoPatMenor5"], "000000");
  EXPECT_EQ(l["PoServicoProprio"], "060");
  EXPECT_EQ(l["PoAdmCozinha"], "040");
  EXPECT_EQ(l["PoCestaAlimento"], "000");
  // Money is stored in cents without separators, nine digits wide: "1.234,50" becomes 123450 and
  // then "000123450".
  EXPECT_EQ(l["VaGlobalSindical"], "000123450");
  EXPECT_EQ(l["VaGlobalAssociativa"], "000000000");
  // With no linked CEI the field holds fourteen zeros, not a blank.
  EXPECT_EQ(l["CoCgcVinculado"], "00000000000000");
  EXPECT_EQ(l["NuVinculosEstabelecimento"], "000001");
  EXPECT_EQ(l["NuEstrangeirosEstabelec"], "00001");
  EXPECT_EQ(l["InSindicalizada"], "2");
  // "0" while the links are edited, nothing once the form has closed.
  EXPECT_EQ(marcaDurante, "");
  EXPECT_EQ(l["InOpcaoAberta"], "");
  EXPECT_FALSE(janela->isVisible());
  EXPECT_EQ(janela->Apos(), AposFormulario::Reexibe);
  EXPECT_FALSE(entrada.ta8Empresa.active());
}

TEST_F(TfmDadosEstabTest, FirstLinkGoesToTheEmployeeFormWithTheEarlyDeclarationFlags) {
  // The activity ended on 31 January 2010, the year after the base year of the row. This makes the
  // declaration an early one: the label reads 2010 while the key passed on keeps 2009.
  Grava({{"InEncerramentoAtividade", "1"}, {"DaEncerramentoAtividade", "31012010"}});
  gdlumo::TfmConEstab lista;
  // Set to false first, so that finding it true at the end shows that the form turned it on.
  lista.DefineListaAnoBase(false);
  std::string marcaDurante;
  // Runs while the employee window is up and reads the stored row, to catch a mark that is gone
  // again once the form has closed.
  janelas.durante = [&] { marcaDurante = Linha()["InOpcaoAberta"]; };
  Abre(CnpjEstab(), true);
  EXPECT_EQ(controle<QLabel>("paAnoBase")->text(), "Ano-Base 2010");
  janela->Vinculos();
  ASSERT_EQ(janelas.vinculos.size(), 1u);
  const gdlumo::TChaveVinculo& chave = janelas.vinculos[0];
  EXPECT_EQ(chave.anoBase, "2009");
  EXPECT_EQ(chave.inscricao, CnpjEstab());
  EXPECT_EQ(chave.prefixo, "00");
  EXPECT_EQ(chave.razaoSocial, "PADARIA BOA");
  EXPECT_EQ(chave.tipoInscricao, "1");
  EXPECT_EQ(chave.ceiVinculado, "00000000000000");
  // No employee is named in the key, as the establishment has no link yet to open.
  EXPECT_TRUE(chave.pis.empty());
  EXPECT_TRUE(chave.declaracaoAntecipada);
  EXPECT_TRUE(gdlumo::ContextoEstabelecimento().declaracaoAntecipada);
  EXPECT_EQ(gdlumo::ContextoEstabelecimento().razaoSocial, "PADARIA BOA");
  EXPECT_TRUE(janela->SemVinculos); // a new establishment
  EXPECT_TRUE(lista.ListaAnoBase());
  EXPECT_EQ(marcaDurante, "0");
  EXPECT_EQ(Linha()["InOpcaoAberta"], "");
}

TEST_F(TfmDadosEstabTest, WithoutEmployeesItsThreeLinksGoAfterTheQuestion) {
  Grava();
  for (int i = 1; i <= 3; ++i)
    GravaVinculo(banco(), "2009", CnpjEstab(), "00", Pis(1200000000 + i), "EMPREGADO " + std::to_string(i));
  // The first pass answers No and must leave everything as it was, so the second can start from
  // the same three links and answer Yes.
  for (bool confirma : {false, true}) {
    Abre();
    // Choosing this type brings up a second window. The function passed in presses its button
    // while it is open; it looks the window up only then, when it exists.
    Escolhe("dgTipoLumo", 1, [] { gdlumo::fmSemEmpregados()->btOk()->click(); });
    EXPECT_EQ(mensagens.numeros, Numeros{"1007"});
    EXPECT_TRUE(grupo("dgEmAtividade")->isEnabled());
    EXPECT_TRUE(habilitado("BtVinculos"));
    mensagens.numeros.clear();
    // Taken after the type was chosen but before the save, so a No that wrote even one field would
    // show as a difference.
    const Campos antes = Linha();
    dialogos.answer(confirma ? platform::Result::Yes : platform::Result::No);
    Ok();
    EXPECT_EQ(mensagens.numeros, Numeros{"1005"});
    mensagens.numeros.clear();
    if (!confirma) {
      EXPECT_TRUE(janela->isVisible());
      EXPECT_EQ(Linha(), antes);
      EXPECT_EQ(Conta(banco(), "Bd8vinc"), 3);
      // The refused form is still open, so it is dropped here before the next pass opens a new
      // one.
      janela.reset();
      continue;
    }
    Campos l = Linha();
    EXPECT_EQ(l["InLumoNegEstabelecimento"], "1");
    EXPECT_EQ(l["NuVinculosEstabelecimento"], "000000");
    EXPECT_EQ(l["NuEstrangeirosEstabelec"], "00000");
    EXPECT_EQ(l["InOpcaoAberta"], "");
    EXPECT_EQ(Conta(banco(), "Bd8vinc"), 0);
    EXPECT_TRUE(janelas.vinculos.empty());
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(janela->Apos(), AposFormulario::Reexibe); // "&Ok" shows the list again
  }
  // Loaded so, "&Vínculos" is off until the type is chosen again; then it
  // saves and ends the list as well.
  Abre();
  EXPECT_FALSE(habilitado("BtVinculos"));
  EXPECT_EQ(controle("edTotalEmpreg")->text(), "0");
  Escolhe("dgTipoLumo", 1, [] { gdlumo::fmSemEmpregados()->btOk()->click(); });
  ASSERT_TRUE(habilitado("BtVinculos"));
  controle<QPushButton>("BtVinculos")->click();
  EXPECT_FALSE(janela->isVisible());
  EXPECT_EQ(janela->Apos(), AposFormulario::Fecha);
}

TEST_F(TfmDadosEstabTest, ChangedLinkedCeiReachesTheLinksOfTheSameKind) {
  const std::string cei = Cei(41000000001);
  Grava();
  GravaVinculo(banco(), "2009", CnpjEstab(), "00", Pis(1200000001), "ANA");
  // BIA's link is stored with kind "3" while the establishment is a CNPJ, kind "1". Her link must
  // therefore keep its zeros when the CEI changes, and only ANA's takes it.
  GravaVinculo(banco(), "2009", CnpjEstab(), "00", Pis(1200000002), "BIA", "01022009", {{"InInscrEstabelecimento", "3"}});
  Abre();
  Digita("meCeiVinc", QString::fromStdString(cei.substr(2)));
  Sai("deRazao");
  EXPECT_EQ(controle<gdlumo::TCaixaMascara>("meCeiVinc")->MascaraAntiga(), "99999\\.99999\\-99;0;_");
  Ok();
  EXPECT_EQ(Linha()["CoCgcVinculado"], cei);
  platform::table::Table vinculos(banco(), "Bd8vinc");
  vinculos.open();
  std::vector<std::string> vinculados;
  for (vinculos.first(); !vinculos.eof(); vinculos.next()) vinculados.push_back(vinculos.value("CoCgcVinculado"));
  // The expected order is that of the table walk, ANA's link and then BIA's.
  EXPECT_EQ(vinculados, (std::vector<std::string>{cei, "00000000000000"}));
  EXPECT_EQ(gdlumo::ContextoEstabelecimento().ceiVinculado, cei);
}

// The row is not stored when the form shows: "1006", and only leaving is
// left; nothing is written or deleted.
TEST_F(TfmDadosEstabTest, RowMissingAtShowLeavesOnlyCancel) {
  // Only another establishment's row is stored. It is the one that a careless save or cancel could
  // overwrite or delete.
  Grava({}, Cnpj(55666777));
  const Campos outro = Linha(Cnpj(55666777));
  Abre(CnpjEstab(), true);
  EXPECT_EQ(mensagens.numeros, Numeros{"1006"});
  EXPECT_FALSE(janela->Carregado());
  for (const char* nome : {"BtOk", "BtVinculos", "deRazao", "deLogradouro", "dgTipoLumo"})
    EXPECT_FALSE(habilitado(nome)) << nome;
  EXPECT_TRUE(habilitado("BtCancelar"));
  EXPECT_TRUE(habilitado("BtAjuda"));
  // Nothing of the row the cursor stands on is shown.
  for (const char* nome : {"deLogradouro", "deValorSindical", "deRazao", "mdInscricao"})
    EXPECT_EQ(controle(nome)->text(), "") << nome;
  EXPECT_EQ(grupo("dgPorte")->Indice(), -1);
  // Called directly, since the disabled buttons would not let a click through: the methods
  // themselves must do nothing without a loaded row.
  janela->Ok();
  janela->Vinculos();
  EXPECT_EQ(Conta(banco(), "Bd8emp"), 1);
  dialogos.answer(platform::Result::Yes);
  // Cancelling a new establishment normally deletes its row. Here there is none, and the other
  // company's must stay.
  janela->Cancela();
  EXPECT_FALSE(janela->isVisible());
  EXPECT_EQ(janela->Apos(), AposFormulario::Reexibe); // there is still something to list
  EXPECT_EQ(Linha(Cnpj(55666777)), outro);
  EXPECT_EQ(Conta(banco(), "Bd8emp"), 1);
}

// Gone between the show and the save: the save stops, even after the links
// of a declaration without employees were confirmed for deletion.
TEST_F(TfmDadosEstabTest, RowGoneBeforeTheSaveWritesNothing) {
  Grava({{"InLumoNegEstabelecimento", "1"}});
  GravaVinculo(banco(), "2009", CnpjEstab(), "00", Pis(1200000001), "ANA");
  Abre();
  {
    // A second table object removes the row behind the open form's back; the block closes it
    // before the save begins.
    platform::table::Table t(banco(), "Bd8emp");
    t.open();
    // Stops the test if the key is not found, because remove acts on the record the cursor stands
    // on.
    ASSERT_TRUE(t.findKey({"2009", CnpjEstab(), "00"}));
    t.remove();
  }
  dialogos.answer(platform::Result::Yes);
  Ok();
  EXPECT_EQ(mensagens.numeros, (Numeros{"1005", "1006"}));
  EXPECT_EQ(Conta(banco(), "Bd8emp"), 0);
  // The link survives although its deletion was confirmed with Yes: a missing establishment row
  // must leave the links alone.
  EXPECT_EQ(Conta(banco(), "Bd8vinc"), 1);
  EXPECT_TRUE(janela->isVisible());
}

TEST_F(TfmDadosEstabTest, CancelAsksThenDropsTheChangesOrTheNewRow) {
  Grava();
  // Read before the form opens, so the later comparison also covers the mark that opening sets.
  const Campos antes = Linha();
  Abre();
  Digita("deLogradouro", "RUA NOVA");
  const QString razao = controle("deRazao")->text();
  dialogos.answer(platform::Result::No);
  Esc();
  EXPECT_TRUE(janela->isVisible());
  // "Não": the keyboard stays in the field the clerk was in; the next key
  // goes there, never into the company's name.
  EXPECT_EQ(Foco(), "deLogradouro");
  EXPECT_EQ(dialogos.texts().back(), QString::fromUtf8("As informações não salvas serão perdidas. Deseja sair?"));
  QTest::keyClick(foco(), Qt::Key_Q);
  EXPECT_EQ(controle("deRazao")->text(), razao);
  EXPECT_EQ(controle("deLogradouro")->text(), "RUA NOVAQ");
  dialogos.answer(platform::Result::Yes);
  controle<QPushButton>("BtCancelar")->click();
  EXPECT_FALSE(janela->isVisible());
  EXPECT_EQ(Linha(), antes); // the mark of the data entry is not left either
  EXPECT_EQ(janela->Apos(), AposFormulario::Reexibe);

  // A new establishment goes; being the only one, the new-declaration
  // window ends with the form.
  Abre(CnpjEstab(), true);
  dialogos.answer(platform::Result::Yes);
  janela->Cancela();
  EXPECT_EQ(Conta(banco(), "Bd8emp"), 0);
  EXPECT_EQ(janela->Apos(), AposFormulario::Fecha);
}

// The title bar's close asks as "&Cancelar" does: nothing unchecked is
// stored by closing.
TEST_F(TfmDadosEstabTest, ClosingTheWindowIsCancel) {
  Grava();
  const Campos antes = Linha();
  Abre();
  Digita("deLogradouro", "RUA NOVA");
  dialogos.answer(platform::Result::No);
  janela->close();
  EXPECT_TRUE(janela->isVisible());
  dialogos.answer(platform::Result::Yes);
  janela->close();
  EXPECT_FALSE(janela->isVisible());
  EXPECT_EQ(Linha(), antes);
}

TEST_F(TfmDadosEstabTest, HelpOfTheFieldLastEntered) {
  std::vector<int> contextos;
  // The opener records the context numbers in a local vector and reports success, so no real help
  // viewer starts.
  gdlumo::DefineAbridorExterno([&](const QUrl&, int contexto) {
    contextos.push_back(contexto);
    return true;
  });
  // An empty file is enough, since the opener above never reads it.
  testsupport::writeFile(programa.pasta() / "Ajuda-GDLUMO.chm", "");
  Grava();
  Abre();
  Sai("deCEP");
  controle<QPushButton>("BtAjuda")->click();
  F1();
  Sai("edTotalEmpreg"); // a box without help
  controle<QPushButton>("BtAjuda")->click();
  // The button and F1 each gave 39 for the same field. The box without help adds no third number
  // and shows the message instead.
  EXPECT_EQ(contextos, (std::vector<int>{39, 39}));
  EXPECT_EQ(dialogos.texts().back(),
            QString::fromUtf8("Para exibir a Ajuda do Campo, posicione o cursor\r\nno campo desejado e clique no "
                              "botão Ajuda, ou aperte a tecla F1."));
  Escolhe("dgTipoLumo", 0);
  controle<QPushButton>("BtAjuda")->click();
  EXPECT_EQ(contextos.back(), 27);
  // The opener holds a reference to contextos, so it has to be taken out before the vector goes
  // out of scope.
  gdlumo::DefineAbridorExterno({});
}

} // namespace
