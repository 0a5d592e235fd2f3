// The three bulk employee wizards end to end through their pages on a real
// data folder: both tables and InOpcaoAberta read back afterwards, the
// messages of each refusal, the pending notice, the registration-type
// question, and links moved to a CEI target listed under it.
#include "Roteiro.h"
#include "gdlumo/data/regras/RegrasInscricao.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/file/ParametrosPrograma.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/assistentes/AssistenteAlteracaoVinculo.h"
#include "gdlumo/ui/assistentes/AssistenteExclusaoMultipla.h"
#include "gdlumo/ui/assistentes/AssistenteTransferencia.h"
#include "gdlumo/ui/assistentes/TAssistentesVinculos.h"
#include "gdlumo/ui/declaracao/JanelasGravadas.h"
#include "gdlumo/ui/declaracao/TfmTipoInscricao.h"
#include "gdlumo/ui/impressao/ConsultaImpressao.h"
#include "gdlumo/ui/listas/TfmConEmpreg.h"
#include "gdlumo/ui/listas/TfmConEstab.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "platform/text/Cp1252.h"
#include "platform/report/ReportTestSupport.h"
#include "platform/table/Query.h"
#include "support/PdfRedirection.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <map>

using namespace assistentes_teste;
using namespace cadastro_teste;
using gdlumo::AssistenteVinculos;

namespace {

// Each test gets its own Cadastro and the same records from the constructor: a CEI establishment
// with five links, a bakery with one, one without links and one nil declaration. A test queues its
// steps in a Roteiro, runs a wizard that blocks until its pages close, then reads the tables
// again. Changing a record here shifts the row indexes and totals expected in the tests.
class AssistentesVinculosTest : public ::testing::Test {
protected:
  AssistentesVinculosTest() {
    // The settings are reached through a function and outlive a fixture, so they are put back to
    // their defaults before each test.
    gdlumo::ParametrosPrograma() = gdlumo::TParametrosPrograma{};
    // The stored total of 5 has to agree with the five links written below. Type "3" makes this
    // the CEI case, "1" the CNPJ one.
    GravaEstabelecimento(banco(), "2009", obra, "00", "OBRA DO PORTO", "3",
                         {{"NuVinculosEstabelecimento", "000005"}});
    GravaEstabelecimento(banco(), "2009", padaria, "00", "PADARIA", "1", {{"NuVinculosEstabelecimento", "000001"}});
    // No links are written for this one: it is the source that the wizards refuse with "1302".
    GravaEstabelecimento(banco(), "2009", Cnpj(33333333), "00", "SEM VINCULOS");
    GravaEstabelecimento(banco(), "2009", Cnpj(44444444), "00", "DECLARACAO NEGATIVA", "1",
                         {{"InLumoNegEstabelecimento", "1"}});
    // Writes a link of the CEI establishment. The extra fields are copied over the two defaults,
    // so a caller can replace bond code 65 as well as add fields. The local `c` hides the
    // fixture's member only inside this lambda.
    auto vinculo = [&](const std::string& pis, const std::string& nome, const Campos& extra = {}) {
      Campos c{{"InInscrEstabelecimento", "3"}, {"CoVinculo", "65"}};
      for (const auto& [k, v] : extra) c[k] = v;
      GravaVinculo(banco(), "2009", obra, "00", pis, nome, "01022009", c);
    };
    // Two links of one worker: same admission, other occupation.
    vinculo(Pis(1300000001), "ANA LIMA", {{"CoCbo", "411005"}});
    // Differs from the line above in the occupation alone, so a wizard that identified links by
    // worker and admission date would hit both.
    vinculo(Pis(1300000001), "ANA LIMA", {{"CoCbo", "717020"}});
    // Nationality 20 makes BRUNO the one link counted as a foreigner. The totals of foreigners
    // read after a deletion or a transfer depend on which side he ends up on.
    vinculo(Pis(1300000002), "BRUNO SOUZA", {{"CoNacionalidade", "20"}});
    // With a PIS of zeros this link comes first in key order and in lists sorted by PIS, though
    // fourth by name.
    vinculo("00000000000", "CARLOS SEM PIS");
    vinculo(Pis(1300000004), "DANIELA");
    // The control record: no wizard run on the CEI establishment may touch it, and its code 10 is
    // one the CEI refuses.
    GravaVinculo(banco(), "2009", padaria, "00", Pis(1400000001), "PADEIRO", "01012009", {{"CoVinculo", "10"}});
  }

  const platform::table::Database& banco() const { return c.banco(); }

