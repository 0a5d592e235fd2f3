// Loading a link into the employee form: the boxes, their states and the
// descriptions by what the link holds, and the keys that name nothing.
#include "EmpregTeste.h"

#include "gdlumo/ui/campos/ugControles.h"

#include <QToolButton>

#include <functional>

using namespace empreg_teste;
using gdlumo::EstadoCaixa;

namespace {

// Stores links with chosen fields, opens each through the form and compares boxes, tabs and button
// groups with what the record holds. GoogleTest builds a fresh fixture for each test, so the form
// and its database are not shared between tests. Within a test the one form is opened, cancelled
// and opened again, which also shows that nothing from an earlier link stays behind. The sequence
// is to store the link, open it by its key, check, and then leave the form.
class CarregaVinculoTest : public ::testing::Test {
protected:
  FormularioEmpreg f;
  const std::string pis = Pis(1200000001);
};

// One stored link and its expectations. The fields are laid over the defaults that GravaLink
// writes, so a case names just what matters to it, and the check runs while the form is still
// open.
struct Caso {
  const char* nome;
  Campos campos;
  std::function<void(FormularioEmpreg&)> confere;
};

TEST_F(CarregaVinculoTest, StoredLinksByWhatTheyHold) {
  // Looks the box up at the moment of the call, so it reports the state of whichever link is open
  // then. The cases below capture it by reference and have to run inside this test body.
  auto estado = [&](const char* caixa) { return gdlumo::EstadoDe(f.controle(caixa)); };
  auto verbas = [&] { return f.janela->pcEmpregados()->isTabEnabled(gdlumo::TfmDadosEmpreg::kVerbas); };
  const std::vector<Caso> casos = {
      {"cause 71: no dismissal date",
       {{"CoCausaDesligamento", "71"}, {"DaDesligamentoEmpregado", "1510"}},
       [&](FormularioEmpreg& g) {
         EXPECT_EQ(estado("deDataDeslig"), EstadoCaixa::FaceBotao);
         // The record does hold 1510, but a cause without rescission leaves the box empty as well
         // as locked.
         EXPECT_EQ(g.Guardado("deDataDeslig"), "");
         EXPECT_EQ(estado("edAvisoPrevio"), EstadoCaixa::FaceBotao);
         EXPECT_EQ(g.Texto("edAvisoPrevio"), "0,00");
         EXPECT_EQ(g.janela->Descricao("edTxDesligamento"),
                   QString::fromUtf8("Aposentadoria por tempo de contribuição, sem rescisão contratual"));
         EXPECT_FALSE(verbas());
       }},
      {"cause 11: a dismissal with notice pay",
       {{"CoCausaDesligamento", "11"}, {"DaDesligamentoEmpregado", "1510"}, {"VaAvisoPrevioEmpregado", "000180000"}},
       [&](FormularioEmpreg& g) {
         EXPECT_EQ(estado("deDataDeslig"), EstadoCaixa::Editavel);
         EXPECT_EQ(g.Guardado("deDataDeslig"), "1510");
         // The stored date is day and month only, 15 October here; the year stands in a box of its
         // own.
         EXPECT_EQ(g.Texto("deAnoDeslig"), "2009");
         EXPECT_EQ(estado("edAvisoPrevio"), EstadoCaixa::Editavel);
         // Amounts are stored as zero-padded cents: 000180000 is 180000 cents, shown as 1.800,00.
         EXPECT_EQ(g.Texto("edAvisoPrevio"), "1.800,00");
         EXPECT_TRUE(verbas()); // a dismissal date opens the rescission values
       }},
      {"born 17 years before the base year: no permit",
       {{"DaNascimentoEmpregado", "01011992"}, {"InAlvaraEmpregado", "1"}},
       [&](FormularioEmpreg& g) {
         EXPECT_FALSE(g.grupo("dgAlvara")->isEnabled());
         // 2009 less 1992 gives 17, so the group is locked and the stored 1 is shown as 2, which
         // is No.
         EXPECT_EQ(g.grupo("dgAlvara")->Valor(), "2");
       }},
      {"an apprentice of 15: the permit as stored, locked",
       {{"DaNascimentoEmpregado", "01011994"}, {"CoVinculo", "55"}, {"InAlvaraEmpregado", "1"}},
       [&](FormularioEmpreg& g) {
         EXPECT_FALSE(g.grupo("dgAlvara")->isEnabled());
         // 2009 less 1994 gives 15. With bond 55 the group is locked too, but unlike the case
         // above it keeps the stored 1.
         EXPECT_EQ(g.grupo("dgAlvara")->Valor(), "1");
       }},
      {"a worker of 15: the permit open, anything but Yes is No",
       {{"DaNascimentoEmpregado", "01011994"}, {"InAlvaraEmpregado", "0"}},
       [&](FormularioEmpreg& g) {
         EXPECT_TRUE(g.grupo("dgAlvara")->isEnabled());
         EXPECT_EQ(g.grupo("dgAlvara")->Valor(), "2");
       }},
      {"rescission values without a dismissal",
       {{"VaGlobalMultas", "00010000"}},
       [&](FormularioEmpreg& g) {
         // A single value other than zero is enough to open the page, even with no dismissal date.
         EXPECT_TRUE(verbas());
         EXPECT_EQ(g.Texto("deValorGlobalMultas"), "100,00");
         EXPECT_EQ(estado("deValorGlobalMultas"), EstadoCaixa::Editavel);
       }},
      {"nothing at the rescission, no dismissal",
       {{"QtCompBcoHoras", "00"}},
       [&](FormularioEmpreg&) {
         // A stored 00 counts as nothing, so it does not open the page as the value in the case
         // above does.
         EXPECT_FALSE(verbas());
         EXPECT_EQ(estado("deValorGlobalFerias"), EstadoCaixa::FaceBotao);
       }},
      {"a foreigner with an arrival year",
       {{"CoNacionalidade", "20"}, {"AnChegadaEmpregado", "1990"}},
       [&](FormularioEmpreg& g) {
         EXPECT_EQ(estado("deAnoChegada"), EstadoCaixa::Editavel);
         EXPECT_EQ(g.controle("edTxNacionalidade")->text(), QStringLiteral("Naturalizado brasileiro"));
       }},
      {"a worker with a disability",
       {{"InDeficienteFisico", "1"}, {"CoDeficienteFisico", "1"}},
       [&](FormularioEmpreg& g) {
         EXPECT_EQ(g.grupo("dgDeficiencia")->Valor(), "1");
         EXPECT_EQ(estado("deDeficiente"), EstadoCaixa::Editavel);
         EXPECT_TRUE(g.controle<QToolButton>("sbDeficiente")->isEnabled());
         EXPECT_EQ(g.controle("edTxDeficiente")->text(), QString::fromUtf8("Física"));
       }},
      {"zeros are no values; the series is padded; the sex shown",
       {{"NuCartTrabEmpregado", "00000000"}, {"SeCartTrabEmpregado", "123"}, {"Me13ParcelaFinalEmpregado", "00"},
        {"InSexo", "1"}, {"CoInstrucao", "00"}},
       [&](FormularioEmpreg& g) {
         EXPECT_EQ(g.Guardado("deCarteiraTrab"), "");
         EXPECT_EQ(g.Texto("deCarteiraTrabSerie"), "00123");
         // The CPF, the race and January's pay are not among this case's fields, so these checks
         // rest on what GravaLink writes by default.
         EXPECT_EQ(g.Guardado("deCPF"), "");
         EXPECT_EQ(g.Texto("deMesParcelaFinal"), "");
         EXPECT_EQ(g.Texto("deInstrucao"), "");
         EXPECT_EQ(g.controle<QComboBox>("cbSexo")->currentText(), "1-Masculino");
         EXPECT_EQ(g.controle("edTxRaca")->text(), QStringLiteral("Branca"));
         EXPECT_EQ(g.Texto("edJaneiro"), "1.500,00");
       }},
      {"a link loaded from a declaration file (its sequence number in the key)",
       {{"NuSequencialRegistro", "000042"}},
       [&](FormularioEmpreg& g) { EXPECT_EQ(g.janela->ModoEdicao(), "A"); }},
  };
  // One form for them all, as in a command.
  long long n = 0;
  // Because the form is reused, a lock or text that loading fails to reset shows up as a failure
  // in a later case, so the order of the cases can matter when reading one.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Each case gets its own number, 1200000100 for the first and 1200000101 for the next, so no
    // case meets the link of another.
    const std::string esse = Pis(1200000100 + n++);
    f.GravaLink(esse, "MARIA DA SILVA", c.campos);
    // Read back before the form opens, as the baseline for the comparison after it closes.
    const Campos guardado = f.Linha(esse);
    ASSERT_TRUE(f.AbreVinculo(esse));
    c.confere(f);
    f.janela->Cancela(); // "Deseja sair ?" answered Yes
    EXPECT_FALSE(f.janela->isVisible());
    EXPECT_EQ(f.Linha(esse), guardado); // loading stores nothing
  }
  // Checked once for the whole run: a numbered message raised by any case fails here, without the
  // case's name.
  EXPECT_TRUE(f.mensagens.numeros.empty());
}

