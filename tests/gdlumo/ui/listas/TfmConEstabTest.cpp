// The establishment list and the deletion window over a real data folder:
// the rows after each keystroke and letter, the focus rules, the years it
// shows, the open check with its kind repair, deleting an establishment with
// its links, and the bulk wizards' keys and menu.
#include "gdlumo/ui/declaracao/JanelasGravadas.h"
#include "gdlumo/data/ugFormatos.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/listas/TfmConEstab.h"
#include "gdlumo/ui/listas/TfmExcluir.h"
#include "support/CliqueDoSistema.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace cadastro_teste;
using gdlumo::TfmConEstab;

namespace {

using Nomes = std::vector<std::string>;

class TfmConEstabTest : public ::testing::Test, public Cadastro {
protected:
  Nomes nomes() const {
    Nomes saida;
    for (const auto& l : lista.Linhas()) saida.push_back(l.razaoSocial);
    return saida;
  }
  void escolhe(const std::string& nome) {
    for (size_t i = 0; i < lista.Linhas().size(); ++i)
      if (lista.Linhas()[i].razaoSocial == nome) lista.grade()->setCurrentIndex(lista.grade()->model()->index(int(i), 0));
  }
  void abre(bool exclusao) {
    lista.DefineModoExclusao(exclusao);
    Mostra(lista);
    QApplication::processEvents(); // the load waits for the window to be up
  }

  TfmConEstab lista;
  gdlumo::TfmExcluir exclusao;
};

TEST_F(TfmConEstabTest, RowsFollowEveryKeystrokeAndLetter) {
  GravaEstabelecimento(banco(), "2009", "12300000000100", "00", "PADARIA");
  GravaEstabelecimento(banco(), "2009", "12390000000100", "00", "ESCOLA");
  GravaEstabelecimento(banco(), "2009", "12345600000100", "00", "EMPORIO");
  GravaEstabelecimento(banco(), "2009", "45600000000100", "00", "FARMACIA");
  GravaEstabelecimento(banco(), "2010", "12300000000200", "00", "PADARIA 2010");
  abre(false);
  EXPECT_EQ(lista.windowTitle(), QString::fromUtf8("GDLumo - Informações Referentes aos Estabelecimentos"));
  EXPECT_TRUE(lista.btExibir()->isVisible());
  EXPECT_FALSE(lista.btExcluir()->isVisible());
  EXPECT_EQ(nomes(), (Nomes{"PADARIA", "EMPORIO", "ESCOLA", "FARMACIA"}));
  EXPECT_EQ(QApplication::focusWidget(), lista.caixaNome()); // "Todos", then rule 2

  Foca(lista.caixaNumero());
  lista.caixaNumero()->setCursorPosition(0);
  const std::vector<std::pair<char, Nomes>> teclas = {
      {'1', {"PADARIA", "EMPORIO", "ESCOLA"}},
      {'2', {"PADARIA", "EMPORIO", "ESCOLA"}},
      {'3', {"PADARIA", "EMPORIO", "ESCOLA"}},
      {'4', {"EMPORIO"}},
      {'0', {}},
  };
  for (const auto& [tecla, esperados] : teclas) {
    QTest::keyClick(lista.caixaNumero(), tecla);
    EXPECT_EQ(nomes(), esperados) << tecla;
  }
  QTest::keyClick(lista.caixaNumero(), Qt::Key_Backspace);
  QTest::keyClick(lista.caixaNumero(), Qt::Key_Backspace);
  EXPECT_EQ(nomes(), (Nomes{"PADARIA", "EMPORIO", "ESCOLA"}));
  EXPECT_EQ(lista.caixaNumero()->Valor(), "123");

  lista.btLetra("EF")->click();
  EXPECT_TRUE(lista.caixaNumero()->Valor().isEmpty());
  EXPECT_EQ(nomes(), (Nomes{"EMPORIO", "ESCOLA", "FARMACIA"}));
  EXPECT_EQ(QApplication::focusWidget(), lista.grade()); // rule 3: several rows
  lista.btLetra("PQ")->click();
  EXPECT_EQ(nomes(), Nomes{"PADARIA"});
  EXPECT_EQ(QApplication::focusWidget(), lista.btExibir()); // one row
  lista.btLetra("A")->click();
  EXPECT_TRUE(nomes().empty());
  EXPECT_EQ(QApplication::focusWidget(), lista.btExibir()); // none, open mode
  lista.btTodos()->click();
  EXPECT_EQ(nomes().size(), 4u);
  EXPECT_TRUE(lista.btTodos()->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), lista.caixaNome());

