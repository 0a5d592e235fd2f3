// "&Ok" of the employee form on real tables: the whole-link check, then the
// link and its establishment's counters written together; what refuses it
// keeps the form open with the link as typed.
#include "EmpregTeste.h"

#include "gdlumo/data/analise/AnalisaDeclaracao.h"
#include "gdlumo/ui/empregado/ControlesEmpreg.h"
#include "gdlumo/ui/ugHtmlHelpAPI.h"

#include <QClipboard>
#include <QTest>

using namespace empreg_teste;

namespace {

class GravaVinculoFormTest : public ::testing::Test {
protected:
  void Ok() {
    f.janela->Ok();
    QApplication::processEvents();
  }
  FormularioEmpreg f;
  const std::string pis = Pis(1300000001);
};

TEST_F(GravaVinculoFormTest, NewLinkStoredWithEveryFieldAtItsWidth) {
  f.GravaLink(Pis(1200000001), "ANA ESTRANGEIRA", {{"CoNacionalidade", "20"}});
  ASSERT_TRUE(f.Abre());
  f.DigitaNovo(pis, QStringLiteral("JOSE DOS SANTOS"));
  f.Digita("deNacionalidade", QStringLiteral("10"));
  f.Digita("deCarteiraTrab", QStringLiteral("123"));
  f.Digita("deCarteiraTrabSerie", QStringLiteral("00321"));
  f.Digita("deHoras", QStringLiteral("8"));
  f.Digita("deCBO", QStringLiteral("411005"));
  f.Digita("edSalario", QStringLiteral("1.200,00"));
  f.Digita("deCNPJSindical", QStringLiteral("11222333004250"));
  f.Digita("deValorSindical", QStringLiteral("12,34"));
  Ok();
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_TRUE(f.mensagens.numeros.empty());
  EXPECT_TRUE(f.dialogos.shown().empty());
  EXPECT_EQ(f.janela->Apos(), gdlumo::AposFormulario::Reexibe);
  EXPECT_FALSE(f.semVinculos);

  Campos v = f.Linha(pis);
  const Campos esperado{
      // The key, from the establishment and as typed.
      {"AnBase", "2009"}, {"CoCgcCeiEstabelecimento", CnpjEstab()}, {"NuPrefixoEstabelecimento", "00"},
      {"CoCgcVinculado", "00000000000000"}, {"InInscrEstabelecimento", "1"}, {"CoPisPasepEmpregado", pis},
      {"NoEmpregado", "JOSE DOS SANTOS"}, {"DaAdmissaoEmpregado", "01032009"}, {"CoCbo", "411005"},
      {"DaDesligamentoEmpregado", "0000"}, {"DaNascimentoEmpregado", "15031980"}, {"CoNacionalidade", "10"},
      // Numbers at their width, empty ones as zeros.
      {"HoSemanaisEmpregado", "08"}, {"AnChegadaEmpregado", "0000"}, {"NuCartTrabEmpregado", "00000123"},
      {"CoCpfEmpregado", "11144477735"}, {"CoCausaDesligamento", "00"}, {"CoMotivoPrimAfas", "00"},
      {"CoMotivoSeguAfas", "00"}, {"CoMotivoTercAfas", "00"}, {"DaInicioprimeiroAfas", "0000"},
      {"DaFinalTerceiroAfas", "0000"}, {"QtDiasAfas", "000"}, {"Me13AdiantamentoEmpregado", "00"},
      {"Me13ParcelaFinalEmpregado", "00"}, {"QtCompBcoHoras", "00"}, {"QtCompDissidio", "00"},
      {"QtCompGratificacoes", "00"}, {"HoTrabalhadasJaneiro", "000"}, {"HoTrabalhadasDezembro", "000"},
      {"SeCartTrabEmpregado", "00321"}, {"CoDeficienteFisico", "0"}, {"InDeficienteFisico", "2"},
      // Money in cents: nine digits, eight for unions and rescission.
      {"VaSalContratualEmpregado", "000120000"}, {"VaJaneiroEmpregado", "000000000"},
      {"VaMarcoEmpregado", "000120000"}, {"VaDezembroEmpregado", "000120000"},
      {"Va13AdiantamentoEmpregado", "000000000"}, {"Va13ParcelaFinalEmpregado", "000000000"},
      {"VaAvisoPrevioEmpregado", "000000000"}, {"VaGlobalSindical", "00001234"},
      {"VaGlobalPrimAssociativa", "00000000"}, {"VaGlobalFerias", "00000000"},
      {"VaGlobalGratificacoes", "00000000"}};
  for (const auto& [campo, valor] : esperado) EXPECT_EQ(v[campo], valor) << campo;
  Campos e = f.Estab();
  EXPECT_EQ(e["NuVinculosEstabelecimento"], "000002");
  EXPECT_EQ(e["NuEstrangeirosEstabelec"], "00001");
  EXPECT_FALSE(f.entrada.ta8Empreg.active());
}

// A link saved without its place of work: the verification of the
// declaration finds nothing to say about it, and the form shows the box
// empty again.
TEST_F(GravaVinculoFormTest, PlaceOfWorkNotGivenIsAcceptedByTheVerification) {
  ASSERT_TRUE(f.Abre());
  f.DigitaNovo(pis, QStringLiteral("JOSE DOS SANTOS"));
  Ok();
  ASSERT_FALSE(f.janela->isVisible());
  EXPECT_EQ(f.Linha(pis)["CoMunicipioTrabalho"], "0000000");

  gdlumo::ParametrosAnalise p;
  p.pastaBanco = f.programa.dados();
  p.ano = "2009";
  gdlumo::AnalisaDeclaracao(p);
  platform::table::Database banco("GDLUMO", f.programa.dados());
  if (banco.tableExists("Te8ErrWa")) {
    platform::table::Table log(banco, "Te8ErrWa");
    log.open();
    for (log.first(); !log.eof(); log.next()) EXPECT_NE(log.value("lbl"), "3671") << log.value("retorno");
  }

  ASSERT_TRUE(f.AbreVinculo(pis));
  EXPECT_EQ(f.Guardado("deMunicipioTrabalho"), "");
  EXPECT_EQ(f.Texto("deNomeMunicipioTrabalho"), "");
}

// A month typed and left for "&Ajuda" is formatted by no exit check: "&Ok"
// reads it as the amount it shows, and refuses what is not an amount.
TEST_F(GravaVinculoFormTest, MonthLeftUnformattedIsReadAsTheAmountItShows) {
  testsupport::writeFile(f.programa.pasta() / "Ajuda-GDLUMO.chm", "");
  gdlumo::DefineAbridorExterno([](const QUrl&, int) { return true; });
  ASSERT_TRUE(f.Abre());
  f.DigitaNovo(pis, QStringLiteral("JOSE DOS SANTOS"));
  f.Digita("edMaio", QStringLiteral("12a"));
  f.Clica("BtAjuda");
  Ok();
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"0040"});
  EXPECT_EQ(f.pagina(), gdlumo::TfmDadosEmpreg::kRemuneracoes);
  EXPECT_EQ(f.Foco(), "edMaio");
  EXPECT_TRUE(f.Linha(pis).empty());

  f.Digita("edMaio", QStringLiteral("1500"));
  f.Clica("BtAjuda");
  Ok();
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_EQ(f.Linha(pis)["VaMaioEmpregado"], "000150000");
  gdlumo::DefineAbridorExterno({});
}