  // The links of an establishment as NAME/CBO/bond, in key order.
  std::vector<std::string> vinculos(const std::string& inscricao, const std::string& prefixo = "00") {
    // Opens the table anew at each call, so the result is what is stored at that moment. The whole
    // table is scanned and filtered by number and prefix; the year is not compared, as every test
    // writes 2009 only.
    std::vector<std::string> r;
    platform::table::Table t(banco(), "Bd8vinc");
    t.open();
    for (t.first(); !t.eof(); t.next())
      if (t.value("CoCgcCeiEstabelecimento") == inscricao && t.value("NuPrefixoEstabelecimento") == prefixo)
        r.push_back(t.value("NoEmpregado") + "/" + t.value("CoCbo") + "/" + t.value("CoVinculo"));
    return r;
  }

  // The entries carry number, prefix and name, hence the search by part of the text. A failed
  // ASSERT returns from this helper only; the calling step goes on with the earlier choice.
  static void escolhe(QComboBox* lista, const char* nome) {
    const int i = lista->findText(QString::fromLatin1(nome), Qt::MatchContains);
    ASSERT_GE(i, 0) << nome;
    lista->setCurrentIndex(i);
  }
  // Clicks the middle of the row, on its text and not on its check box. visualItemRect gives
  // viewport coordinates, so the click has to go to the viewport and not to the list itself.
  static void clica(QListWidget* lista, int linha) {
    const QRect r = lista->visualItemRect(lista->item(linha));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.width() / 2, r.center().y()));
  }
  // Moves the focus as Tab would, which makes the field being left check its content. The pending
  // events are then processed, so a refusal that sends the focus back has taken effect before the
  // caller looks.
  static void foca(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  // Hands over the message numbers seen since the last call and empties the record. Each
  // expectation therefore covers just the action before it, and a message nobody expected turns up
  // in the next comparison.
  std::vector<std::string> numeros() {
    auto n = c.mensagens.numeros;
    c.mensagens.numeros.clear();
    return n;
  }

  // Declared before the two numbers below; all three are ready when the constructor body runs,
  // which writes records with them.
  Cadastro c;
  const std::string obra = Cei(12345678901);
  const std::string padaria = Cnpj(11222333);
};

