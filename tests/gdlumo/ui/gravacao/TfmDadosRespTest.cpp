// The responsible-person window over real tables: the one row edited (made
// when missing, never a second), the registration of each kind with its
// masks, label and type check, the street number's zeros, the phone, the
// municipality, the OK order and what it writes, Cancel and Esc, the
// checks that Cancel skips, and its screen rule.
#include "GravacaoTeste.h"

#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/gravacao/TfmDadosResp.h"
#include "gdlumo/ui/ugHtmlHelpAPI.h"
#include "support/CliqueDoSistema.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

using namespace gravacao_teste;
using gdlumo::TfmDadosResp;

namespace {

class DadosRespTest : public ::testing::Test, public Programa {
protected:
  ~DadosRespTest() override { gdlumo::DefineAbridorExterno({}); }

  void Abre() {
    janela = std::make_unique<TfmDadosResp>();
    janela->show();
    janela->activateWindow();
    QApplication::processEvents();
  }
  const gdlumo::TControlesResp& c() const { return janela->Controles(); }
  QLineEdit* caixa(const char* nome) const {
    auto* w = janela->findChild<QLineEdit*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  void Digita(const char* nome, const QString& texto) { gravacao_teste::Digita(caixa(nome), texto); }
  void Sai(QWidget* para) { Foca(para); }
  void Tipo(int item) {
    QRadioButton* b = c().dbrTipoInscr->Botao(item);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(4, b->height() / 2));
    QApplication::processEvents();
  }
  void Tecla(Qt::Key tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &e);
    QApplication::processEvents();
  }

  // Every field typed with values that pass each check, the registration
  // a CNPJ.
  void PreencheValido() {
    Tipo(0);
    Digita("mdInscricao", "98765432000198");
    Digita("deNome", "Contabil Exata");
    Digita("deLogradouro", "Av Paulista");
    Digita("deNumero", "1000");
    Digita("deComplemento", "");
    Digita("deBairro", "Bela Vista");
    Digita("deCep", "20040010");
    Digita("deCodMunicipio", "3304557");
    Digita("deDDD", "21");
    Digita("deTelefone", "30304040");
    Digita("deEmail", "fiscal@exata.com.br");
    Digita("deNomeResp", "Maria da Silva");
    Digita("deCpfResponsavel", "52998224725");
    Digita("deDataNascResp", "01011970");
    Sai(janela->bbOk());
  }

  void Ok() {
    janela->Ok();
    QApplication::processEvents();
  }

  std::unique_ptr<TfmDadosResp> janela;
};