  QTest::keyClicks(lista.caixaNome(), "em");
  EXPECT_EQ(lista.caixaNome()->text(), "EM");
  EXPECT_EQ(nomes(), Nomes{"EMPORIO"});
  // Leaving the name box for the grid or for "Exibir" keeps the search and
  // the focus where it went: the row shown is the one "Exibir" opens.
  Foca(lista.grade());
  EXPECT_EQ(nomes(), Nomes{"EMPORIO"});
  Foca(lista.caixaNome());
  Foca(lista.btExibir());
  EXPECT_EQ(lista.caixaNome()->text(), "EM");
  EXPECT_EQ(nomes(), Nomes{"EMPORIO"});
  EXPECT_EQ(QApplication::focusWidget(), lista.btExibir());
}

// From the state the list opens in (the focus in the name box after
// "Todos"), the CNPJ/CEI box is reached by a click or by Shift+Tab, keeps
// the focus, and the digits typed find the establishment that "Exibir" then
// opens; a name left in the name box gives way to the number.
TEST_F(TfmConEstabTest, TheNumberBoxIsReachedByAClickOrShiftTabAndFindsTheEstablishment) {
  gdlumo::TFormulariosDoComando comando;
  GravaEstabelecimento(banco(), "2009", Cnpj(11222333), "00", "PADARIA");
  GravaEstabelecimento(banco(), "2009", Cnpj(44555666), "00", "MERCADO");
  GravaEstabelecimento(banco(), "2009", Cnpj(77888999), "00", "FARMACIA");
  const auto digita = [](const char* texto) {
    for (int i = 0; i < 3; ++i) QApplication::processEvents(); // where the focus settles
    QTest::keyClicks(QApplication::focusWidget(), texto);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  const auto clica = [](QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  struct Caso {
    const char* como;
    const char* nomeAntes; // typed in the name box first
    bool porTeclado;
  } casos[] = {{"click", "", false}, {"click after a name", "FAR", false}, {"Shift+Tab", "", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.como);
    janelas.estabelecimentos.clear();
    abre(false);
    ASSERT_EQ(QApplication::focusWidget(), lista.caixaNome());
    digita(c.nomeAntes);
    if (c.porTeclado) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    else clica(lista.caixaNumero());
    digita("4455");
    EXPECT_EQ(QApplication::focusWidget(), lista.caixaNumero());
    EXPECT_EQ(lista.caixaNumero()->Valor(), "4455");
    EXPECT_TRUE(lista.caixaNome()->text().isEmpty());
    EXPECT_EQ(nomes(), Nomes{"MERCADO"});
    if (c.porTeclado) {
      // Enter moves on to the one row's "Exibir", and Enter there opens it.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      EXPECT_EQ(QApplication::focusWidget(), lista.btExibir());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
      clica(lista.btExibir());
    }
    ASSERT_EQ(janelas.estabelecimentos.size(), 1u);
    EXPECT_EQ(janelas.estabelecimentos[0].chave, (gdlumo::TChaveEstabelecimento{"2009", Cnpj(44555666), "00"}));
    EXPECT_TRUE(mensagens.numeros.empty());
    lista.Encerra();
  }
}

// "Exibir" opens the row that shows selected; with none selected (a
// Ctrl+click takes the selection away, the current row staying) it says so.
// An Alt chord that no command takes types nothing into a search box: the
// list keeps every row, and "&Exibir" by its own chord opens the row chosen
// instead of saying that none was.
TEST_F(TfmConEstabTest, AnAltChordNeverTypesIntoASearchBox) {
  gdlumo::TFormulariosDoComando comando;
  GravaEstabelecimento(banco(), "2009", Cnpj(11222333), "00", "PADARIA");
  GravaEstabelecimento(banco(), "2009", Cnpj(44555666), "00", "MERCADO");
  struct Caso {
    const char* caixa;
    Qt::Key tecla;
  } casos[] = {{"name", Qt::Key_D}, {"name", Qt::Key_M}, {"number", Qt::Key_4}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.caixa << " box, Alt+" << QKeySequence(c.tecla).toString().toStdString());
    janelas.estabelecimentos.clear();
    abre(false);
    QLineEdit* caixa = std::string(c.caixa) == "name" ? lista.caixaNome() : lista.caixaNumero();
    if (QApplication::focusWidget() != caixa)
      testsupport::TeclaComoOSistema(&lista, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), caixa);
    testsupport::TeclaComoOSistema(&lista, c.tecla, Qt::AltModifier);
    EXPECT_TRUE(lista.caixaNome()->text().isEmpty());
    EXPECT_TRUE(lista.caixaNumero()->Valor().isEmpty());
    EXPECT_EQ(nomes(), (Nomes{"PADARIA", "MERCADO"}));

    // "&Exibir" by its chord: the button shows itself pressed a moment first.
    testsupport::TeclaComoOSistema(&lista, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !janelas.estabelecimentos.empty(); }));
    ASSERT_EQ(janelas.estabelecimentos.size(), 1u);
    EXPECT_EQ(janelas.estabelecimentos[0].chave, (gdlumo::TChaveEstabelecimento{"2009", Cnpj(11222333), "00"}));
    EXPECT_TRUE(mensagens.numeros.empty());
    lista.Encerra();
  }
}