// From the establishment list (Alt+F4), in name order, one of the worker's
// two links ticked with another link: exactly those two go.
TEST_F(AssistentesVinculosTest, MultipleDeletionFromTheListKeysExactlyTheTickedLinks) {
  const std::string invalido = "12345678901234";
  // The page is later expected to show whatever number the validator returns, so the test first
  // pins that it is none of these three.
  ASSERT_FALSE(gdlumo::UmDe(gdlumo::ValidaCnpjCei(invalido), {"0050", "0051", "0052"}));
  GravaEstabelecimento(banco(), "2009", invalido, "01", "NUMERO INVALIDO");
  {
    // A deletion left unfinished by an old run of the program.
    platform::table::Table t(banco(), "Bd8emp");
    t.open();
    // Key order is year, registration, prefix. Without the ASSERT a failed search would leave the
    // edit below on some other record.
    ASSERT_TRUE(t.findKey({"2009", obra, "00"}));
    t.edit();
    t.setValue("InOpcaoAberta", "4");
    t.post();
  }
  gdlumo::TAssistentesVinculos assistentes;
  // The list starts the wizard through this registered pointer to a local object, so the
  // registration is withdrawn after the run.
  gdlumo::DefineAssistentesVinculos(&assistentes);
  gdlumo::TfmConEstab lista;
  std::vector<gdlumo::TVinculoMarcado> marcados;

  // The steps are only queued here. Roteiro polls from a timer, which needs an event loop, so
  // nothing happens until Executa blocks further down.
  Roteiro r;
  // Waits for rows as well as for the window, so that the key reaches a list already filled.
  r.quando("the list", [&] { return lista.isVisible() && !lista.Linhas().empty(); },
           [&] { QTest::keyClick(lista.grade(), Qt::Key_F4, Qt::AltModifier); });
  r.em<gdlumo::TfmExclMult00>("intro", [&](gdlumo::TfmExclMult00* p) {
    EXPECT_FALSE(lista.isVisible());
    EXPECT_EQ(p->windowTitle(), QString::fromUtf8("Assistente para Exclusão de Múltiplos Empregados/Servidores"));
    EXPECT_FALSE(p->findChild<QPushButton*>("btVoltar")->isEnabled());
    p->btAvancar()->click();
  });
  r.em<gdlumo::TfmExclMult01>("establishment", [&](gdlumo::TfmExclMult01* p) {
    // This wizard hides each page as the next one opens; the other two keep their intro visible
    // beneath.
    EXPECT_FALSE(aberta<gdlumo::TfmExclMult00>());
    EXPECT_EQ(p->findChild<QLabel*>("lbAnoBase")->text(), QString::fromUtf8("Informações do Ano-Base 2009"));
    QComboBox* cb = p->cbEstabelecimentos();
    // OBRA DO PORTO, PADARIA, SEM VINCULOS and the invalid number added above.
    EXPECT_EQ(cb->count(), 4);  // not the nil declaration
    EXPECT_EQ(cb->currentIndex(), -1);
    // A refusal leaves the page open, so one step can go through all of them: nothing chosen, a
    // bad number, no links, and at last a valid source.
    p->btAvancar()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{"1301"});
    escolhe(cb, "NUMERO INVALIDO");
    p->btAvancar()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{gdlumo::ValidaCnpjCei(invalido)});
    escolhe(cb, "SEM VINCULOS");
    p->btAvancar()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{"1302"});
    escolhe(cb, "OBRA DO PORTO");
    EXPECT_EQ(cb->toolTip(), cb->currentText());
    // The number is padded to 18 characters, the width of a masked CNPJ such as
    // 11.222.333/0001-81, so prefix and name line up under each other for both kinds.
    EXPECT_EQ(cb->currentText(),
              QString::fromStdString(gdlumo::FormataCnpjCei(obra, "3")).leftJustified(18) + "  00  OBRA DO PORTO");
    p->btAvancar()->click();
  });
  r.em<gdlumo::TfmExclMult02>("order", [&](gdlumo::TfmExclMult02* p) {
    EXPECT_EQ(numeros(), std::vector<std::string>{"0503"});  // the notice, once; the mark is cleared
    EXPECT_EQ(Estabelecimento(banco(), "2009", obra, "00")["InOpcaoAberta"], "");
    EXPECT_EQ(p->Quadro().inscricao->text().toStdString(), gdlumo::FormataCnpjCei(obra, "3"));
    EXPECT_EQ(p->Quadro().prefixo->text(), "00");
    EXPECT_EQ(p->Quadro().nome->text(), "OBRA DO PORTO");
    EXPECT_TRUE(p->rbPis()->isChecked());
    // By name the rows are ANA, ANA, BRUNO, CARLOS, DANIELA. Rows 1 and 4, ticked on the next
    // page, rely on this order; by PIS, CARLOS would come first.
    p->rbNome()->click();
    p->btAvancar()->click();
  });
  r.em<gdlumo::TfmExclMult03>("links", [&](gdlumo::TfmExclMult03* p) {
    QListWidget* l = p->lbEmpregados();
    // A failing ASSERT leaves this step only. The page stays up and the next step waits until
    // Roteiro's time limit ends the run.
    ASSERT_EQ(l->count(), 5);
    EXPECT_TRUE(l->item(0)->text().startsWith("ANA LIMA"));
    EXPECT_TRUE(l->item(1)->text().startsWith("ANA LIMA"));
    EXPECT_EQ(l->item(0)->text(), l->item(1)->text());  // the same text for both links
    EXPECT_TRUE(l->item(4)->text().startsWith("DANIELA"));
    p->btAvancar()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{"1310"});
    clica(l, 1);
    clica(l, 4);
    // The two ANA rows read the same, so the test cannot tell from the screen which occupation it
    // ticked. It keeps the marked keys to work out afterwards which link must remain.
    gdlumo::ObtemVinculosMarcados(l, marcados);
    p->btAvancar()->click();
  });
  r.em<gdlumo::TfmExclMult04>("confirmation", [&](gdlumo::TfmExclMult04* p) {
    EXPECT_EQ(p->lbTotal()->text(), "2");
    EXPECT_EQ(p->Quadro().nome->text(), "OBRA DO PORTO");
    // The Enter sent later relies on the focus being on this button.
    EXPECT_EQ(QApplication::focusWidget(), p->btConcluir());
    // Back and forward again: the ticks are still there.
    p->btVoltar()->click();
  });
  r.em<gdlumo::TfmExclMult03>("links again", [&](gdlumo::TfmExclMult03* p) {
    EXPECT_EQ(p->lbEmpregados()->item(1)->checkState(), Qt::Checked);
    p->btAvancar()->click();
  });
  r.em<gdlumo::TfmExclMult04>("confirmation again", [&](gdlumo::TfmExclMult04* p) {
    QTest::keyClick(p->btConcluir(), Qt::Key_Return);  // Enter confirms on this page
  });
  lista.Executa();
  // False when steps were dropped by the time limit or never reached; the checks below mean
  // something only after a full run.
  ASSERT_TRUE(r.concluido());
  gdlumo::DefineAssistentesVinculos(nullptr);
  EXPECT_FALSE(lista.isVisible());
  EXPECT_FALSE(c.entrada.ta8Empresa.active());

  EXPECT_EQ(c.dialogos.texts().back(), QString::fromUtf8("2 Empregado(s) excluído(s) com sucesso."));
  ASSERT_EQ(marcados.size(), 2u);
  // The marks come in row order, so the first is ANA's. If it held 411005, the link left must be
  // the one with 717020, and the other way round.
  const std::string outroCbo = marcados[0].cbo == "411005" ? "717020" : "411005";
  // In key order now, no longer by name: the PIS of zeros, then ANA, then BRUNO.
  EXPECT_EQ(vinculos(obra), (std::vector<std::string>{"CARLOS SEM PIS/411005/65", "ANA LIMA/" + outroCbo + "/65",
                                                      "BRUNO SOUZA/411005/65"}));
  Campos e = Estabelecimento(banco(), "2009", obra, "00");
  // 5 links less 2 deleted. BRUNO is not among them, so the foreigners below stay at 1.
  EXPECT_EQ(e["NuVinculosEstabelecimento"], "000003");
  EXPECT_EQ(e["NuEstrangeirosEstabelec"], "00001");
  EXPECT_EQ(e["InOpcaoAberta"], "");
  EXPECT_EQ(vinculos(padaria).size(), 1u);
}

