// The employee list over a real data folder: the links of the establishment
// in the context, the rows after each keystroke and letter, the link handed
// to the employee form, the return to the row last opened, and a link stored
// without PIS offered for deletion.
#include "gdlumo/ui/declaracao/JanelasGravadas.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/listas/TfmConEmpreg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace cadastro_teste;
using gdlumo::TfmConEmpreg;

namespace {

using Nomes = std::vector<std::string>;

// Drives the employee list against a small set of stored links and reads the outcome from three
// places: the rows shown, the keys recorded in place of the employee form, and the tables. The
// constructor stores the data and fills the global establishment context, which the list takes up
// when Mostra shows it. A test that needs another establishment must therefore replace the context
// before that call. Cadastro is a base class, so its data folder exists before the list member is
// built.
class TfmConEmpregTest : public ::testing::Test, public Cadastro {
protected:
  TfmConEmpregTest() {
    // The stored totals match the links below: five under prefix 00, one of them, SEM PIS DOIS,
    // counted as foreign. The deletion test relies on this when it expects 000004 and 00000.
    GravaEstabelecimento(banco(), "2009", cnpj, "00", "MERCADO CENTRAL", "1",
                         {{"NuVinculosEstabelecimento", "000005"}, {"NuEstrangeirosEstabelec", "00001"}});
    GravaVinculo(banco(), "2009", cnpj, "00", Pis(1200000000), "ANA SOUZA", "01022009", {{"CoCbo", "411010"}});
    GravaVinculo(banco(), "2009", cnpj, "00", Pis(1200000001), "BRUNO LIMA");
    GravaVinculo(banco(), "2009", cnpj, "00", Pis(1300000000), "EDSON FARIA", "15032009",
                 {{"DaDesligamentoEmpregado", "3011"}});
    GravaVinculo(banco(), "2009", cnpj, "00", "", "SEM PIS UM", "01012009");
    GravaVinculo(banco(), "2009", cnpj, "00", "", "SEM PIS DOIS", "02022009", {{"CoNacionalidade", "20"}});
    // Same registration and year but prefix 01, so a list that ignored the prefix would show a
    // sixth row.
    GravaVinculo(banco(), "2009", cnpj, "01", Pis(1400000000), "OUTRO PREFIXO");
    gdlumo::ContextoEstabelecimento() = {"2009", "00", "MERCADO CENTRAL", "1", cnpj, "00000000000000", false};
    // The position is global and outlives a test; one test below leaves it at 4, which would
    // otherwise decide the row another starts on.
    gdlumo::PosicaoLista() = 0;
  }
  Nomes nomes() const {
    Nomes saida;
    for (const auto& l : lista.Linhas()) saida.push_back(l.nome);
    return saida;
  }
  // Selects by name, taking the row number in Linhas as the row number in the grid. A name that is
  // not listed leaves the current row as it was, and of two equal names the later one wins.
  void escolhe(const std::string& nome) {
    for (size_t i = 0; i < lista.Linhas().size(); ++i)
      if (lista.Linhas()[i].nome == nome) lista.grade()->setCurrentIndex(lista.grade()->model()->index(int(i), 0));
  }