TEST_F(CarregaVinculoTest, NewAndStoredLinkCaptionModeAndFirstField) {
  f.GravaLink(pis, "MARIA DA SILVA");
  ASSERT_TRUE(f.AbreVinculo(pis));
  const std::string cnpj = CnpjEstab();
  // The 14 digits are cut 2, 3, 3, 4 and 2 to give the usual CNPJ punctuation.
  EXPECT_EQ(f.janela->windowTitle().toStdString(),
            "PADARIA BOA - CNPJ: " + cnpj.substr(0, 2) + "." + cnpj.substr(2, 3) + "." + cnpj.substr(5, 3) + "/" +
                cnpj.substr(8, 4) + "-" + cnpj.substr(12, 2) +
                " | Prefixo: 00 - Informações Referentes ao Empregado / Servidor");
  EXPECT_EQ(f.janela->ModoEdicao(), "A");
  EXPECT_EQ(f.janela->PisAnterior(), pis);
  EXPECT_TRUE(f.controle<QPushButton>("BtExcluir")->isEnabled());
  EXPECT_EQ(f.pagina(), gdlumo::TfmDadosEmpreg::kDadosPessoais);
  // A stored link starts at the name, while a new one starts at the PIS box.
  EXPECT_EQ(f.Foco(), "deNomeEmpregado");
  EXPECT_EQ(f.entrada.ta8Empreg.state(), platform::table::TableState::Edit);
  f.Clica("BtCancelar"); // "Deseja sair ?" answered Yes

  // A new link of a CEI establishment: the form is reused.
  const std::string cei = Cei(41000000001);
  GravaEstabelecimento(f.banco(), "2009", cei, "01", "OBRA DO CENTRO", "3");
  gdlumo::TChaveVinculo chave = FormularioEmpreg::Chave();
  chave.inscricao = cei;
  chave.prefixo = "01";
  chave.tipoInscricao = "3";
  chave.razaoSocial = "OBRA DO CENTRO";
  ASSERT_TRUE(f.Abre(chave));
  // The inscription is also kept in 14 positions for a CEI, but the title skips the first two and
  // cuts the rest 5, 5 and 2.
  EXPECT_EQ(f.janela->windowTitle().toStdString(),
            "OBRA DO CENTRO - CEI: " + cei.substr(2, 5) + "." + cei.substr(7, 5) + "-" + cei.substr(12, 2) +
                " | Prefixo: 01 - Informações Referentes ao Empregado / Servidor");
  EXPECT_EQ(f.janela->ModoEdicao(), "I");
  EXPECT_FALSE(f.controle<QPushButton>("BtExcluir")->isEnabled());
  EXPECT_EQ(f.Foco(), "dePisPasep");
  // The form last showed MARIA DA SILVA, so the empty name and the zero salary prove that opening
  // a new link clears the boxes.
  EXPECT_EQ(f.Texto("deNomeEmpregado"), "");
  EXPECT_EQ(f.Texto("edSalario"), "0,00");
  EXPECT_FALSE(f.grupo("dgAlvara")->isEnabled()); // no birth date yet
  EXPECT_EQ(f.entrada.ta8Empreg.state(), platform::table::TableState::Insert);
}