// The rules notice; a source refused for its linked CEI and for having no
// links; the target refused until it is new; a number valid as both kinds
// taken as a CEI by the type question; the links then in the target's list.
TEST_F(AssistentesVinculosTest, TransferToANewCeiEstablishment) {
  GravaEstabelecimento(banco(), "2009", Cnpj(55555555), "00", "CEI VINCULADO INVALIDO", "1",
                       {{"CoCgcVinculado", "00000000000001"}});
  // Given a link of its own, so that "1311" can only come from the linked number and not from an
  // empty establishment.
  GravaVinculo(banco(), "2009", Cnpj(55555555), "00", Pis(1500000001), "ALGUEM");
  // A number that passes as CNPJ and as CEI; any other would never bring up the question about the
  // type.
  const std::string destino = AmbosValidos();
  Roteiro r;
  r.em<gdlumo::TfmCopEstab00>("intro", [](gdlumo::TfmCopEstab00* p) {
    EXPECT_EQ(p->windowTitle(), QString::fromUtf8("Assistente - Transferir empregados para outra inscrição"));
    p->btRegras()->click();
  });
  r.em<gdlumo::TfmCopEstabRegras>("rules", [](gdlumo::TfmCopEstabRegras* n) {
    EXPECT_EQ(n->windowTitle(), QString::fromUtf8("Regras de transferência"));
    const QStringList linhas = n->lbRegras()->text().split('\n');
    ASSERT_EQ(linhas.size(), 12);
    EXPECT_EQ(linhas[0], "Quanto ao empregador de destino:");
    EXPECT_EQ(linhas[6], QString::fromUtf8("NÃO serão copiadas do estabelecimento de origem. Todos os empregados serão "));
    EXPECT_EQ(linhas[11], QString::fromUtf8("Não será efetuada a cópia. "));
    n->btFechar()->click();
  });
  // The intro may be visible beneath the rules window, so its visibility alone could let this step
  // run too early.
  r.quando("intro again", [] { return aberta<gdlumo::TfmCopEstab00>() && !aberta<gdlumo::TfmCopEstabRegras>(); },
           [] { aberta<gdlumo::TfmCopEstab00>()->btAvancar()->click(); });
  r.em<gdlumo::TfmCopEstab01>("source", [&](gdlumo::TfmCopEstab01* p) {
    EXPECT_TRUE(aberta<gdlumo::TfmCopEstab00>());  // kept beneath
    QComboBox* cb = p->cbEstabelecimentos();
    p->btAvancar()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{"1301"});
    EXPECT_EQ(QApplication::focusWidget(), cb);
    escolhe(cb, "CEI VINCULADO INVALIDO");
    p->btAvancar()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{"1311"});
    escolhe(cb, "SEM VINCULOS");
    p->btAvancar()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{"1302"});
    escolhe(cb, "OBRA DO PORTO");
    p->btAvancar()->click();
  });
  r.em<gdlumo::TfmCopEstab02>("links", [&](gdlumo::TfmCopEstab02* p) {
    QListWidget* l = p->lbEmpregados();
    ASSERT_EQ(l->count(), 5);
    // No order is asked for in this wizard; the rows come by PIS: CARLOS, ANA, ANA, BRUNO,
    // DANIELA. The clicks on rows 2 and 3 depend on it.
    EXPECT_TRUE(l->item(0)->text().startsWith("000.00000.00.0  01/02/2009  CARLOS SEM PIS"));
    p->btAvancar()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{"1310"});
    p->btTodos()->click();
    EXPECT_EQ(gdlumo::ContaMarcados(l), 5);
    // A click toggles, so the ticks have to be cleared first; with all five set, the two clicks
    // would leave the other three marked.
    p->btLimpar()->click();
    EXPECT_EQ(gdlumo::ContaMarcados(l), 0);
    clica(l, 2);  // one of ANA LIMA's two links
    clica(l, 3);  // BRUNO SOUZA
    p->btAvancar()->click();
  });
  r.em<gdlumo::TfmCopEstab03>("target", [&](gdlumo::TfmCopEstab03* p) {
    EXPECT_FALSE(aberta<gdlumo::TfmCopEstab02>());  // this one hides itself
    EXPECT_EQ(p->lbTotal()->text(), "2");
    EXPECT_EQ(QApplication::focusWidget(), p->edInscricao());
    // Not a registration: refused, the focus stays.
    QTest::keyClicks(p->edInscricao(), "12345678901234");
    foca(p->edPrefixo());
    EXPECT_EQ(numeros(), std::vector<std::string>{gdlumo::ValidaCnpjCei("12345678901234")});
    EXPECT_EQ(QApplication::focusWidget(), p->edInscricao());
    // The bakery's CNPJ: accepted as a CNPJ, but it exists.
    p->edInscricao()->clear();
    QTest::keyClicks(p->edInscricao(), QString::fromStdString(padaria));
    foca(p->edPrefixo());
    // Leaving the field checks only the number itself. That the establishment already exists is
    // found on Concluir, with "1308".
    EXPECT_TRUE(numeros().empty());
    EXPECT_EQ(p->edTipo()->text(), "CNPJ");
    EXPECT_EQ(p->edInscricao()->text().toStdString(), gdlumo::FormataCnpjCei(padaria, "1"));
    EXPECT_EQ(QApplication::focusWidget(), p->edPrefixo());
    QTest::keyClicks(p->edPrefixo(), "a");
    EXPECT_EQ(p->edPrefixo()->text(), "A");
    // The number is still the bakery's here, so the single message shows that the prefix is
    // checked before the search for an existing target.
    p->btConcluir()->click();  // the prefix is refused first
    EXPECT_EQ(numeros(), std::vector<std::string>{gdlumo::ValidaPrefixo("A")});
    p->edPrefixo()->clear();
    p->btConcluir()->click();  // empty: "00", the bakery's own key
    EXPECT_EQ(p->edPrefixo()->text(), "00");
    EXPECT_EQ(numeros(), std::vector<std::string>{"1308"});
    // The refusal returns to the number, and a field with the focus drops its mask: 14 plain
    // digits, ready to be cleared and typed over.
    EXPECT_EQ(QApplication::focusWidget(), p->edInscricao());
    EXPECT_EQ(p->edInscricao()->text().toStdString(), padaria);  // plain digits while typing
    // A number valid as both kinds: the question decides.
    p->edInscricao()->clear();
    QTest::keyClicks(p->edInscricao(), QString::fromStdString(destino));
    foca(p->edPrefixo());  // the question is modal: the next step answers it
  });
  // Runs while the step before is still waiting inside foca. That works because Roteiro marks a
  // step as started before calling its action, which lets the polling go on in the nested loop.
  r.em<gdlumo::TfmTipoInscricao>("kind", [](gdlumo::TfmTipoInscricao* d) {
    d->rbCei()->click();
    d->btOk()->click();
  });
  // The target page stays visible under the question, so the step must also wait for the question
  // to be gone.
  r.quando("target again", [] { return !aberta<gdlumo::TfmTipoInscricao>() && aberta<gdlumo::TfmCopEstab03>(); },
           [&] {
             gdlumo::TfmCopEstab03* p = aberta<gdlumo::TfmCopEstab03>();
             EXPECT_EQ(p->edTipo()->text(), "CEI");
             // The stored number has 14 characters and a CEI uses the last 12, grouped
             // 2-3-2.3-1/1: the digits 123456789012 would read 12-345-67.890-1/2.
             const std::string d = destino.substr(2);  // the CEI's twelve digits, with its mask
             EXPECT_EQ(p->edInscricao()->text().toStdString(), d.substr(0, 2) + "-" + d.substr(2, 3) + "-" +
                                                                   d.substr(5, 2) + "." + d.substr(7, 3) + "-" +
                                                                   d.substr(10, 1) + "/" + d.substr(11, 1));
             p->edPrefixo()->setText("03");
             p->btConcluir()->click();
           });
  gdlumo::TAssistentesVinculos().Executa(AssistenteVinculos::Transferencia);
  ASSERT_TRUE(r.concluido());
  // Read after the whole run, so it also proves that nothing else was shown since "1308".
  EXPECT_EQ(numeros(), std::vector<std::string>{"1309"});
  EXPECT_EQ(aberta<gdlumo::TPaginaAssistente>(), nullptr);

  EXPECT_EQ(vinculos(obra).size(), 3u);
  Campos origem = Estabelecimento(banco(), "2009", obra, "00");
  EXPECT_EQ(origem["NuVinculosEstabelecimento"], "000003");
  // BRUNO moved, and the count of foreigners with him: 0 at the source, 1 at the target.
  EXPECT_EQ(origem["NuEstrangeirosEstabelec"], "00000");
  Campos alvo = Estabelecimento(banco(), "2009", destino, "03");
  // On a missing record each field below would read as empty and hide the real cause.
  ASSERT_FALSE(alvo.empty());
  // The answer to the question is stored as the type; the digits alone could not decide it.
  EXPECT_EQ(alvo["InInscrEstabelecimento"], "3");
  EXPECT_EQ(alvo["CoCgcVinculado"], "00000000000000");
  EXPECT_EQ(alvo["NuVinculosEstabelecimento"], "000002");
  EXPECT_EQ(alvo["NuEstrangeirosEstabelec"], "00001");
  EXPECT_EQ(alvo["InOpcaoAberta"], "");
  // The target's employee list, as its establishment form opens it.
  gdlumo::ContextoEstabelecimento() = {"2009", "03", "", "3", destino, "00000000000000", false};
  gdlumo::TfmConEmpreg empregados;
  Mostra(empregados);
  QApplication::processEvents();
  ASSERT_EQ(empregados.Linhas().size(), 2u);
  EXPECT_EQ(empregados.Linhas()[0].nome, "ANA LIMA");
  EXPECT_EQ(empregados.Linhas()[1].nome, "BRUNO SOUZA");
}

