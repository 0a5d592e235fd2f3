// The form conventions on a small form of two pages: masked boxes, checks on
// leaving a field, the silent abort, the page gate, Enter/Esc/F1 and the
// progress sink.
#include "gdlumo/ui/ConvencoesFormulario.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/TAplicacaoGDLumo.h"
#include "gdlumo/ui/TBarraProgresso.h"
#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/ugHtmlHelpAPI.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"
#include "support/CliqueDoSistema.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(TCaixaMascaraTest, OldMasksAreTranslated) {
  struct Caso {
    const char* antiga;
    const char* qt;
    bool salva;
  };
  const Caso casos[] = {
      {"99;0;_", "00;_", false},
      {"99;0;", "00; ", false},
      {"00/00/0000;1;_", "99/99/9999;_", true},
      {"00.000.000/0000-00;0;_", "99.999.999/9999-99;_", false},
      {">LL;0;_", ">AA;_", false},
      {"aaa;1;_", "nnn;_", true},
      {"CC-cc;1;*", "XX-xx;*", true},
      {"\\0\\9 0;1;_", "\\0\\9 9;_", true}, // escaped digits stay literals
      {"Nº 000;1;_", "\\Nº 999;_", true},    // a literal with a meaning here is escaped
      {"<>ll", "!aa;_", true},
  };
  for (const Caso& c : casos) {
    gdlumo::MascaraTraduzida t = gdlumo::TraduzMascara(QString::fromUtf8(c.antiga));
    EXPECT_EQ(t.mascara, QString::fromUtf8(c.qt)) << c.antiga;
    EXPECT_EQ(t.salvaLiterais, c.salva) << c.antiga;
  }
}

TEST(TCaixaMascaraTest, ValueLeavesLiteralsOutWhenTheMaskSaysSo) {
  gdlumo::TCaixaMascara cnpj(QStringLiteral("00.000.000/0000-00;0;_"), nullptr);
  cnpj.DefineValor("11222333000181");
  EXPECT_EQ(cnpj.text(), "11.222.333/0001-81");
  EXPECT_EQ(cnpj.Valor(), "11222333000181");
  gdlumo::TCaixaMascara data(QStringLiteral("00/00/0000;1;_"), nullptr);
  data.DefineValor("01/02/2009");
  EXPECT_EQ(data.Valor(), "01/02/2009");
  gdlumo::TCaixaMascara marca(QStringLiteral("99;0;"), nullptr);
  marca.setText("5");
  EXPECT_EQ(marca.Valor(), "5");
  marca.setText("");
  EXPECT_EQ(marca.Valor(), "");
  marca.setText("1234");
  EXPECT_EQ(marca.Valor(), "12");
}

// End in a masked date half typed goes just after the last place filled,
// where typing goes on: the rest of the date typed there lands.
TEST(TCaixaMascaraTest, EndGoesWhereTypingGoesOn) {
  QWidget janela;
  auto* coluna = new QVBoxLayout(&janela);
  auto* data = new gdlumo::TCaixaMascara(QStringLiteral("99/99/9999;0;_"), &janela);
  coluna->addWidget(data);
  janela.show();
  data->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(data, QStringLiteral("2502"));
  QTest::keyClick(data, Qt::Key_Home);
  QTest::keyClick(data, Qt::Key_End);
  EXPECT_EQ(data->cursorPosition(), 6);  // after "25/02/"
  QTest::keyClicks(data, QStringLiteral("2010"));
  EXPECT_EQ(data->Valor(), "25022010");
}