TEST_F(TfmConEstabTest, ExibirOpensTheRowThatLooksSelected) {
  gdlumo::TFormulariosDoComando comando;
  GravaEstabelecimento(banco(), "2009", Cnpj(11222333), "00", "PADARIA");
  GravaEstabelecimento(banco(), "2009", Cnpj(44555666), "00", "MERCADO");
  abre(false);
  QTableView* grade = lista.grade();
  const QModelIndex mercado = grade->model()->index(1, 0);
  QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier, grade->visualRect(mercado).center());
  QApplication::processEvents();
  ASSERT_TRUE(grade->selectionModel()->isRowSelected(1, {}));
  lista.btExibir()->click();
  ASSERT_EQ(janelas.estabelecimentos.size(), 1u);
  EXPECT_EQ(janelas.estabelecimentos[0].chave.inscricao, Cnpj(44555666));

  // Ctrl+click takes the selection away: nothing is chosen.
  QApplication::processEvents();
  const QModelIndex padaria = grade->model()->index(0, 0);
  QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier, grade->visualRect(padaria).center());
  QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::ControlModifier, grade->visualRect(padaria).center());
  ASSERT_FALSE(grade->selectionModel()->hasSelection());
  ASSERT_EQ(grade->currentIndex().row(), 0);
  lista.btExibir()->click();
  EXPECT_EQ(janelas.estabelecimentos.size(), 1u);
  EXPECT_EQ(mensagens.numeros, std::vector<std::string>{"1301"});
}