// A code the CEI refuses ("1307"), none chosen ("1306"), then one of the CEI
// set on every link of the establishment and of no other.
TEST_F(AssistentesVinculosTest, BondChangeOnACeiEstablishment) {
  Roteiro r;
  r.em<gdlumo::TfmAltVinculo00>("intro", [](gdlumo::TfmAltVinculo00* p) { p->btAvancar()->click(); });
  r.em<gdlumo::TfmAltVinculo01>("establishment", [&](gdlumo::TfmAltVinculo01* p) {
    EXPECT_TRUE(aberta<gdlumo::TfmAltVinculo00>());
    escolhe(p->cbEstabelecimentos(), "OBRA DO PORTO");
    p->btAvancar()->click();
  });
  r.em<gdlumo::TfmAltVinculo02>("code", [&](gdlumo::TfmAltVinculo02* p) {
    EXPECT_EQ(p->Quadro().nome->text(), "OBRA DO PORTO");
    EXPECT_EQ(p->Quadro().inscricao->text().toStdString(), gdlumo::FormataCnpjCei(obra, "3"));
    EXPECT_EQ(QApplication::focusWidget(), p->cbVinculo());
    EXPECT_TRUE(p->edDescricao()->text().isEmpty());
    p->btConcluir()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{"1306"});
    QComboBox* cb = p->cbVinculo();
    cb->setCurrentIndex(cb->findText("10"));
    // Qt does not emit activated when the index is set by code, only for a choice by the user, so
    // the signal is sent by hand to trigger the check.
    emit cb->activated(cb->currentIndex());  // picked from the list
    EXPECT_EQ(numeros(), std::vector<std::string>{"1307"});
    EXPECT_EQ(QApplication::focusWidget(), cb);
    // The refused code does not stay on screen, nor its box at every Tab.
    EXPECT_EQ(cb->currentIndex(), -1);
    EXPECT_TRUE(p->edDescricao()->text().isEmpty());
    // Leaving the list also checks the code. With the choice already cleared there is nothing left
    // to refuse, and the box does not return.
    QTest::keyClick(cb, Qt::Key_Tab);
    EXPECT_TRUE(numeros().empty());
    cb->setFocus(Qt::OtherFocusReason);
    p->btConcluir()->click();  // none chosen now: nothing written
    EXPECT_EQ(numeros(), std::vector<std::string>{"1306"});
    // Read from the table with the page still open: two refusals of "1306" and one of "1307" have
    // left code 65 in place.
    EXPECT_EQ(vinculos(obra)[0], "CARLOS SEM PIS/411005/65");
    // No activated signal this time: the description follows a change of index made by code too.
    cb->setCurrentIndex(cb->findText("15"));
    EXPECT_FALSE(p->edDescricao()->text().isEmpty());
    EXPECT_EQ(p->edDescricao()->toolTip(), p->edDescricao()->text());
    p->btConcluir()->click();
  });
  gdlumo::TAssistentesVinculos().Executa(AssistenteVinculos::AlteracaoVinculo);
  ASSERT_TRUE(r.concluido());
  EXPECT_EQ(numeros(), std::vector<std::string>{"1305"});
  for (const std::string& v : vinculos(obra)) EXPECT_TRUE(v.ends_with("/15")) << v;
  // Code 10 is refused for a CEI but remains on the bakery's link, which the change must not
  // reach.
  EXPECT_EQ(vinculos(padaria), std::vector<std::string>{"PADEIRO/411005/10"});
  EXPECT_EQ(Estabelecimento(banco(), "2009", obra, "00")["InOpcaoAberta"], "");
}