// An amount copied with a decimal point is the amount the clerk reads; one
// with a tab inside (two cells of a sheet) is refused with a box, and the
// month keeps what it had.
TEST_F(GravaVinculoFormTest, AMonthPastedWithADecimalPointIsStoredAsWritten) {
  f.GravaLink(pis, "JOSE DOS SANTOS", {{"CoCpfEmpregado", "11144477735"}});
  ASSERT_TRUE(f.AbreVinculo(pis));
  f.Sai("edFevereiro");
  QApplication::clipboard()->setText(QStringLiteral("1234.56"));
  QTest::keyClick(f.foco(), Qt::Key_V, Qt::ControlModifier);
  f.Sai("edMarco");
  QApplication::clipboard()->setText(QStringLiteral("1.234,56\t20,00"));
  QTest::keyClick(f.foco(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(f.dialogos.shown().size(), 1u);
  EXPECT_TRUE(f.dialogos.shown()[0].text.contains(QString::fromUtf8("\"Março\""))) << f.dialogos.shown()[0].text.toStdString();
  Ok();
  EXPECT_FALSE(f.janela->isVisible());
  Campos v = f.Linha(pis);
  EXPECT_EQ(v["VaFevereiroEmpregado"], "000123456");
  EXPECT_EQ(v["VaMarcoEmpregado"], "000150000");
}

TEST_F(GravaVinculoFormTest, NoRemunerationIs1674OnTheFirstEmptyMonth) {
  ASSERT_TRUE(f.Abre());
  f.DigitaNovo(pis, QStringLiteral("JOSE DOS SANTOS"), "01022005", QString());
  f.Digita("edMarco", QStringLiteral("0"));
  Ok();
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"1674"});
  EXPECT_EQ(f.pagina(), gdlumo::TfmDadosEmpreg::kRemuneracoes);
  EXPECT_EQ(f.Foco(), "edJaneiro");
  EXPECT_EQ(f.Texto("edMarco"), "0,00"); // shown as an amount again
  EXPECT_TRUE(f.janela->PermiteMudarPagina());
  EXPECT_TRUE(f.Linha(pis).empty());
  EXPECT_EQ(f.entrada.ta8Empreg.state(), platform::table::TableState::Insert);

  // Corrected, the whole check runs again and the link is stored.
  f.Digita("edJaneiro", QStringLiteral("800,00"));
  Ok();
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_EQ(f.Linha(pis)["VaJaneiroEmpregado"], "000080000");
}