// A clerk clicks anywhere in an empty masked box, or tabs into it, and
// types the whole value: every digit lands, from the box's first place. In
// a box already filled the click puts the caret where it lands.
TEST(TCaixaMascaraTest, EnteringAnEmptyBoxTypesFromItsFirstPlace) {
  struct Caso {
    const char* mascara;
    const char* digitos;
    const char* valor;
  };
  const Caso casos[] = {{"99999999999999;0;_", "11222333000181", "11222333000181"},
                        {"99\\.999\\.999\\/9999\\-99;0;_", "11222333000181", "11222333000181"},
                        {"99;0;", "10", "10"},
                        {"99/99/9999;0;", "25022010", "25022010"},
                        {"999.99999.99-9;0;_", "12012345678", "12012345678"}};
  for (const Caso& c : casos) {
    for (const double onde : {0.5, 0.9}) {
      QWidget janela;
      auto* coluna = new QVBoxLayout(&janela);
      auto* antes = new QLineEdit(&janela);
      auto* caixa = new gdlumo::TCaixaMascara(QString::fromUtf8(c.mascara), &janela);
      caixa->setMinimumWidth(300);
      coluna->addWidget(antes);
      coluna->addWidget(caixa);
      janela.show();
      antes->setFocus();
      QApplication::processEvents();
      QTest::mouseClick(caixa, Qt::LeftButton, Qt::NoModifier,
                        QPoint(static_cast<int>(caixa->width() * onde), caixa->height() / 2));
      ASSERT_EQ(QApplication::focusWidget(), caixa);
      QTest::keyClicks(caixa, QString::fromLatin1(c.digitos));
      EXPECT_EQ(caixa->Valor().toStdString(), c.valor) << c.mascara << " at " << onde;

      // Clicked again once filled, the caret goes where the click lands.
      antes->setFocus();
      QTest::mouseClick(caixa, Qt::LeftButton, Qt::NoModifier, QPoint(caixa->width() - 2, caixa->height() / 2));
      EXPECT_EQ(caixa->cursorPosition(), caixa->displayText().size()) << c.mascara;

      // Emptied and entered by key or by the program, likewise.
      caixa->clear();
      caixa->setCursorPosition(caixa->displayText().size());
      antes->setFocus();
      caixa->setFocus(Qt::OtherFocusReason);
      QTest::keyClicks(caixa, QString::fromLatin1(c.digitos));
      EXPECT_EQ(caixa->Valor().toStdString(), c.valor) << c.mascara << " entered by the program";
    }
  }
}

// A window of two pages with two checked boxes on the first and one on the
// second, and OK, Cancel and Help buttons.
class ConvencoesFormularioTest : public ::testing::Test {
protected:
  ConvencoesFormularioTest() {
    auto* coluna = new QVBoxLayout(&janela);
    paginas = new QTabWidget(&janela);
    auto* p1 = new QWidget;
    auto* p2 = new QWidget;
    auto* l1 = new QVBoxLayout(p1);
    auto* l2 = new QVBoxLayout(p2);
    a = new gdlumo::TCaixaMascara(QStringLiteral("999;0;_"), p1);
    b = new gdlumo::TCaixaMascara(p1);
    c = new gdlumo::TCaixaMascara(p2);
    l1->addWidget(a);
    l1->addWidget(b);
    l2->addWidget(c);
    paginas->addTab(p1, "Um");
    paginas->addTab(p2, "Dois");
    coluna->addWidget(paginas);
    ok = new QPushButton("&Ok", &janela);
    cancelar = new QPushButton("&Cancelar", &janela);
    ajuda = new QPushButton("A&juda", &janela);
    for (QPushButton* botao : {ok, cancelar, ajuda}) {
      botao->setAutoDefault(false);
      coluna->addWidget(botao);
    }
    conv = new gdlumo::TConvencoesFormulario(&janela);
    conv->DefinePaginas(paginas);
    conv->DefineBotaoCancelar(cancelar);
    conv->DefineBotaoAjuda(ajuda);
    conv->Verificacao(a, gdlumo::PorMensagem([this] {
      ++verificacoesA;
      return a->Valor() == "666" ? std::string("9999") : std::string("0000");
    }));
    conv->Verificacao(b, [this] { return b->text() != "x"; });
    conv->Verificacao(c, [this] { return c->text() != "x"; });
    QObject::connect(ok, &QPushButton::clicked, [this] {
      if (!conv->VerificaTodos()) return; // the silent abort
      ++gravacoes;
    });
    QObject::connect(cancelar, &QPushButton::clicked, [this] { ++cancelamentos; });
    janela.show();
    janela.activateWindow();
    QApplication::processEvents();
  }