  const std::string cnpj = Cnpj(44555666);
  gdlumo::TFormulariosDoComando comando;
  TfmConEmpreg lista;
};

TEST_F(TfmConEmpregTest, LinksOfTheEstablishmentByPisNameAndLetters) {
  Mostra(lista);
  EXPECT_EQ(lista.windowTitle(), QString::fromUtf8("GDLumo - Informações Referentes aos Empregados / Servidores"));
  EXPECT_EQ(lista.lbAno()->text(), QString::fromUtf8("Declaração Ano-Base 2009"));
  EXPECT_EQ(lista.edInscricao()->text(), QString::fromStdString(gdlumo::FormataCnpjCei(cnpj, "1")));
  EXPECT_EQ(lista.edRazao()->text(), "MERCADO CENTRAL");
  // Links without PIS come first, then the others by ascending PIS. The first two stand in the
  // order they were stored, not alphabetically, and ANA SOUZA is therefore row 2 in the cell
  // checks below.
  EXPECT_EQ(nomes(), (Nomes{"SEM PIS UM", "SEM PIS DOIS", "ANA SOUZA", "BRUNO LIMA", "EDSON FARIA"}));
  EXPECT_EQ(QApplication::focusWidget(), lista.caixaNumero());
  QAbstractItemModel* m = lista.grade()->model();
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Nome do Empregado/Servidor");
  EXPECT_EQ(m->index(2, 0).data().toString(), QString::fromStdString(gdlumo::FormataPis(Pis(1200000000))));
  EXPECT_EQ(m->index(2, 2).data().toString(), "01/02/2009");
  EXPECT_EQ(m->index(2, 3).data().toString(), "4110-10");

  lista.caixaNumero()->setCursorPosition(0);
  // The digits add up in the box: 1 drops the two links without PIS, 12 drops EDSON FARIA, whose
  // number starts with 13, and 129 matches nobody.
  const std::vector<std::pair<char, Nomes>> teclas = {
      {'1', {"ANA SOUZA", "BRUNO LIMA", "EDSON FARIA"}},
      {'2', {"ANA SOUZA", "BRUNO LIMA"}},
      {'9', {}},
  };
  for (const auto& [tecla, esperados] : teclas) {
    QTest::keyClick(lista.caixaNumero(), tecla);
    EXPECT_EQ(nomes(), esperados) << tecla;
  }
  // Starts from the empty result of 129, so finding a row shows that the letter replaces the
  // number search instead of narrowing it.
  lista.btLetra("EF")->click();
  EXPECT_EQ(nomes(), Nomes{"EDSON FARIA"});
  EXPECT_EQ(QApplication::focusWidget(), lista.btExibir()); // one row
  lista.btLetra("C")->click();
  EXPECT_EQ(QApplication::focusWidget(), lista.btNovo()); // none
  // Brings back every row after the empty letter C, and the lower-case b typed next has to find a
  // name stored in capitals.
  lista.btTodos()->click();
  QTest::keyClicks(lista.caixaNome(), "b");
  EXPECT_EQ(nomes(), Nomes{"BRUNO LIMA"});
  lista.btExibir()->setFocus();
  QTest::keyClick(lista.btExibir(), Qt::Key_Return); // Enter on the button opens it
  ASSERT_EQ(janelas.vinculos.size(), 1u);
  EXPECT_EQ(janelas.vinculos[0].nomeEmpregado, "BRUNO LIMA");
}


// The clerk clicks into the middle of the empty PIS box and types a whole
// PIS: every digit goes into the search.
TEST_F(TfmConEmpregTest, PisTypedAfterAClickInTheMiddleOfTheBoxSearchesByAllOfIt) {
  Mostra(lista);
  gdlumo::TCaixaMascara* pis = lista.caixaNumero();
  QTest::mouseClick(pis, Qt::LeftButton, Qt::NoModifier, QPoint(pis->width() / 2, pis->height() / 2));
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), pis);
  QTest::keyClicks(pis, QString::fromStdString(Pis(1200000001)));
  // Valor gives the bare digits without the mask's punctuation, so it compares directly with the
  // stored form.
  EXPECT_EQ(pis->Valor().toStdString(), Pis(1200000001));
  // ANA SOUZA's number shares the first nine digits (120000000), so a search that lost the end of
  // the typed number would list both.
  EXPECT_EQ(nomes(), Nomes{"BRUNO LIMA"});
}

// From the name box, a click takes the clerk back into the PIS box, which
// keeps the focus; the name left behind gives way to the PIS typed.
TEST_F(TfmConEmpregTest, ThePisBoxIsReachedAgainFromTheNameBox) {
  Mostra(lista);
  const auto clica = [](QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    // Focus changes may be queued behind the click; a few rounds of events let them settle before
    // the focus is checked.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  clica(lista.caixaNome());
  ASSERT_EQ(QApplication::focusWidget(), lista.caixaNome());
  QTest::keyClicks(lista.caixaNome(), "an");
  EXPECT_EQ(nomes(), Nomes{"ANA SOUZA"});
  clica(lista.caixaNumero());
  ASSERT_EQ(QApplication::focusWidget(), lista.caixaNumero());
  EXPECT_TRUE(lista.caixaNome()->text().isEmpty());
  // Types into whatever holds the focus, not into the box by name, so the digits would go astray
  // if the focus had moved on.
  QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(Pis(1200000001)));
  // BRUNO LIMA does not match the earlier "an", so this row appears just when the name has stopped
  // filtering.
  EXPECT_EQ(nomes(), Nomes{"BRUNO LIMA"});
}