// A code and its description are one fact: the bond code set on every link
// of an establishment comes with its own description, stored beside it,
// and the printed declaration shows the two together.
TEST_F(AssistentesVinculosTest, BondChangeStoresAndPrintsTheNewCodesDescription) {
  // Takes the description from the program's own code table instead of repeating it here. An
  // unknown code gives an empty text, which the two ASSERTs below catch.
  auto nome = [&](const char* codigo) {
    platform::table::Query q(banco());
    q.setSql({std::string("select NoVinculo from tb8vinc where CoVinculo = '") + codigo + "'"});
    q.open();
    return q.eof() ? std::string() : q.valueAt(0);
  };
  const std::string antigo = nome("65"), novo = nome("25");
  ASSERT_FALSE(antigo.empty());
  ASSERT_FALSE(novo.empty());
  // The links as the employee form stores them: code 65 and its description.
  {
    platform::table::Table t(banco(), "Bd8vinc");
    t.open();
    for (t.first(); !t.eof(); t.next()) {
      t.edit();
      // Stores the old description first, so that one left behind by the change would show up. The
      // texts are single-byte Cp1252, so the cut at 100 never splits a character.
      t.setValue("TxtVinculo", t.value("CoVinculo") == "65" ? antigo.substr(0, 100) : "");
      t.post();
    }
  }
  Roteiro r;
  r.em<gdlumo::TfmAltVinculo00>("intro", [](gdlumo::TfmAltVinculo00* p) { p->btAvancar()->click(); });
  r.em<gdlumo::TfmAltVinculo01>("establishment", [&](gdlumo::TfmAltVinculo01* p) {
    escolhe(p->cbEstabelecimentos(), "OBRA DO PORTO");
    p->btAvancar()->click();
  });
  r.em<gdlumo::TfmAltVinculo02>("code", [&](gdlumo::TfmAltVinculo02* p) {
    p->cbVinculo()->setCurrentIndex(p->cbVinculo()->findText("25"));
    p->btConcluir()->click();
  });
  gdlumo::TAssistentesVinculos().Executa(AssistenteVinculos::AlteracaoVinculo);
  ASSERT_TRUE(r.concluido());
  EXPECT_EQ(numeros(), std::vector<std::string>{"1305"});
  {
    platform::table::Table t(banco(), "Bd8vinc");
    t.open();
    // Counts the rows compared; without it, a loop that found no link of the establishment would
    // pass unnoticed.
    int vistos = 0;
    for (t.first(); !t.eof(); t.next()) {
      if (t.value("CoCgcCeiEstabelecimento") != obra) continue;
      ++vistos;
      EXPECT_EQ(t.value("CoVinculo"), "25");
      EXPECT_EQ(t.value("TxtVinculo"), novo.substr(0, 100)) << t.value("NoEmpregado");
    }
    EXPECT_EQ(vistos, 5);
  }

  // The complete declaration of the establishment, printed (the printer
  // writes PDF files) and read back.
  grava(banco(), "bd8resp",
        {{"CoCgcCeiResponsavel", "98765432000198"}, {"InInscrResponsavel", "1"}, {"NoResponsavelArquivo", "CONTADOR"}});
  // The printed PDF lands in this temporary folder, so the single file found later can only come
  // from this run.
  testsupport::TempDir impressora;
  const testsupport::PdfRedirection pdf(QString::fromStdString(impressora.path().string() + "/"));
  gdlumo::TdmRaveRelatorios modulo(c.programa.dados());
  modulo.DefineDestino(gdlumo::DestinoRelatorio::Impressora);
  // Selects this one establishment, so the five links are the only ones printed and the bakery's
  // cannot disturb the count.
  gdlumo::MontaConsultaImpressao(modulo.qrConsulta(), gdlumo::TabelasDeclaracao(), "2009",
                                 gdlumo::OrdemImpressao::Pis, {{obra, "00"}}, nullptr);
  gdlumo::TProjetoRelatorios* projeto = modulo.Projeto("RvProject2");
  ASSERT_NE(projeto, nullptr);
  // The report is given its parameters before it is executed, under the names used here.
  for (const auto& [parametro, valor] : std::map<std::string, std::string>{
           {"Versao", "2009.01.00"}, {"AnoBase", "2009"}, {"Classificacao", "Nome do empregado"},
           {"TipoRelatorio", "Completo"}, {"CoCrea", " "}})
    projeto->DefineParametro(parametro, valor);
  ASSERT_TRUE(projeto->ExecutaRelatorio("RelatorioCompleto"));
  projeto->Fecha();
  const QStringList impressos = QDir(QString::fromStdString(impressora.path().string())).entryList({"*.pdf"});
  ASSERT_EQ(impressos.size(), 1);
  // simplified() turns line breaks and runs of spaces into single spaces, so a description wrapped
  // over two printed lines is still found.
  const QString texto =
      reporttest::pdfPages(QString::fromStdString(impressora.path().string()) + "/" + impressos[0]).join(' ').simplified();
  // The label is turned into Cp1252 bytes to match the description, and the joined text is
  // converted once for the comparison.
  const QString impresso = platform::cp1252ToQString(testsupport::cp("Vínculo: 25 - ") + novo);
  // Once per link. The old description must be absent altogether, since a new code printed beside
  // an old text is the error looked for.
  EXPECT_EQ(texto.count(impresso), 5) << texto.toStdString();
  EXPECT_FALSE(texto.contains(platform::cp1252ToQString(antigo))) << texto.toStdString();
}