  void foca(QWidget* w) {
    w->setFocus();
    QApplication::processEvents();
  }
  void tecla(QWidget* w, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
  }
  void cliqueAba(int aba) {
    QPoint centro = paginas->tabBar()->tabRect(aba).center();
    QMouseEvent e(QEvent::MouseButtonPress, centro, paginas->tabBar()->mapToGlobal(centro), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(paginas->tabBar(), &e);
    QMouseEvent s(QEvent::MouseButtonRelease, centro, paginas->tabBar()->mapToGlobal(centro), Qt::LeftButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(paginas->tabBar(), &s);
  }

  platform::ScriptedDialogs dialogos;
  QWidget janela;
  QTabWidget* paginas;
  gdlumo::TCaixaMascara *a, *b, *c;
  QPushButton *ok, *cancelar, *ajuda;
  gdlumo::TConvencoesFormulario* conv;
  int verificacoesA = 0, gravacoes = 0, cancelamentos = 0;
};

TEST_F(ConvencoesFormularioTest, LeavingAFieldChecksItAndARefusalBringsItBack) {
  foca(a);
  a->setText("666");
  foca(b);
  EXPECT_EQ(verificacoesA, 1);
  ASSERT_EQ(dialogos.shown().size(), 1u); // message 9999 is not in any table: the missing-message box
  EXPECT_EQ(QApplication::focusWidget(), a);
  EXPECT_FALSE(conv->PermiteMudarPagina());

  // Cancel and Help take the focus without a check.
  foca(cancelar);
  foca(a);
  foca(ajuda);
  EXPECT_EQ(verificacoesA, 1);

  foca(a);
  a->setText("123");
  foca(b);
  EXPECT_EQ(verificacoesA, 2);
  EXPECT_EQ(QApplication::focusWidget(), b);
}

TEST_F(ConvencoesFormularioTest, OkRunsEveryCheckInOrderAndStopsAtTheFirstRefusal) {
  c->setText("x");
  ok->click();
  EXPECT_EQ(gravacoes, 0);
  EXPECT_EQ(paginas->currentIndex(), 1); // the page of the refused field
  EXPECT_EQ(QApplication::focusWidget(), c);
  EXPECT_TRUE(dialogos.shown().empty()); // the check shows its own message; OK adds none
  c->setText("");
  ok->click();
  EXPECT_EQ(gravacoes, 1);
}

TEST_F(ConvencoesFormularioTest, AfterARefusalTheNextTabClickIsRefusedOnce) {
  foca(b);
  b->setText("x");
  foca(a);
  EXPECT_EQ(QApplication::focusWidget(), b);
  cliqueAba(1);
  EXPECT_EQ(paginas->currentIndex(), 0);
  EXPECT_TRUE(conv->PermiteMudarPagina());
  cliqueAba(1);
  EXPECT_EQ(paginas->currentIndex(), 1);
}

// Clicks as on screen, where a tab takes the focus: the field left is
// checked first. A refusal keeps the page, click after
// click; an accepted value changes it at the first click, also right after
// a refusal was corrected.
TEST_F(ConvencoesFormularioTest, ATabClickedOnScreenChecksTheFieldLeft) {
  const QPoint aba = paginas->tabBar()->tabRect(1).center();
  foca(b);
  b->setText("x");
  for (int clique = 0; clique < 2; ++clique) {
    testsupport::ClicaComoOSistema(paginas->tabBar(), aba);
    EXPECT_EQ(paginas->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), b);
  }
  b->setText("y");
  testsupport::ClicaComoOSistema(paginas->tabBar(), aba);
  EXPECT_EQ(paginas->currentIndex(), 1);
}

// A shown window with a field whose exit runs the given check and an OK
// button that counts its clicks, the field focused.
struct CampoEOk {
  explicit CampoEOk(gdlumo::VerificacaoCampo verificacao) {
    auto* coluna = new QVBoxLayout(&janela);
    campo = new QLineEdit(&janela);
    ok = new QPushButton(QStringLiteral("&Ok"), &janela);
    coluna->addWidget(campo);
    coluna->addWidget(ok);
    (new gdlumo::TConvencoesFormulario(&janela))->Verificacao(campo, std::move(verificacao));
    QObject::connect(ok, &QPushButton::clicked, [this] { ++cliques; });
    janela.show();
    janela.activateWindow();
    QApplication::processEvents();
    campo->setFocus();
    QApplication::processEvents();
  }
  QWidget janela;
  QLineEdit* campo;
  QPushButton* ok;
  int cliques = 0;
};

// A button clicked on screen while the field left shows a notice (a box
// with its own event loop, which takes the button's release) is clicked
// once the notice is answered.
TEST(ConvencoesFormularioAviso, AButtonClickedWhileTheFieldLeftShowsANoticeIsClicked) {
  platform::ScriptedDialogs dialogos;
  CampoEOk f([] {
    platform::showMessage(QStringLiteral("Confira o valor."), platform::DialogType::Warning);
    return true;
  });
  QPushButton* ok = f.ok;
  const int& cliques = f.cliques;
  testsupport::ClicaComoOSistema(ok);
  EXPECT_EQ(dialogos.texts(), QStringList{"Confira o valor."});
  EXPECT_EQ(cliques, 1);
  EXPECT_FALSE(ok->isDown());
}

// A refused check drops the press that moved the focus, and that one only:
// a click on OK while the field is wrong clicks nothing, also when the check
// runs the events queued meanwhile; a refusal when Enter moved on to OK
// costs no later click on it.
TEST(ConvencoesFormularioCliques, ARefusalDropsOnlyThePressThatMovedTheFocus) {
  platform::ScriptedDialogs dialogos;
  QLineEdit* campo = nullptr;
  CampoEOk f([&campo] {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (campo->text() != "x") return true;
    platform::showMessage(QStringLiteral("Valor inválido."), platform::DialogType::Warning);
    return false;
  });
  campo = f.campo;
  QPushButton* ok = f.ok;
  ok->setAutoDefault(false);
  const int& cliques = f.cliques;

  campo->setText("x");
  testsupport::ClicaComoOSistema(ok);
  EXPECT_EQ(cliques, 0);
  EXPECT_EQ(QApplication::focusWidget(), campo);
  EXPECT_FALSE(ok->isDown());

  QTest::keyClick(campo, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), campo);
  EXPECT_EQ(dialogos.shown().size(), 2u);
  campo->setText("y");
  testsupport::ClicaComoOSistema(ok);
  EXPECT_EQ(cliques, 1);
  EXPECT_EQ(QApplication::focusWidget(), ok);
}

