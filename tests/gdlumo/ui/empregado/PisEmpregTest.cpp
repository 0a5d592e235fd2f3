// The employee form and the worker's other links, found by PIS: the offer
// of the personal data already declared ("1050"), the same PIS with other
// personal data ("3761"), a link declared twice ("1671"), and the PIS of a
// stored link, which cannot change.
#include "EmpregTeste.h"

#include "gdlumo/ui/listas/TfmConEmpreg.h"

using namespace empreg_teste;

namespace {

class PisEmpregTest : public ::testing::Test {
protected:
  void Ok() {
    f.janela->Ok();
    QApplication::processEvents();
  }
  // The worker's link in another establishment of the base year.
  void GravaOutroEstabelecimento(const Campos& campos) {
    GravaVinculo(f.banco(), "2009", Cnpj(87654321), "00", pis, "ANA PAULA", "01042007",
                 Com(VinculoCompleto(), campos));
  }
  // A new link: the PIS typed and left.
  void DigitaPis() {
    ASSERT_TRUE(f.Abre());
    f.Digita("dePisPasep", QString::fromStdString(pis));
    f.Tecla(Qt::Key_Tab);
  }

  FormularioEmpreg f;
  const std::string pis = Pis(1400000001);
};

TEST_F(PisEmpregTest, PersonalDataOfAKnownPisTakenOnYes) {
  GravaOutroEstabelecimento({{"DaNascimentoEmpregado", "20071985"}, {"CoNacionalidade", "20"},
                             {"AnChegadaEmpregado", "0000"}, {"CoTipoRaca", "4"}, {"InDeficienteFisico", "1"},
                             {"CoDeficienteFisico", "2"}, {"CoInstrucao", "09"}, {"NuCartTrabEmpregado", "00045678"},
                             {"SeCartTrabEmpregado", "00321"}, {"CoCpfEmpregado", "00000000000"}, {"InSexo", "2"}});
  // Another year's link of the same PIS is not offered.
  GravaVinculo(f.banco(), "2008", Cnpj(87654321), "00", pis, "ANA ANTIGA", "01042007");
  DigitaPis(); // "1050" answered Yes
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"1050"});
  EXPECT_EQ(f.Texto("deNomeEmpregado"), "ANA PAULA");
  EXPECT_EQ(f.Guardado("deNascimento"), "20071985");
  EXPECT_EQ(f.Guardado("deNacionalidade"), "20");
  EXPECT_EQ(f.controle("edTxNacionalidade")->text(), QStringLiteral("Naturalizado brasileiro"));
  EXPECT_EQ(f.Guardado("deAnoChegada"), ""); // zeros are no year
  EXPECT_EQ(f.Texto("deRaca"), "4");
  EXPECT_EQ(f.grupo("dgDeficiencia")->Valor(), "1");
  EXPECT_EQ(f.Texto("deDeficiente"), "2");
  EXPECT_EQ(f.controle("edTxDeficiente")->text(), QStringLiteral("Auditiva"));
  EXPECT_EQ(f.Texto("deInstrucao"), "09");
  EXPECT_EQ(f.Guardado("deCarteiraTrab"), "00045678");
  EXPECT_EQ(f.Texto("deCarteiraTrabSerie"), "00321");
  EXPECT_EQ(f.Guardado("deCPF"), "");
  EXPECT_EQ(f.controle<QComboBox>("cbSexo")->currentText(), "2-Feminino");
  EXPECT_EQ(f.Foco(), "deCPF");

  // The same PIS is not looked up again.
  f.Sai("dePisPasep");
  f.Sai("deNomeEmpregado");
  EXPECT_EQ(f.mensagens.numeros.size(), 1u);
}

// Declined: the employee list searches by the PIS, and nothing is added.
TEST_F(PisEmpregTest, PersonalDataDeclinedGoesBackToTheListWithThePis) {
  GravaOutroEstabelecimento({});
  f.GravaLink(Pis(1200000001), "OUTRO EMPREGADO");
  gdlumo::TContextoEstabelecimento& contexto = gdlumo::ContextoEstabelecimento();
  contexto = {"2009", "00", "PADARIA BOA", "1", CnpjEstab(), "00000000000000", false};
  gdlumo::TfmConEmpreg lista;
  f.dialogos.answer(platform::Result::No);
  DigitaPis();
  QApplication::processEvents();
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_EQ(f.janela->Apos(), gdlumo::AposFormulario::Reexibe);
  EXPECT_EQ(Conta(f.banco(), "Bd8vinc"), 2);
  EXPECT_FALSE(f.entrada.ta8Empreg.active());
  Mostra(lista);
  EXPECT_EQ(lista.caixaNumero()->Valor().toStdString(), pis);
  EXPECT_TRUE(lista.Linhas().empty()); // the PIS has no link of its own here
}