TEST_F(TfmConEstabTest, FollowingYearWhenAskedBaseYearWithoutItAndClosedWithNeither) {
  GravaEstabelecimento(banco(), "2010", "12300000000200", "00", "ENCERRADA EM 2010");
  lista.DefineListaAnoBase(false);
  abre(false);
  EXPECT_EQ(nomes(), Nomes{"ENCERRADA EM 2010"});
  EXPECT_EQ(lista.lbAno()->text(), QString::fromUtf8("Declaração Ano-Base 2009"));
  EXPECT_TRUE(lista.ListaAnoBase()); // every search is of the base year
  lista.Encerra();

  // Nothing of either year: the list closes at once.
  Cadastro vazio;
  TfmConEstab outra;
  outra.DefineListaAnoBase(false);
  EXPECT_EQ(outra.Executa(), QDialog::Rejected);
  EXPECT_FALSE(outra.isVisible());

  // A following year without rows falls back on the base year.
  GravaEstabelecimento(vazio.banco(), "2009", "12300000000100", "00", "PADARIA");
  outra.DefineListaAnoBase(false);
  Mostra(outra);
  QApplication::processEvents();
  ASSERT_EQ(outra.Linhas().size(), 1u);
  EXPECT_EQ(outra.Linhas()[0].razaoSocial, "PADARIA");
}