TEST_F(ConvencoesFormularioTest, EnterEscAndF1) {
  foca(a);
  tecla(a, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), b);
  // The numeric pad's Enter as well.
  foca(a);
  QKeyEvent enterDoTeclado(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
  QApplication::sendEvent(a, &enterDoTeclado);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), b);
  tecla(b, Qt::Key_Escape);
  EXPECT_EQ(cancelamentos, 1);

  std::vector<int> contextos;
  gdlumo::DefineAbridorExterno([&](const QUrl&, int contexto) {
    contextos.push_back(contexto);
    return true;
  });
  testsupport::TempDir pasta;
  auto anterior = platform::programFolder();
  platform::setProgramFolder(pasta.path());
  testsupport::writeFile(pasta / "Ajuda-GDLUMO.chm", "x");
  paginas->widget(0)->setProperty("helpContext", 831);
  b->setProperty("helpContext", 905);
  tecla(b, Qt::Key_F1);
  foca(a);
  tecla(a, Qt::Key_F1);
  EXPECT_EQ(contextos, (std::vector<int>{905, 831}));
  platform::setProgramFolder(anterior);
  gdlumo::DefineAbridorExterno({});
}

// A choice between a field before and a field after it, with its own check,
// in a window whose OK button does not take Enter.
struct CampoEscolhaCampo {
  CampoEscolhaCampo() {
    auto* coluna = new QVBoxLayout(&janela);
    antes = new QLineEdit(&janela);
    escolha = new QGroupBox(QStringLiteral("Escolha"), &janela);
    auto* linha = new QHBoxLayout(escolha);
    auto* itens = new QButtonGroup(escolha);
    for (const char* rotulo : {"Sim", "Não"}) {
      auto* b = new QRadioButton(QString::fromUtf8(rotulo), escolha);
      linha->addWidget(b);
      itens->addButton(b);
      item.push_back(b);
    }
    depois = new QLineEdit(&janela);
    ok = new QPushButton(QStringLiteral("&Ok"), &janela);
    ok->setAutoDefault(false);
    for (QWidget* w : {static_cast<QWidget*>(antes), static_cast<QWidget*>(escolha), static_cast<QWidget*>(depois),
                       static_cast<QWidget*>(ok)})
      coluna->addWidget(w);
    (new gdlumo::TConvencoesFormulario(&janela))->Verificacao(escolha, [this] {
      ++saidas;
      return true;
    });
    janela.show();
    janela.activateWindow();
    QApplication::processEvents();
  }
  QWidget janela;
  QLineEdit *antes, *depois;
  QGroupBox* escolha;
  std::vector<QRadioButton*> item;
  QPushButton* ok;
  int saidas = 0;
};

