// The employee list and the employee form of one command, end to end
// through their windows: a link loaded from a file opened and left, a new
// link typed and saved, the list showing it.
#include "EmpregTeste.h"

#include "gdlumo/ui/empregado/ControlesEmpreg.h"
#include "gdlumo/ui/estabelecimento/TFormulariosCadastro.h"
#include "gdlumo/ui/listas/TfmConEmpreg.h"

#include <QTest>
#include <QTimer>

using namespace empreg_teste;

namespace {

// Drives the list and the form as a user would, with both windows running their own event loops.
// Each window call blocks until its window closes, so the steps that act on a window are queued on
// a zero timer before the call that opens it. Results are carried out of the callbacks in flags
// and a copy of the rows, and are checked after the list has closed.
TEST(ComandoVinculoTest, ListFormSaveAndBackToTheList) {
  FormularioEmpreg f;
  f.GravaLink(Pis(1200000001), "ANA PAULA", {{"NuSequencialRegistro", "000007"}});
  gdlumo::ContextoEstabelecimento() = {"2009", "00", "PADARIA BOA", "1", CnpjEstab(), "00000000000000", false};
  QWidget principal;
  gdlumo::InstalaFormulariosCadastro(&principal);
  gdlumo::TfmConEmpreg lista;
  const std::string pis = Pis(1600000001);
  // Both start false, so a callback that gives up early, since ASSERT leaves just the lambda,
  // still fails the test at the end.
  bool aberto = false;
  bool salvo = false;
  std::vector<gdlumo::LinhaVinculo> linhas;
  {
    gdlumo::TFormulariosDoComando comando;
    // The timer can fire before the form is on screen, so this keeps processing events until it
    // is. On a timeout it returns null, which callers check.
    auto formulario = [] {
      EXPECT_TRUE(QTest::qWaitFor([] { return JanelaAberta<gdlumo::TfmDadosEmpreg>() != nullptr; }));
      return JanelaAberta<gdlumo::TfmDadosEmpreg>();
    };
    // Brings the box's page to the front first, since a widget on a hidden page cannot take the
    // focus. Inserting over the selection replaces the old text and, unlike setText, respects the
    // box's validator.
    auto digita = [](gdlumo::TfmDadosEmpreg* form, const char* nome, const QString& texto) {
      QTabWidget* paginas = form->pcEmpregados();
      QLineEdit* caixa = form->Caixa(nome);
      for (int i = 0; i < paginas->count(); ++i)
        if (paginas->widget(i)->isAncestorOf(caixa)) paginas->setCurrentIndex(i);
      Foca(caixa);
      caixa->selectAll();
      caixa->insert(texto);
    };
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(QTest::qWaitFor([&] { return lista.isVisible() && lista.Linhas().size() == 1; }));
      // The stored link, its key with the sequence number it came with.
      QTimer::singleShot(0, [&] {
        gdlumo::TfmDadosEmpreg* form = formulario();
        ASSERT_NE(form, nullptr);
        aberto = form->ModoEdicao() == "A" && form->Caixa("deNomeEmpregado")->text() == "ANA PAULA";
        form->Cancela(); // "Deseja sair ?" answered Yes
      });
      // Returns once the queued step above has cancelled the form, so the next step is queued with
      // no form open.
      lista.btExibir()->click();

      // A new one.
      QTimer::singleShot(0, [&] {
        gdlumo::TfmDadosEmpreg* form = formulario();
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(lista.isVisible());
        digita(form, "dePisPasep", QString::fromStdString(pis));
        digita(form, "deNomeEmpregado", QStringLiteral("BRUNO LIMA"));
        qobject_cast<QComboBox*>(form->Controle("cbSexo"))->setCurrentIndex(0);
        const std::pair<const char*, const char*> campos[] = {
            {"deNascimento", "15031980"}, {"deRaca", "2"},        {"deNacionalidade", "10"},
            {"deInstrucao", "07"},        {"deCPF", "11144477735"}, {"deAdmissao", "01062009"},
            {"deTipoAdmissao", "2"},      {"edSalario", "1.100,00"}, {"deHoras", "44"},
            {"deTipoSalContratual", "1"}, {"deCBO", "411005"},     {"deVinculo", "10"}};
        for (const auto& [caixa, texto] : campos) digita(form, caixa, QString::fromLatin1(texto));
        // Admission is 01062009, so pay is typed from June to December, seven months.
        for (int m = 6; m <= 12; ++m)
          digita(form, ("ed" + std::string(gdlumo::IdentificadorMes(m))).c_str(), QStringLiteral("1.100,00"));
        for (const char* grupo : {"dgDeficiencia", "dbrSindicalizado"}) // "Não"
          qobject_cast<gdlumo::TGrupoEscolha*>(form->Controle(grupo))->BotaoDe("2")->click();
        form->findChild<QPushButton*>("BtOk")->click();
        salvo = !form->isVisible();
      });
      lista.btNovo()->click();
      EXPECT_TRUE(lista.isVisible());
      // Copied while the list is still open, to show that it already has the saved link on return
      // from the form.
      linhas = lista.Linhas();
      lista.btRetornar()->click();
    });
    lista.Executa();
  }
  // The main window is a local of this test, so the registration is withdrawn before it is
  // destroyed.
  gdlumo::InstalaFormulariosCadastro(nullptr);
  EXPECT_TRUE(aberto);
  EXPECT_TRUE(salvo);
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[1].nome, "BRUNO LIMA");
  EXPECT_EQ(f.Estab()["NuVinculosEstabelecimento"], "000002");
  // The 1.100,00 typed for June is stored as 110000 cents, padded to nine digits.
  EXPECT_EQ(f.Linha(pis)["VaJunhoEmpregado"], "000110000");
  EXPECT_TRUE(f.mensagens.numeros.empty());
}

} // namespace