// A key that names no stored link (changed or deleted meanwhile) or no
// stored establishment: its message, no form, nothing edited.
TEST_F(CarregaVinculoTest, KeyOfNothingStoredIsRefused) {
  f.GravaLink(pis, "MARIA DA SILVA");
  f.GravaLink(Pis(1200000002), "ANA");
  gdlumo::TChaveVinculo velha = f.ChaveDe(pis);
  // The PIS still matches a stored link; the name alone differs, and that is enough for the key to
  // find nothing.
  velha.nomeEmpregado = "MARIA DA SILVA SOUZA";
  EXPECT_FALSE(f.Abre(velha));
  EXPECT_FALSE(f.janela->isVisible());
  ASSERT_EQ(f.dialogos.shown().size(), 1u);
  EXPECT_EQ(f.dialogos.shown()[0].text, QString::fromUtf8("Vínculo não encontrado."));
  EXPECT_FALSE(f.entrada.ta8Empreg.active());

  gdlumo::TChaveVinculo outroEstab = f.ChaveDe(pis);
  outroEstab.prefixo = "07";
  EXPECT_FALSE(f.Abre(outroEstab));
  // The list holds this one number, so the refusal above gave its text through a dialog and added
  // no numbered message.
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"1006"});
  EXPECT_FALSE(f.entrada.ta8Empreg.active());
  // Both links are still there, so neither refusal removed or added a row.
  EXPECT_EQ(Conta(f.banco(), "Bd8vinc"), 2);
}

} // namespace