// Enter, as Return or the numeric pad's, on an item of a choice moves on as
// Tab does: from the item chosen, or from the first with none chosen, past
// the other one to the next field, the choice's check run as it is left.
TEST(ConvencoesFormularioEscolha, EnterOnAnItemLeavesTheChoiceAsTab) {
  platform::ScriptedDialogs dialogos;
  const std::pair<Qt::Key, Qt::KeyboardModifiers> enters[] = {{Qt::Key_Return, Qt::NoModifier},
                                                               {Qt::Key_Enter, Qt::KeypadModifier}};
  for (const auto& [tecla, modificadores] : enters)
    for (int escolhido : {-1, 0, 1}) {
      SCOPED_TRACE(testing::Message() << "item " << escolhido << ", key " << tecla);
      CampoEscolhaCampo f;
      QRadioButton* item = f.item[static_cast<size_t>(escolhido < 0 ? 0 : escolhido)];
      if (escolhido >= 0) item->setChecked(true);
      item->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      testsupport::TeclaComoOSistema(&f.janela, tecla, modificadores);
      EXPECT_EQ(QApplication::focusWidget(), f.depois);
      EXPECT_EQ(f.saidas, 1);
    }
}

TEST(AbortoSilenciosoTest, EndsTheActionWithoutAMessage) {
  platform::ScriptedDialogs dialogos;
  int eventos = 0;
  gdlumo::DefineEventoExcecao([&](std::exception_ptr) { ++eventos; });
  try {
    gdlumo::Aborta();
  } catch (...) {
    gdlumo::EncaminhaExcecao(std::current_exception());
  }
  EXPECT_EQ(eventos, 0);
  gdlumo::EncaminhaExcecao(std::make_exception_ptr(std::runtime_error("x")));
  EXPECT_EQ(eventos, 1);
  gdlumo::DefineEventoExcecao({});
  EXPECT_TRUE(dialogos.shown().empty());
}