// The links went meanwhile (another window deleted them): "1304", nothing
// written, and Cancelar closes every page.
TEST_F(AssistentesVinculosTest, BondChangeWithNoLinkLeftWritesNothing) {
  Roteiro r;
  r.em<gdlumo::TfmAltVinculo00>("intro", [](gdlumo::TfmAltVinculo00* p) { p->btAvancar()->click(); });
  r.em<gdlumo::TfmAltVinculo01>("establishment", [&](gdlumo::TfmAltVinculo01* p) {
    escolhe(p->cbEstabelecimentos(), "PADARIA");
    p->btAvancar()->click();
  });
  r.em<gdlumo::TfmAltVinculo02>("code", [&](gdlumo::TfmAltVinculo02* p) {
    {
      // The link is removed only now, after the earlier page accepted the establishment because it
      // still had one. The inner block ends the use of the table before the wizard goes on to
      // write.
      platform::table::Table t(banco(), "Bd8vinc");
      t.open();
      // Only the establishment's part of the key is given, which is enough because the bakery has
      // a single link.
      ASSERT_TRUE(t.findKey({"2009", padaria, "00"}));
      t.remove();
    }
    p->cbVinculo()->setCurrentIndex(p->cbVinculo()->findText("20"));
    p->btConcluir()->click();
    EXPECT_EQ(numeros(), std::vector<std::string>{"1304"});
    // "1304" does not end the wizard: the page stays up and Cancelar has to close the chain, or
    // Executa would not return.
    EXPECT_TRUE(p->isVisible());
    p->btCancelar()->click();
  });
  gdlumo::TAssistentesVinculos().Executa(AssistenteVinculos::AlteracaoVinculo);
  ASSERT_TRUE(r.concluido());
  EXPECT_EQ(aberta<gdlumo::TPaginaAssistente>(), nullptr);
  // The mark of an open operation must not survive a run that gave up, or the next wizard would
  // report it as unfinished.
  EXPECT_EQ(Estabelecimento(banco(), "2009", padaria, "00")["InOpcaoAberta"], "");
}

} // namespace