TEST_F(TfmConEstabTest, OpenCheckRepairsTheKindAndHandsTheRowToTheForm) {
  gdlumo::TFormulariosDoComando comando;
  const std::string cnpj = Cnpj(11222333);
  const std::string cei = SoCei();
  GravaEstabelecimento(banco(), "2009", cnpj, "00", "CNPJ GUARDADO COMO CEI", "3");
  GravaEstabelecimento(banco(), "2009", cei, "00", "CEI GUARDADO COMO CNPJ", "1");
  GravaEstabelecimento(banco(), "2009", Cnpj(22333444), "A", "PREFIXO CURTO");
  GravaEstabelecimento(banco(), "2009", "11111111111111", "00", "NUMERO ERRADO");
  abre(false);

  bool escondida = false;
  janelas.durante = [&] { escondida = !lista.isVisible(); };
  escolhe("CNPJ GUARDADO COMO CEI");
  lista.btExibir()->click();
  escolhe("CEI GUARDADO COMO CNPJ");
  QTest::keyClick(lista.grade(), Qt::Key_Return); // Enter on the grid opens the row too
  EXPECT_EQ(Estabelecimento(banco(), "2009", cnpj, "00")["InInscrEstabelecimento"], "1");
  EXPECT_EQ(Estabelecimento(banco(), "2009", cei, "00")["InInscrEstabelecimento"], "3");
  ASSERT_EQ(janelas.estabelecimentos.size(), 2u);
  EXPECT_EQ(janelas.estabelecimentos[0].chave, (gdlumo::TChaveEstabelecimento{"2009", cnpj, "00"}));
  EXPECT_FALSE(janelas.estabelecimentos[0].novo);
  EXPECT_EQ(janelas.estabelecimentos[1].chave, (gdlumo::TChaveEstabelecimento{"2009", cei, "00"}));
  EXPECT_TRUE(escondida);
  EXPECT_TRUE(lista.isVisible()); // back after the form
  EXPECT_FALSE(entrada.ta8Empresa.active());

  // And the numeric pad's Enter, as Return.
  escolhe("CNPJ GUARDADO COMO CEI");
  QTest::keyClick(lista.grade(), Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(janelas.estabelecimentos.size(), 3u);
  janelas.estabelecimentos.pop_back();

  QApplication::processEvents();
  escolhe("PREFIXO CURTO");
  lista.btExibir()->click();
  escolhe("NUMERO ERRADO");
  lista.btExibir()->click();
  EXPECT_EQ(mensagens.numeros, (std::vector<std::string>{"1052", "1002"}));
  EXPECT_EQ(janelas.estabelecimentos.size(), 2u);

  // The form may close the list.
  janelas.apos = gdlumo::AposFormulario::Fecha;
  QTimer::singleShot(0, &lista, [&] {
    escolhe("CNPJ GUARDADO COMO CEI");
    lista.btExibir()->click();
  });
  lista.Encerra();
  EXPECT_EQ(lista.Executa(), QDialog::Rejected);
  EXPECT_EQ(janelas.estabelecimentos.size(), 3u);
  EXPECT_FALSE(lista.isVisible());
}

TEST_F(TfmConEstabTest, NothingChosenIsRefused) {
  GravaEstabelecimento(banco(), "2009", Cnpj(11222333), "00", "PADARIA");
  abre(false);
  lista.btLetra("X")->click();
  ASSERT_TRUE(lista.Linhas().empty());
  lista.btExibir()->click();
  EXPECT_EQ(mensagens.numeros, std::vector<std::string>{"1301"});
  EXPECT_EQ(lista.Linhas().size(), 1u); // "Todos" again
}

TEST_F(TfmConEstabTest, DeletingAnEstablishmentWithThreeLinks) {
  const std::string alvo = Cnpj(11222333), outro = Cnpj(44555666);
  GravaEstabelecimento(banco(), "2009", alvo, "00", "PADARIA", "1",
                       {{"NuVinculosEstabelecimento", "000003"}, {"InOpcaoAberta", "1"},
                        {"TxUsoEstabelecimento", "LOJA 1"}, {"CoCgcVinculado", "00000000000000"}});
  GravaEstabelecimento(banco(), "2009", outro, "00", "MERCADO", "1", {{"InOpcaoAberta", "3"}});
  for (int i = 0; i < 3; ++i) GravaVinculo(banco(), "2009", alvo, "00", Pis(1200000000 + i), "EMPREGADO");
  GravaVinculo(banco(), "2009", outro, "00", Pis(1300000000), "DO MERCADO");
  // The link opened last belongs to the other establishment: its notice is
  // not the one that counts here.
  gdlumo::ChaveVinculo() = {"2009", outro, "00"};
  lista.DefineJanelaExclusao(&exclusao);
  abre(true);
  EXPECT_FALSE(lista.btExibir()->isVisible());
  EXPECT_TRUE(lista.btExcluir()->isVisible());
  escolhe("PADARIA");

  // "No" first: nothing goes.
  dialogos.answer(platform::Result::Ok); // the notice
  dialogos.answer(platform::Result::No);
  QTimer::singleShot(0, &exclusao, [&] {
    Mostra(exclusao);
    EXPECT_FALSE(lista.isVisible());
    EXPECT_EQ(exclusao.edInscricao()->text(), QString::fromStdString(gdlumo::FormataCnpjCei(alvo, "1")));
    EXPECT_EQ(exclusao.edTipo()->text(), "CNPJ");
    EXPECT_EQ(exclusao.edEmpregados()->text(), "3");
    EXPECT_EQ(exclusao.edUsoEmpresa()->text(), "LOJA 1");
    EXPECT_TRUE(exclusao.edCeiVinculado()->text().isEmpty());
    EXPECT_EQ(exclusao.lbAno()->text(), QString::fromUtf8("Declaração Ano 2009"));
    EXPECT_EQ(exclusao.lbTipoDeclaracao()->text(), "LUMO com empregados");
    EXPECT_EQ(QApplication::focusWidget(), exclusao.btExcluir());
    exclusao.btExcluir()->click();
    EXPECT_TRUE(exclusao.isVisible());
    exclusao.btCancelar()->click();
  });
  lista.btExcluir()->click();
  ASSERT_EQ(mensagens.numeros, std::vector<std::string>{"0501"}); // the chosen one's notice
  ASSERT_EQ(dialogos.shown().size(), 2u);
  const platform::MessageRequest& pergunta = dialogos.shown()[1];
  EXPECT_EQ(pergunta.caption, QString::fromUtf8("Confirmação"));
  EXPECT_EQ(pergunta.type, platform::DialogType::Confirmation);
  EXPECT_EQ(pergunta.buttons, platform::Button::Yes | platform::Button::No);
  EXPECT_EQ(pergunta.defaultButton, platform::Button::No);
  EXPECT_EQ(pergunta.text, QString::fromUtf8("A exclusão remove da base do sistema todas as informações\r"
                                             "referentes ao estabelecimento e seus empregados, se houver.\r"
                                             "Você tem certeza que deseja excluir ?"));
  EXPECT_EQ(Conta(banco(), "Bd8vinc"), 4);
  EXPECT_EQ(Estabelecimento(banco(), "2009", alvo, "00")["InOpcaoAberta"], ""); // shown once
  EXPECT_EQ(Estabelecimento(banco(), "2009", outro, "00")["InOpcaoAberta"], "3");
  EXPECT_TRUE(lista.isVisible());

  dialogos.clear();
  dialogos.answer(platform::Result::Yes);
  QApplication::processEvents();
  escolhe("PADARIA");
  QTimer::singleShot(0, &exclusao, [&] { exclusao.btExcluir()->click(); });
  lista.btExcluir()->click();
  EXPECT_EQ(dialogos.texts().back(), QString::fromUtf8("Estabelecimento excluído com sucesso."));
  EXPECT_EQ(exclusao.pbExclusao()->maximum(), 4);
  EXPECT_EQ(exclusao.pbExclusao()->value(), 4);
  EXPECT_FALSE(exclusao.pbExclusao()->isVisible());
  EXPECT_TRUE(Estabelecimento(banco(), "2009", alvo, "00").empty());
  EXPECT_EQ(Conta(banco(), "Bd8vinc"), 1);
  QApplication::processEvents();
  EXPECT_EQ(nomes(), Nomes{"MERCADO"}); // reloaded without it
  EXPECT_FALSE(entrada.ta8Empresa.active());
}

TEST_F(TfmConEstabTest, BulkWizardsByAltKeysAndByTheContextMenu) {
  GravaEstabelecimento(banco(), "2009", Cnpj(11222333), "00", "PADARIA");
  QAction* transferir = lista.acaoAssistente(gdlumo::AssistenteVinculos::Transferencia);
  EXPECT_EQ(transferir->text(), QString::fromUtf8("Assistente - Transferir empregados para outra inscrição"));
  EXPECT_TRUE(lista.grade()->actions().contains(transferir));
  EXPECT_EQ(lista.grade()->contextMenuPolicy(), Qt::ActionsContextMenu);
  EXPECT_EQ(lista.acaoAssistente(gdlumo::AssistenteVinculos::ExclusaoMultipla)->text(),
            QString::fromUtf8("Assistente para Exclusão de Múltiplos Empregados/Servidores"));
  EXPECT_EQ(lista.acaoAssistente(gdlumo::AssistenteVinculos::AlteracaoVinculo)->shortcut(),
            QKeySequence(Qt::ALT | Qt::Key_F5));

  bool escondida = false;
  bool empresaAberta = false;
  janelas.durante = [&] {
    escondida = !lista.isVisible();
    empresaAberta = entrada.ta8Empresa.active();
  };
  QTimer::singleShot(0, &lista, [&] {
    QApplication::processEvents();
    QTest::keyClick(lista.grade(), Qt::Key_F3, Qt::AltModifier | Qt::ShiftModifier); // not exactly Alt
    EXPECT_TRUE(janelas.assistentes.empty());
    EXPECT_TRUE(lista.isVisible());
    QTest::keyClick(lista.grade(), Qt::Key_F3, Qt::AltModifier);
  });
  lista.Executa();
  EXPECT_EQ(janelas.assistentes, std::vector<gdlumo::AssistenteVinculos>{gdlumo::AssistenteVinculos::Transferencia});
  EXPECT_TRUE(escondida);
  EXPECT_TRUE(empresaAberta);
  EXPECT_FALSE(lista.isVisible()); // closed afterwards
  EXPECT_FALSE(entrada.ta8Empresa.active());

  // The same from the menu, the desktop having taken Alt+F4.
  QTimer::singleShot(0, &lista, [&] {
    QApplication::processEvents();
    lista.acaoAssistente(gdlumo::AssistenteVinculos::ExclusaoMultipla)->trigger();
  });
  lista.Executa();
  EXPECT_EQ(janelas.assistentes.back(), gdlumo::AssistenteVinculos::ExclusaoMultipla);
}

} // namespace