TEST(TBarraProgressoTest, ClampsAndAsksBeforeInterrupting) {
  platform::ScriptedDialogs dialogos;
  QProgressBar barra;
  QPushButton cancelar;
  gdlumo::TBarraProgresso progresso(&barra, &cancelar);
  progresso.Inicia(17);
  EXPECT_EQ(barra.maximum(), 17);
  progresso.Posiciona(19);
  EXPECT_EQ(barra.value(), 17);
  EXPECT_FALSE(progresso.Interrompido());
  cancelar.click();
  dialogos.answer(platform::Result::No);
  EXPECT_FALSE(progresso.Interrompido());
  EXPECT_EQ(dialogos.texts(), QStringList{"Deseja interromper?"});
  EXPECT_FALSE(progresso.Interrompido()); // a refusal clears the flag
  cancelar.click();
  dialogos.answer(platform::Result::Yes);
  EXPECT_TRUE(progresso.Interrompido());
  auto funcao = progresso.Funcao();
  funcao(50, 200);
  EXPECT_EQ(barra.maximum(), 200);
  EXPECT_EQ(barra.value(), 50);
}

TEST(RegraTelaTest, SizeFollowsTheScreen) {
  struct Caso {
    QSize tela, tamanho;
    int m, d;
  };
  const QSize desenho(796, 520), largo(800, 580);
  const Caso casos[] = {{{1280, 1024}, {800, 580}, 1024, 768},
                        {{800, 600}, {796, 520}, 1, 1},
                        {{1024, 768}, {1018, 665}, 1024, 800},
                        {{640, 480}, {636, 416}, 640, 800}};
  for (const Caso& c : casos) {
    auto r = gdlumo::CalculaRegraTela(desenho, largo, c.tela);
    EXPECT_EQ(r.tamanho, c.tamanho) << c.tela.width();
    EXPECT_EQ(r.multiplicador, c.m);
    EXPECT_EQ(r.divisor, c.d);
  }
  QWidget janela(nullptr, Qt::FramelessWindowHint); // the frame counts in the centring: none here
  janela.resize(300, 200);
  gdlumo::CentraJanela(&janela, QSize(1025, 768));
  EXPECT_EQ(janela.pos(), QPoint(362, 284));
}

// On a wide screen the controls grow by 1024/768 through the font: a grid's
// columns sized in pixels grow alike, so a full CNPJ that fitted still fits;
// a stretched column is left to its layout, and rows hold a line of the new
// font.
TEST(RegraTelaTest, GridColumnsGrowWithTheFont) {
  QWidget janela;
  janela.resize(796, 520);
  auto* grade = new QTableWidget(1, 3, &janela);
  const QString cnpj = QStringLiteral("11.222.333/0001-81");
  grade->setItem(0, 0, new QTableWidgetItem(cnpj));
  const int cabe = grade->fontMetrics().horizontalAdvance(cnpj) + 12;
  grade->setColumnWidth(0, cabe);
  grade->setColumnWidth(1, 60);
  grade->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);

  gdlumo::AplicaRegraTela(&janela, QSize(800, 580), QSize(1280, 1024));
  EXPECT_EQ(grade->columnWidth(0), cabe * 1024 / 768);
  EXPECT_GE(grade->columnWidth(0), grade->fontMetrics().horizontalAdvance(cnpj));
  EXPECT_EQ(grade->columnWidth(1), 80);
  EXPECT_EQ(grade->horizontalHeader()->sectionResizeMode(2), QHeaderView::Stretch);
  EXPECT_GE(grade->rowHeight(0), grade->fontMetrics().height() + 6);

  // Where the controls keep their size, so do the columns.
  QWidget igual;
  auto* outra = new QTableWidget(1, 1, &igual);
  outra->setColumnWidth(0, 90);
  gdlumo::AplicaRegraTela(&igual, QSize(800, 580), QSize(800, 600));
  EXPECT_EQ(outra->columnWidth(0), 90);
}

} // namespace