// The same PIS with other personal data: a notice once, and the link is
// stored; a worker without CPF is no other person.
TEST_F(PisEmpregTest, OtherPersonalDataIsANoticeOnce) {
  GravaOutroEstabelecimento({{"CoCpfEmpregado", "00000000000"}, {"DaNascimentoEmpregado", "20071985"}});
  DigitaPis();
  f.DigitaContrato("01032009", "20"); // a bond that does not require the CPF
  Ok();
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"1050"});
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_EQ(f.Linha(pis)["CoCpfEmpregado"], "00000000000");

  // Two more links of that PIS under other names: one notice, the link
  // stored all the same.
  GravaVinculo(f.banco(), "2009", Cnpj(87654321), "01", pis, "ANA P SOUZA", "01042007", VinculoCompleto());
  f.mensagens.numeros.clear();
  DigitaPis();
  f.Digita("deCPF", QStringLiteral("12345678909"));
  f.DigitaContrato("01052009");
  Ok();
  EXPECT_EQ(f.mensagens.numeros, (std::vector<std::string>{"1050", "3761"}));
  EXPECT_EQ(f.pagina(), gdlumo::TfmDadosEmpreg::kDadosPessoais);
  EXPECT_FALSE(f.janela->isVisible());
  EXPECT_EQ(Conta(f.banco(), "Bd8vinc"), 4);
}

// A link of this worker in this establishment with the same admission,
// dismissal and occupation: "1671", nothing written.
TEST_F(PisEmpregTest, SameLinkTwiceIs1671) {
  const Campos comCpf{{"CoCpfEmpregado", "11144477735"}};
  f.GravaLink(pis, "ANA PAULA", comCpf, "01022005");
  f.GravaLink(pis, "ANA PAULA", comCpf, "01062005");
  gdlumo::TChaveVinculo chave = f.ChaveDe(pis); // the first in key order
  ASSERT_EQ(chave.admissao, "01022005");
  ASSERT_TRUE(f.Abre(chave));
  f.Digita("deAdmissao", QStringLiteral("01062005"));
  Ok();
  EXPECT_EQ(f.mensagens.numeros, std::vector<std::string>{"1671"});
  EXPECT_EQ(f.pagina(), gdlumo::TfmDadosEmpreg::kAdmissao);
  EXPECT_EQ(f.Foco(), "deAdmissao");
  EXPECT_TRUE(f.janela->PermiteMudarPagina());
  EXPECT_TRUE(f.janela->isVisible());

  // Unchanged, it is only itself.
  f.Digita("deAdmissao", QStringLiteral("01022005"));
  f.mensagens.numeros.clear();
  Ok();
  EXPECT_TRUE(f.mensagens.numeros.empty());
  EXPECT_FALSE(f.janela->isVisible());

  // A new link of the same worker without dismissal, the name spelled
  // otherwise: the stored one's "0000" is no dismissal either.
  DigitaPis(); // its data taken
  f.Digita("deNomeEmpregado", QStringLiteral("ANA PAULA SOUZA"));
  f.DigitaContrato("01022005");
  f.mensagens.numeros.clear();
  Ok();
  EXPECT_EQ(f.mensagens.numeros, (std::vector<std::string>{"3761", "1671"}));
  EXPECT_EQ(Conta(f.banco(), "Bd8vinc"), 2);
}

// The PIS is part of a stored link's key: changed, it is refused and put
// back, whatever the user goes to (even "&Cancelar").
TEST_F(PisEmpregTest, StoredLinksPisComesBack) {
  f.GravaLink(pis, "ANA PAULA");
  ASSERT_TRUE(f.AbreVinculo(pis));
  f.Digita("dePisPasep", QString::fromStdString(Pis(1400000002)));
  f.Sai("deNomeEmpregado");
  ASSERT_EQ(f.dialogos.shown().size(), 1u);
  EXPECT_EQ(f.dialogos.shown()[0].text,
            QString::fromUtf8("Você não pode alterar o código PIS/PASEP.\rSe o código está errado exclua esse "
                              "empregado e inclua-o novamente."));
  EXPECT_EQ(f.dialogos.shown()[0].type, platform::DialogType::Error);
  EXPECT_EQ(f.Guardado("dePisPasep"), pis);

  f.Digita("dePisPasep", QString::fromStdString(Pis(1400000002)));
  f.dialogos.answer(platform::Result::Ok);
  f.dialogos.answer(platform::Result::No); // "Deseja sair ?"
  f.Clica("BtCancelar");
  ASSERT_EQ(f.dialogos.shown().size(), 3u);
  EXPECT_EQ(f.dialogos.shown()[2].text, QString::fromUtf8("As informações não salvas serão perdidas. Deseja sair ?"));
  EXPECT_EQ(f.Guardado("dePisPasep"), pis);
  EXPECT_TRUE(f.janela->isVisible());
  EXPECT_TRUE(f.mensagens.numeros.empty());
}

} // namespace