TEST_F(DadosRespTest, OkWritesTheOneRowItMakesAndKeepsWhatOtherWindowsStored) {
  Abre();
  EXPECT_EQ(janela->windowTitle(), QString::fromUtf8("Informações do Responsável pela Declaração da Lumo"));
  // The type group is entered first: no type yet, its first item.
  EXPECT_EQ(Foco(), "dbrTipoInscr[0]");
  EXPECT_EQ(c().dbrTipoInscr->Indice(), -1);
  PreencheValido();
  EXPECT_TRUE(numeros().empty());
  Ok();
  EXPECT_EQ(janela->result(), QDialog::Accepted);
  const auto resp = linhas("bd8resp");
  ASSERT_EQ(resp.size(), 1u);
  const Linha esperado{{"InInscrResponsavel", "1"},
                       {"CoCgcCeiResponsavel", "98765432000198"},
                       {"NoResponsavelArquivo", "CONTABIL EXATA"},
                       {"EdLogradouroRespArquivo", "AV PAULISTA"},
                       {"NuLogradouroRespArquivo", "001000"},
                       {"TxComplementoRespArquivo", ""},
                       {"NoBairroRespArquivo", "BELA VISTA"},
                       {"CoCepRespArquivo", "20040010"},
                       {"CoMunicipioRespArquivo", "3304557"},
                       {"NoMunicipioRespArquivo", "RIO DE JANEIRO"},
                       {"SgUfRespArquivo", "RJ"},
                       {"NuFoneDDD", "21"},
                       {"NuFoneAssinante", "30304040"},
                       {"TxEMailRespArquivo", "fiscal@exata.com.br"},
                       {"NoResponsavelDeclaracao", "MARIA DA SILVA"},
                       {"CoCpfResponsavel", "52998224725"},
                       {"DaNascimentoRespArquivo", "01011970"}};
  for (const auto& [campo, valor] : esperado) EXPECT_EQ(resp[0].at(campo), valor) << campo;

  // A second visit edits that row: still one, the tips choice kept.
  {
    platform::table::Table t(banco(), "bd8resp");
    t.open();
    t.first();
    t.edit();
    t.setValue("InDicas", "True");
    t.post();
  }
  Abre();
  EXPECT_EQ(c().dbrTipoInscr->Valor(), "1");
  EXPECT_EQ(c().mdInscricao->text(), "98.765.432/0001-98");
  EXPECT_EQ(c().edTipodeInscricao->text(), "CNPJ");
  EXPECT_EQ(c().deNumero->text(), "1000"); // shown without its zeros
  EXPECT_EQ(c().deCpfResponsavel->text(), "529.982.247-25");
  EXPECT_EQ(c().deCep->text(), "20040-010");
  EXPECT_EQ(Foco(), "dbrTipoInscr[0]");
  Digita("deNomeResp", "Joana Souza");
  Sai(c().deCpfResponsavel);
  Ok();
  const auto depois = linhas("bd8resp");
  ASSERT_EQ(depois.size(), 1u);
  EXPECT_EQ(depois[0].at("NoResponsavelDeclaracao"), "JOANA SOUZA");
  EXPECT_EQ(depois[0].at("InDicas"), "True");
  EXPECT_EQ(depois[0].at("NuLogradouroRespArquivo"), "001000");
}

TEST_F(DadosRespTest, CancelAndEscWriteNothingAndLeavingForCancelChecksNothing) {
  Abre();
  Tipo(0);
  Digita("deNome", "A\"B"); // a quote: refused on leaving for any other control
  Foca(janela->bbCancelar());
  EXPECT_TRUE(numeros().empty());
  EXPECT_EQ(Foco(), "bbCancelar");
  janela->bbCancelar()->click();
  QApplication::processEvents();
  EXPECT_EQ(janela->result(), QDialog::Rejected);
  EXPECT_TRUE(linhas("bd8resp").empty());

  Abre();
  Tipo(0);
  Digita("deBairro", "Centro");
  Tecla(Qt::Key_Escape);
  EXPECT_FALSE(janela->isVisible());
  EXPECT_TRUE(linhas("bd8resp").empty());
}