TEST_F(GravaVinculoFormTest, ThirteenthAboveTheAverageIsANotice3508) {
  ASSERT_TRUE(f.Abre());
  f.DigitaNovo(pis, QStringLiteral("JOSE DOS SANTOS"), "01022005", QStringLiteral("1.000,00"));
  f.Digita("deMesAdiantamento", QStringLiteral("11"));
  f.Digita("edAdiantamento", QStringLiteral("900,00"));
  f.Digita("deMesParcelaFinal", QStringLiteral("12"));
  f.Digita("edParcelaFinal", QStringLiteral("900,00"));
  Ok();
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"3508"});
  EXPECT_FALSE(f.janela->isVisible());
  Campos v = f.Linha(pis);
  EXPECT_EQ(v["Va13AdiantamentoEmpregado"], "000090000");
  EXPECT_EQ(v["Va13ParcelaFinalEmpregado"], "000090000");
}

// The twelve months typed at the keyboard's speed with the numeric pad's
// Enter after each amount and each overtime box, as with Return: every
// month holds its own amount, none is typed into another box or lost.
TEST_F(GravaVinculoFormTest, MonthsTypedWithTheKeypadEnterAreStored) {
  f.GravaLink(pis, "JOSE DOS SANTOS", {{"CoCpfEmpregado", "11144477735"}});
  ASSERT_TRUE(f.AbreVinculo(pis));
  f.Sai("edJaneiro");
  for (int m = 1; m <= 12; ++m) {
    QTest::keyClicks(f.foco(), QStringLiteral("16%1,00").arg(m, 2, 10, QLatin1Char('0')));
    QTest::keyClick(f.foco(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(f.foco(), Qt::Key_Enter, Qt::KeypadModifier);
  }
  EXPECT_EQ(f.Foco(), "deMesAdiantamento");
  Ok();
  EXPECT_FALSE(f.janela->isVisible());
  Campos v = f.Linha(pis);
  const char* const meses[] = {"Janeiro", "Fevereiro", "Marco",    "Abril",   "Maio",     "Junho",
                               "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
  for (int m = 1; m <= 12; ++m)
    EXPECT_EQ(v[std::string("Va") + meses[m - 1] + "Empregado"],
              QStringLiteral("%1").arg(160000 + m * 100, 9, 10, QLatin1Char('0')).toStdString())
        << meses[m - 1];
}

// Another program writes the same link while "&Ok" runs (here while its
// notice is up): "1059", and the form stays with the link as typed.
TEST_F(GravaVinculoFormTest, KeyTakenMeanwhileKeepsTheTypedLink) {
  class EscreveNoAviso : public gdlumo::FonteMensagens {
  public:
    EscreveNoAviso(FormularioEmpreg& f, std::string pis) : f_(f), pis_(std::move(pis)) {
      anterior_ = gdlumo::ObtemFonteMensagens();
      gdlumo::DefineFonteMensagens(this);
    }
    ~EscreveNoAviso() override { gdlumo::DefineFonteMensagens(anterior_); }
    std::optional<gdlumo::Mensagem> busca(std::string_view numero) override {
      if (numero == "3508" && !escrito_) {
        escrito_ = true;
        f_.GravaLink(pis_, "JOSE DOS SANTOS", {{"InSexo", "1"}}, "01022005");
      }
      return anterior_->busca(numero);
    }

  private:
    FormularioEmpreg& f_;
    std::string pis_;
    gdlumo::FonteMensagens* anterior_;
    bool escrito_ = false;
  } aviso(f, pis);

  ASSERT_TRUE(f.Abre());
  f.DigitaNovo(pis, QStringLiteral("JOSE DOS SANTOS"), "01022005", QStringLiteral("1000"));
  f.Digita("deMesParcelaFinal", QStringLiteral("12"));
  f.Digita("edParcelaFinal", QStringLiteral("2.000,00"));
  Ok();
  EXPECT_EQ(f.mensagens.numeros, (std::vector<std::string>{"3508", "1059"}));
  EXPECT_TRUE(f.janela->isVisible());
  EXPECT_EQ(f.entrada.ta8Empreg.state(), platform::table::TableState::Insert);
  EXPECT_EQ(f.Texto("deNomeEmpregado"), "JOSE DOS SANTOS");
  EXPECT_EQ(f.Texto("edJaneiro"), "1.000,00");
  EXPECT_EQ(f.Foco(), "deAdmissao");
  EXPECT_EQ(f.Linha(pis)["InSexo"], "1"); // only the other program's link

  // The user tells the links apart: the occupation.
  f.Digita("deCBO", QStringLiteral("411010"));
  Ok();
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_EQ(Conta(f.banco(), "Bd8vinc"), 2);
  EXPECT_EQ(f.Estab()["NuVinculosEstabelecimento"], "000002");
}

} // namespace