TEST_F(TfmConEmpregTest, ChosenLinkGoesToTheFormAndTheListComesBackToIt) {
  bool escondida = false;
  // Runs while the recorded form stands open, the one moment at which the list can be seen hidden;
  // afterwards it is visible again.
  janelas.durante = [&] { escondida = !lista.isVisible(); };
  Mostra(lista);
  escolhe("EDSON FARIA");
  lista.btExibir()->click();
  ASSERT_EQ(janelas.vinculos.size(), 1u);
  const gdlumo::TChaveVinculo& chave = janelas.vinculos[0];
  EXPECT_EQ(chave.anoBase, "2009");
  EXPECT_EQ(chave.inscricao, cnpj);
  EXPECT_EQ(chave.prefixo, "00");
  // Kind and company name come from the context, whereas PIS, admission, name, dismissal and CBO
  // belong to the chosen row.
  EXPECT_EQ(chave.tipoInscricao, "1");
  EXPECT_EQ(chave.razaoSocial, "MERCADO CENTRAL");
  EXPECT_EQ(chave.pis, Pis(1300000000));
  EXPECT_EQ(chave.admissao, "15032009");
  EXPECT_EQ(chave.nomeEmpregado, "EDSON FARIA");
  EXPECT_EQ(chave.desligamento, "3011");
  EXPECT_EQ(chave.cbo, "411005");
  EXPECT_EQ(chave.ceiVinculado, "00000000000000");
  EXPECT_EQ(gdlumo::ChaveVinculo().pis, chave.pis);
  EXPECT_TRUE(escondida);
  // Rows count from zero: EDSON FARIA is the last of five, hence 4.
  EXPECT_EQ(gdlumo::PosicaoLista(), 4);
  // Shown again: the search starts over on the row last opened.
  EXPECT_TRUE(lista.isVisible());
  EXPECT_EQ(lista.LinhaAtual(), 4);

  lista.btNovo()->click();
  ASSERT_EQ(janelas.vinculos.size(), 2u);
  // A new link carries no PIS or admission, even though a row is still current, but keeps the
  // establishment's key.
  EXPECT_EQ(janelas.vinculos[1].pis, "");
  EXPECT_EQ(janelas.vinculos[1].admissao, "");
  EXPECT_EQ(janelas.vinculos[1].inscricao, cnpj);
  EXPECT_TRUE(lista.isVisible());
}

TEST_F(TfmConEmpregTest, LinkWithoutPisIsOfferedForDeletion) {
  Mostra(lista);
  escolhe("SEM PIS DOIS");
  // The answer must be waiting before the click, since the question is asked and settled inside
  // it.
  dialogos.answer(platform::Result::Yes);
  lista.btExibir()->click();
  EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8("Este empregado deve ser excluído. Deseja excluir ?")});
  EXPECT_TRUE(janelas.vinculos.empty());
  // The row chosen went, not the first link without PIS.
  EXPECT_EQ(nomes(), (Nomes{"SEM PIS UM", "ANA SOUZA", "BRUNO LIMA", "EDSON FARIA"}));
  // SEM PIS DOIS was the one foreign link, so its deletion takes both totals down: 000005 to
  // 000004 and 00001 to 00000.
  Campos mercado = Estabelecimento(banco(), "2009", cnpj, "00");
  EXPECT_EQ(mercado["NuVinculosEstabelecimento"], "000004");
  EXPECT_EQ(mercado["NuEstrangeirosEstabelec"], "00000");
  EXPECT_EQ(QApplication::focusWidget(), lista.caixaNumero());
  // Four links remain, so the establishment form is not told that it has run out of them.
  EXPECT_EQ(janelas.semVinculos, 0);

  dialogos.clear();
  escolhe("SEM PIS UM");
  dialogos.answer(platform::Result::No);
  lista.btExibir()->click();
  // Declined: SEM PIS UM stays and the four rows are unchanged.
  EXPECT_EQ(nomes().size(), 4u);

  // Nothing to choose.
  dialogos.clear();
  // No name starts with X, so the list is empty and the click that follows has no row to act on.
  lista.btLetra("X")->click();
  lista.btExibir()->click();
  EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8("Você deve selecionar um empregado.")});
  EXPECT_EQ(dialogos.shown()[0].type, platform::DialogType::Error);
  EXPECT_EQ(nomes().size(), 4u); // "Todos" again
}

TEST_F(TfmConEmpregTest, LastLinkGoneTellsTheEstablishmentForm) {
  const std::string sozinho = Cnpj(77888999);
  GravaEstabelecimento(banco(), "2010", sozinho, "00", "LOJA", "1",
                       {{"NuVinculosEstabelecimento", "000001"}, {"InEncerramentoAtividade", "1"},
                        {"DaEncerramentoAtividade", "31052010"}});
  GravaVinculo(banco(), "2010", sozinho, "00", "", "SO ELE", "01012010");
  // Replaces the fixture's context before the list is shown. The final true selects the
  // closing-of-activities caption checked below, where the other tests get the base-year one.
  gdlumo::ContextoEstabelecimento() = {"2010", "00", "LOJA", "1", sozinho, "00000000000000", true};
  Mostra(lista);
  EXPECT_EQ(lista.lbAno()->text(), QString::fromUtf8("Encerramento de Atividades - 2010"));
  dialogos.answer(platform::Result::Yes);
  // No row is picked first: the sole link is already the current one, and having no PIS it leads
  // to the deletion question instead of the form.
  lista.btExibir()->click();
  EXPECT_TRUE(nomes().empty());
  // Deleting the one link takes the total from 000001 to 000000 and raises the notice exactly
  // once.
  EXPECT_EQ(janelas.semVinculos, 1);
  EXPECT_EQ(Estabelecimento(banco(), "2010", sozinho, "00")["NuVinculosEstabelecimento"], "000000");
  EXPECT_EQ(QApplication::focusWidget(), lista.caixaNumero());
}

} // namespace