// Enter on the focused "&Ok" presses it, as in the other forms: the checks
// pass, the row is written and the window closes. On the focused
// "&Cancelar" it cancels. The key goes to the window as the window system
// gives it.
TEST_F(DadosRespTest, EnterOnTheFocusedButtonPressesIt) {
  Abre();
  PreencheValido();
  ASSERT_EQ(Foco(), "bbOk");
  testsupport::TeclaComoOSistema(janela.get(), Qt::Key_Return);
  EXPECT_FALSE(janela->isVisible());
  EXPECT_EQ(janela->result(), QDialog::Accepted);
  EXPECT_EQ(linhas("bd8resp").size(), 1u);
  EXPECT_TRUE(numeros().empty());

  Abre();
  Foca(janela->bbCancelar());
  ASSERT_EQ(Foco(), "bbCancelar");
  testsupport::TeclaComoOSistema(janela.get(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_FALSE(janela->isVisible());
  EXPECT_EQ(janela->result(), QDialog::Rejected);
}

// Closed from its title bar after a change, the window asks first: No keeps
// it open with what was typed, Yes closes it without writing. Without a
// change (entering the boxes is none) it closes at once.
TEST_F(DadosRespTest, TitleBarCloseAfterAChangeAsksFirst) {
  Abre();
  Foca(c().deCpfResponsavel); // its typing mask
  Foca(c().deNome);
  EXPECT_TRUE(janela->close());
  EXPECT_TRUE(dialogos.shown().empty());
  EXPECT_TRUE(linhas("bd8resp").empty());

  Abre();
  Digita("deBairro", "Centro");
  Sai(c().deEmail);
  dialogos.answer(platform::Result::No);
  EXPECT_FALSE(janela->close());
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8("As informações não salvas serão perdidas. Deseja sair?"));
  EXPECT_TRUE(janela->isVisible());
  EXPECT_EQ(c().deBairro->text(), "CENTRO");

  dialogos.answer(platform::Result::Yes);
  EXPECT_TRUE(janela->close());
  EXPECT_EQ(dialogos.shown().size(), 2u);
  EXPECT_FALSE(janela->isVisible());
  EXPECT_EQ(janela->result(), QDialog::Rejected);
  EXPECT_TRUE(linhas("bd8resp").empty());
}

// Esc and "&Cancelar" after a change ask as the close box does: "Não"
// keeps the window with what was typed and the keyboard in the field it
// came from (a field the program gives it to has its text selected, so a
// key typed next replaces it); "Sim" closes without writing.
TEST_F(DadosRespTest, EscAndCancelAfterAChangeAskAsTheCloseBoxDoes) {
  Abre();
  Digita("deNome", "Contabil Exata");
  Digita("deBairro", "Centro");
  const QString nome = c().deNome->text();
  dialogos.answer(platform::Result::No);
  testsupport::TeclaComoOSistema(janela.get(), Qt::Key_Escape);
  ASSERT_EQ(dialogos.shown().size(), 1u);
  EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8("As informações não salvas serão perdidas. Deseja sair?"));
  EXPECT_TRUE(janela->isVisible());
  EXPECT_EQ(Foco(), "deBairro");
  EXPECT_EQ(c().deBairro->text(), "CENTRO");

  Foca(janela->bbCancelar());
  dialogos.answer(platform::Result::No);
  QTest::mouseClick(janela->bbCancelar(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(dialogos.shown().size(), 2u);
  EXPECT_TRUE(janela->isVisible());
  EXPECT_EQ(Foco(), "deBairro");
  testsupport::TeclaComoOSistema(janela.get(), Qt::Key_Q);
  EXPECT_EQ(c().deBairro->text(), "Q");
  EXPECT_EQ(c().deNome->text(), nome);

  dialogos.answer(platform::Result::Yes);
  testsupport::TeclaComoOSistema(janela.get(), Qt::Key_Escape);
  EXPECT_FALSE(janela->isVisible());
  EXPECT_EQ(janela->result(), QDialog::Rejected);
  EXPECT_EQ(linhas("bd8resp").size(), 0u);
}

TEST_F(DadosRespTest, OkWithoutATypeAsksForItAtTheFirstItem) {
  Abre();
  Digita("deBairro", "Centro");
  Sai(janela->bbOk());
  Ok();
  EXPECT_EQ(numeros(), std::vector<std::string>{"0049"});
  EXPECT_EQ(Foco(), "dbrTipoInscr[0]");
  EXPECT_EQ(c().dbrTipoInscr->Indice(), -1);
  EXPECT_TRUE(janela->isVisible());
  EXPECT_TRUE(linhas("bd8resp").empty());
  // Going into the registration without a type asks for it too.
  Foca(c().mdInscricao);
  EXPECT_EQ(numeros(), std::vector<std::string>{"0049"});
  EXPECT_EQ(Foco(), "dbrTipoInscr[0]");
}

// Each kind of number typed into the registration: what is stored, how it
// is shown, the label, and the refusals of a wrong length or kind.
TEST_F(DadosRespTest, RegistrationOfEachKind) {
  using namespace cadastro_teste;
  const std::string cnpj = "98765432000198";
  ASSERT_TRUE(ehCnpj(cnpj) && !ehCei(cnpj));
  const std::string cei = SoCei(); // 14 digits, "00" first
  const std::string ambos = AmbosValidos();
  // A CNPJ beginning with a zero, typed without it.
  const std::string zero = Cnpj(1234567);
  ASSERT_TRUE(zero[0] == '0' && !ehCei(zero));
  const struct Caso {
    const char* nome;
    int tipo;                // item of the type group
    std::string digitado;
    std::vector<std::string> mensagens;
    std::string guardado;    // CoCgcCeiResponsavel afterwards ("" untouched)
    QString mostrado;
    QString rotulo;
    std::string foco;        // after leaving for the name box
  } casos[] = {
      {"CNPJ", 0, cnpj, {}, cnpj, "98.765.432/0001-98", "CNPJ", "deNome"},
      {"CEI of twelve", 1, cei.substr(2), {}, cei, QString::fromStdString(cei.substr(2, 5) + "." + cei.substr(7, 5) + "-" + cei.substr(12)), "CEI", "deNome"},
      {"CPF", 2, "52998224725", {}, "00052998224725", "529.982.247-25", "CPF", "deNome"},
      {"CNPJ typed short", 0, zero.substr(1), {"1003"}, "", "", "", "mdInscricao"},
      {"CEI typed with fourteen", 1, cei, {"1004"}, "", "", "", "mdInscricao"},
      {"both, shown as a CEI", 1, ambos, {}, ambos, QString::fromStdString(ambos.substr(2, 5) + "." + ambos.substr(7, 5) + "-" + ambos.substr(12)), "CEI", "deNome"},
      // Stored, then the kind chosen does not fit it.
      {"CNPJ only with the CEI type", 1, cnpj, {"0131"}, cnpj, "98.765.432/0001-98", "CNPJ", "dbrTipoInscr[1]"},
      {"neither", 0, "12345678000100", {"0054"}, "", "", "", "mdInscricao"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Abre();
    Tipo(caso.tipo);
    Digita("mdInscricao", QString::fromStdString(caso.digitado));
    Sai(c().deNome);
    EXPECT_EQ(numeros(), caso.mensagens);
    EXPECT_EQ(Foco(), caso.foco);
    EXPECT_EQ(c().edTipodeInscricao->text(), caso.rotulo);
    if (!caso.guardado.empty()) {
      EXPECT_EQ(c().mdInscricao->text(), caso.mostrado);
    }
    Foca(janela->bbCancelar());
    numeros();
    janela->bbCancelar()->click();
    QApplication::processEvents();
  }
  // The CPF as the registration is the person's CPF too.
  Abre();
  Tipo(2);
  Digita("mdInscricao", "52998224725");
  Sai(c().deNome);
  EXPECT_EQ(c().deCpfResponsavel->text(), "529.982.247-25");
}

TEST_F(DadosRespTest, StreetNumberPhoneAndComplementChecks) {
  Abre();
  Tipo(0);
  Digita("deNumero", "12");
  Sai(c().deComplemento);
  EXPECT_EQ(c().deNumero->text(), "12");
  // No number and no complement: the complement is required.
  Digita("deNumero", "");
  Sai(c().deComplemento);
  Digita("deComplemento", "");
  Sai(c().deBairro);
  EXPECT_TRUE(numeros().empty()); // an empty complement is not checked on leaving
  Digita("deNumero", "12A");
  Sai(c().deComplemento);
  EXPECT_EQ(numeros(), std::vector<std::string>{"0040"});
  EXPECT_EQ(Foco(), "deNumero");
  Digita("deNumero", "12");
  Sai(c().deComplemento);

  // The phone without its area code; then no phone at all.
  Digita("deTelefone", "30304040");
  Sai(c().deEmail);
  EXPECT_EQ(numeros(), std::vector<std::string>{"3101"});
  EXPECT_EQ(Foco(), "deDDD");
  Digita("deDDD", "21");
  Digita("deTelefone", "");
  Sai(c().deEmail);
  EXPECT_EQ(numeros(), std::vector<std::string>{"3674"});
  EXPECT_EQ(Foco(), "deTelefone");
  Digita("deTelefone", "3030404");
  Sai(c().deEmail);
  EXPECT_EQ(numeros(), std::vector<std::string>{"3101"});
  EXPECT_EQ(Foco(), "deTelefone");
}

// A name pasted with a separate accent mark, or with a letter the code page
// lacks, is refused like a typed accent, not stored with a "?".
TEST_F(DadosRespTest, NamesWithAccentsAreRefusedHoweverTheyCame) {
  Abre();
  PreencheValido();
  for (const QString& nome : {QStringLiteral("JOSE") + QChar(0x0301) + QStringLiteral(" DA SILVA"),
                              QString::fromUtf8("JÓZEF ŁUKASZ")}) {
    Digita("deNomeResp", nome);
    Sai(c().deCpfResponsavel);
    EXPECT_EQ(numeros(), std::vector<std::string>{"0020"}) << nome.toStdString();
    EXPECT_EQ(Foco(), "deNomeResp");
  }
}

// A clerk tabs from the name into the empty CPF box and types: the digits
// land in the box.
TEST_F(DadosRespTest, DigitsTypedAfterTabLandInTheMaskedBox) {
  Abre();
  PreencheValido();
  Digita("deCpfResponsavel", "");
  Foca(c().deNomeResp);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_EQ(Foco(), "deCpfResponsavel");
  QTest::keyClicks(QApplication::focusWidget(), "52998224725");
  EXPECT_EQ(c().deCpfResponsavel->Valor(), "52998224725");
}

// The municipality: its name and state are filled whatever the postal
// code says; a CEP of the state where the municipality has none of its own
// passes; a blank code empties them; the pick window fills the code.
TEST_F(DadosRespTest, MunicipalityFillsNameAndState) {
  auto& munic = codigos.taMunicipio;
  ASSERT_TRUE(munic.findKey({"3500105"}));
  munic.edit();
  munic.setValue("InFaixa", "0");
  munic.setValue("CoCep", "");
  munic.post();

  Abre();
  Tipo(0);
  Digita("deCep", "20040010");
  Digita("deCodMunicipio", "3500105"); // Sao Paulo state, a Rio CEP
  Sai(c().deNome);
  EXPECT_EQ(numeros(), std::vector<std::string>{"0083"});
  EXPECT_EQ(Foco(), "deCep");
  EXPECT_EQ(c().deNomeMunicipio->text(), "ADAMANTINA");
  EXPECT_EQ(c().deUF->text(), "SP");
  Digita("deCep", "01001000");
  Foca(c().deCodMunicipio);
  Sai(c().deNome);
  EXPECT_TRUE(numeros().empty()); // state "4"
  EXPECT_EQ(Foco(), "deNome");
  Digita("deCodMunicipio", "");
  Sai(c().deNome);
  EXPECT_EQ(c().deNomeMunicipio->text(), "");
  EXPECT_EQ(c().deUF->text(), "");

  Digita("deCep", "20040010");
  EscolheMunicipioQuandoAberta("3304557");
  c().bbMunicipio->click();
  QApplication::processEvents();
  EXPECT_TRUE(numeros().empty());
  EXPECT_EQ(c().deCodMunicipio->text(), "33-04557");
  EXPECT_EQ(c().deNomeMunicipio->text(), "RIO DE JANEIRO");
  // Still a Tab stop: a keyboard clerk may pick again.
  EXPECT_TRUE(c().bbMunicipio->focusPolicy() & Qt::TabFocus);
}

// A code typed over a stored one and left by Tab: the pick button takes the
// focus and checks nothing, but the stored municipality's name goes as the
// clerk types, and leaving the button for the next box checks the code: a
// wrong one comes back to be corrected, a right one shows its own name.
TEST_F(DadosRespTest, ACodeLeftByTabNeverShowsAnotherMunicipalitysName) {
  insere("bd8resp", {{{"InInscrResponsavel", "1"},
                      {"CoCepRespArquivo", "01001000"},
                      {"CoMunicipioRespArquivo", "3550308"},
                      {"NoMunicipioRespArquivo", "SAO PAULO"},
                      {"SgUfRespArquivo", "SP"}}});
  Abre();
  ASSERT_EQ(c().deNomeMunicipio->text(), "SAO PAULO");
  const struct {
    const char* codigo;
    std::vector<std::string> mensagens;
    const char* foco;
    const char* nome;
    const char* uf;
  } casos[] = {
      {"9999999", {"0090"}, "deCodMunicipio", "", ""},
      {"3509502", {}, "deDDD", "CAMPINAS", "SP"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.codigo);
    Foca(c().deCodMunicipio);
    c().deCodMunicipio->selectAll();
    QTest::keyClicks(c().deCodMunicipio, QString::fromLatin1(caso.codigo));
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), c().bbMunicipio->objectName().toStdString());
    EXPECT_TRUE(numeros().empty());
    EXPECT_EQ(c().deNomeMunicipio->text(), "");
    EXPECT_EQ(c().deUF->text(), "");
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(numeros(), caso.mensagens);
    EXPECT_EQ(Foco(), caso.foco);
    EXPECT_EQ(c().deNomeMunicipio->text(), caso.nome);
    EXPECT_EQ(c().deUF->text(), caso.uf);
  }
}

// OK runs the checks in their order and stops at the first refusal, with
// the focus on its field; nothing is written.
TEST_F(DadosRespTest, OkStopsAtTheFirstFaultInItsOrder) {
  const struct {
    const char* caixa;
    const char* valor;
    const char* mensagem;
    const char* foco;
  } casos[] = {
      {"deNome", "", "0110", "deNome"},
      {"deLogradouro", "", "0120", "deLogradouro"},
      {"deBairro", "A", "0010", "deBairro"},
      {"deCep", "", "0081", "deCep"},
      {"deDDD", "", "3674", "deDDD"},
      {"deEmail", "sem arroba", "3627", "deEmail"},
      {"deNomeResp", "Maria", "3716", "deNomeResp"},
      {"deCpfResponsavel", "", "3718", "deCpfResponsavel"},
      {"deDataNascResp", "01012000", "0179", "deDataNascResp"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caixa);
    Abre();
    PreencheValido();
    Digita(caso.caixa, QString::fromUtf8(caso.valor));
    // Leaving for "&Ok" checks nothing: OK checks everything.
    Sai(janela->bbOk());
    numeros();
    Ok();
    EXPECT_EQ(numeros(), std::vector<std::string>{caso.mensagem});
    EXPECT_EQ(Foco(), caso.foco);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(linhas("bd8resp").empty());
    janela->reject();
  }
}

TEST_F(DadosRespTest, HelpOfTheTypeGroupAndEnterMovesOn) {
  std::vector<int> contextos;
  testsupport::writeFile(programa.pasta() / "Ajuda-GDLUMO.chm", "");
  gdlumo::DefineAbridorExterno([&](const QUrl&, int contexto) {
    contextos.push_back(contexto);
    return true;
  });
  Abre();
  Tecla(Qt::Key_F1);
  Foca(c().deBairro);
  Tecla(Qt::Key_F1);
  EXPECT_EQ(contextos, (std::vector<int>{46, 905}));
  Tecla(Qt::Key_Return);
  EXPECT_EQ(Foco(), "deCep");
}

TEST(RegraTelaResp, TheWindowOfASmallScreenGrowsFromIt) {
  const QSize desenho(540, 320), largo(850, 550), base(640, 480);
  EXPECT_EQ(gdlumo::CalculaRegraTela(desenho, largo, QSize(1280, 1024), base).tamanho, largo);
  EXPECT_EQ(gdlumo::CalculaRegraTela(desenho, largo, QSize(640, 480), base).tamanho, desenho);
  const auto r = gdlumo::CalculaRegraTela(desenho, largo, QSize(1024, 768), base);
  EXPECT_EQ(r.tamanho, QSize(864, 512));
  EXPECT_EQ(r.multiplicador, 1024);
  EXPECT_EQ(r.divisor, 640);
}

} // namespace
