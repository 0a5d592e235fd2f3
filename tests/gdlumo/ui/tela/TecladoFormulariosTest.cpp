// The keyboard in the program's forms, on the screens of the CTest entries
// (1024 x 768 and 1280 x 1024), through the real windows of the program
// started on its data folder; every key goes to the window as the window
// system gives it:
// - Enter on a focused push button or tool button presses it (the forms,
//   the notices, the lists, the pick windows, the report preview);
// - Enter on a box that only shows a text moves on and presses nothing;
// - Tab walks each data-entry form from its first field to its last, and
//   Shift+Tab from the last back to the first, page after page;
// - Tab after a click on a page's tab goes to that page's first field;
// - the keyboard comes back to the main window after "Indexar Arquivos".
#include "ProgramaNaTela.h"

#include "../EnterNosBotoes.h"
#include "gdlumo/data/DmGDLumo.h"
#include "gdlumo/ui/ComandosGDLumo.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "gdlumo/ui/TfmGDLUMO.h"
#include "gdlumo/ui/TfmGeraIndice.h"
#include "gdlumo/ui/TfmPesq.h"
#include "gdlumo/ui/consulta/TfmConsultaDisquete.h"
#include "gdlumo/ui/declaracao/JanelasCadastro.h"
#include "gdlumo/ui/declaracao/TfmNovaDecl.h"
#include "gdlumo/ui/declaracao/TfmSemEmpregados.h"
#include "gdlumo/ui/declaracao/TfmTipoInscricao.h"
#include "gdlumo/data/analise/DeclaracaoLimpa.h"
#include "gdlumo/ui/empregado/TfmDadosEmpreg.h"
#include "gdlumo/ui/estabelecimento/TfmDadosEstab.h"
#include "gdlumo/ui/gravacao/TfmDadosResp.h"
#include "gdlumo/ui/gravacao/TfmRetifRegras.h"
#include "gdlumo/ui/listas/TfmConEmpreg.h"
#include "gdlumo/ui/listas/TfmConEstab.h"
#include "gdlumo/ui/listas/TfmExcluir.h"
#include "gdlumo/ui/relatorios/ComandosCartela.h"
#include "gdlumo/ui/relatorios/TdmRaveRelatorios.h"
#include "gdlumo/ui/selecao/TfmSelecaoCodigo.h"
#include "gdlumo/ui/selecao/TfrmT8Munic.h"
#include "gdlumo/ui/transmissao/TfmTransmite.h"
#include "platform/windows/Dialogs.h"
#include "platform/report/PreviewWindow.h"
#include "support/CliqueDoSistema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using gdlumo_test::limpa::Linha;

namespace {

void Mostra(QWidget* janela) {
  janela->show();
  janela->raise();
  janela->activateWindow();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A control by name; an item of a choice as "group[i]".
std::string Nome(const QWidget* w) {
  if (!w) return "nothing";
  if (auto* b = qobject_cast<const QRadioButton*>(w))
    if (auto* g = qobject_cast<const gdlumo::TGrupoEscolha*>(b->parentWidget()))
      for (int i = 0; i < g->Quantidade(); ++i)
        if (g->Botao(i) == b) return g->objectName().toStdString() + "[" + std::to_string(i) + "]";
  return w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString();
}

bool Em(const QWidget* w, const QWidget* alvo) { return w && (w == alvo || alvo->isAncestorOf(w)); }

// Tab (or Shift+Tab) until the focus is on `alvo` or inside it, at most
// `maximo` times: the stops met, the last one where the walk ended.
std::string Anda(QWidget* janela, bool paraTras, QWidget* alvo, int maximo) {
  std::string caminho = Nome(QApplication::focusWidget());
  for (int passo = 0; passo < maximo && !Em(QApplication::focusWidget(), alvo); ++passo) {
    if (paraTras) testsupport::TeclaComoOSistema(janela, Qt::Key_Backtab, Qt::ShiftModifier);
    else testsupport::TeclaComoOSistema(janela, Qt::Key_Tab);
    caminho += " > " + Nome(QApplication::focusWidget());
  }
  return caminho;
}

// Every button of the window counts its presses instead of acting.
class Pressoes {
public:
  explicit Pressoes(QWidget* janela) {
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
      if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) continue;
      QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
      QObject::connect(b, &QAbstractButton::clicked, b, [this, b] { pressionados_.push_back(Nome(b)); });
    }
  }
  // The buttons pressed since the last time asked.
  std::string Pressionados() {
    std::string s;
    for (const std::string& n : pressionados_) s += (s.empty() ? "" : ", ") + n;
    pressionados_.clear();
    return s;
  }

private:
  std::vector<std::string> pressionados_;
};

class TecladoFormulariosTest : public gdlumo_test::ProgramaNaTela {
protected:
  void SetUp() override {
    ProgramaNaTela::SetUp();
    Linha resp = gdlumo_test::limpa::responsavel();
    resp["InDicas"] = "True"; // no tips at start
    insere("Bd8emp", {gdlumo_test::limpa::estabelecimento()});
    insere("Bd8vinc", {gdlumo_test::limpa::vinculo("12345678919", "MARIA SOUZA")});
    insere("bd8resp", {resp});
    Inicia();
  }

  // The establishment form on the stored establishment, shown as the list
  // shows it.
  std::unique_ptr<gdlumo::TfmDadosEstab> Estabelecimento() {
    auto janela = std::make_unique<gdlumo::TfmDadosEstab>();
    janela->AnoBaseEstab = "2009";
    janela->InscricaoEstab = gdlumo_test::limpa::kInscricao;
    janela->PrefixoEstab = "00";
    Mostra(janela.get());
    return janela;
  }

  // The employee form on the stored link.
  std::unique_ptr<gdlumo::TfmDadosEmpreg> Empregado() {
    const Linha maria = gdlumo_test::limpa::vinculo("12345678919", "MARIA SOUZA");
    gdlumo::ChaveVinculo() = gdlumo_test::limpa::chave(maria);
    auto janela = std::make_unique<gdlumo::TfmDadosEmpreg>();
    bool semVinculos = false;
    EXPECT_TRUE(janela->Abre(semVinculos)) << dialogos.texts().join(" / ").toStdString();
    Mostra(janela.get());
    return janela;
  }

  template <class T = QWidget>
  static T* Procura(QWidget* janela, const char* nome) {
    T* w = janela->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
};

// Enter on every push button and tool button of the forms and of the
// windows around them presses that button, never the window's default one.
TEST_F(TecladoFormulariosTest, EnterOnEveryButtonPressesIt) {
  const auto confere = [](QWidget* janela, const char* nome, int minimo) {
    SCOPED_TRACE(nome);
    Mostra(janela);
    int vistos = 0;
    EXPECT_EQ(gdlumo_test::BotoesSemEnter(janela, vistos), std::vector<std::string>{});
    EXPECT_GE(vistos, minimo);
    janela->hide();
    QApplication::processEvents();
  };
  {
    gdlumo::TFormulariosDoComando comando;
    auto estabelecimento = Estabelecimento();
    confere(estabelecimento.get(), "establishment form", 4);
  }
  {
    gdlumo::TFormulariosDoComando comando;
    auto empregado = Empregado();
    confere(empregado.get(), "employee form", 4);
  }
  {
    gdlumo::TfmDadosResp responsavel;
    confere(&responsavel, "responsible form", 3);
  }
  {
    gdlumo::TFormulariosDoComando comando;
    gdlumo::TfmNovaDecl nova;
    confere(&nova, "new declaration", 2);
    gdlumo::TfmTipoInscricao tipo;
    confere(&tipo, "kind of registration", 1);
    gdlumo::TfmExcluir exclusao;
    exclusao.DefineChave({"2009", gdlumo_test::limpa::kInscricao, "00"});
    confere(&exclusao, "deletion", 2);
  }
  {
    gdlumo::TfmPesq pesquisa;
    confere(&pesquisa, "survey", 2);
    gdlumo::TfmRetifRegras regras;
    confere(&regras, "retification rules", 1);
  }
  {
    gdlumo::TFormulariosDoComando comando;
    confere(programa.listaEstabelecimentos(), "establishment list", 2);
    gdlumo::ContextoEstabelecimento() = {"2009", "00", "EMPRESA LIMPA", "1", gdlumo_test::limpa::kInscricao,
                                         "00000000000000", false};
    confere(gdlumo::fmConEmpreg(), "employee list", 3);
  }
  confere(gdlumo::fmSemEmpregados(), "without employees", 1);
  {
    gdlumo::TfmTransmite transmissao;
    confere(&transmissao, "transmission", 2);
    gdlumo::TfmConsultaDisquete consulta;
    confere(&consulta, "consultation of a file", 2);
  }
  confere(gdlumo::frmT8Munic(), "municipality pick", 1);
  {
    gdlumo::TfmSelecaoCodigo escolha(gdlumo::TabelaSelecao::Cbo);
    confere(&escolha, "occupation pick", 2);
  }
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(" / ").toStdString();
}

// Enter on "..." beside the municipality of the responsible-person form
// opens the municipality list, as Space does: the form neither saves nor
// checks anything, and stays.
TEST_F(TecladoFormulariosTest, EnterOnTheResponsibleFormsPickButtonOpensTheList) {
  gdlumo::TfmDadosResp responsavel;
  Mostra(&responsavel);
  auto* escolha = Procura<QPushButton>(&responsavel, "bbCodMunicipio");
  ASSERT_NE(escolha, nullptr);
  escolha->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), escolha);
  bool aberta = false;
  QTimer espera;
  QObject::connect(&espera, &QTimer::timeout, [&] {
    gdlumo::TfrmT8Munic* lista = gdlumo::frmT8Munic();
    if (!lista || !lista->isVisible()) return;
    aberta = true;
    lista->reject();
  });
  espera.start(20);
  testsupport::TeclaComoOSistema(&responsavel, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return aberta; }, 60000));
  espera.stop();
  EXPECT_TRUE(responsavel.isVisible());
  EXPECT_EQ(responsavel.result(), QDialog::Rejected);
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(" / ").toStdString();
}

// The report preview of the program: Enter on each of its enabled buttons
// presses it.
TEST_F(TecladoFormulariosTest, EnterOnEveryButtonOfThePreviewPressesIt) {
  gdlumo::TdmRaveRelatorios* relatorios = gdlumo::dmRaveRelatorios();
  ASSERT_NE(relatorios, nullptr);
  std::vector<std::string> falhas;
  int vistos = -1;
  QTimer espera;
  QObject::connect(&espera, &QTimer::timeout, [&] {
    QPointer<platform::report::PreviewWindow> w = platform::report::PreviewWindow::current();
    if (!w || !w->generationEnded() || vistos >= 0) return;
    espera.stop();
    falhas = gdlumo_test::BotoesSemEnter(w, vistos);
    if (w) w->closeButton();
  });
  espera.start(20);
  gdlumo::VisualizaCartela(*relatorios);
  espera.stop();
  EXPECT_EQ(falhas, std::vector<std::string>{});
  EXPECT_GE(vistos, 4);
  EXPECT_EQ(platform::report::PreviewWindow::current(), nullptr);
}

// Enter on a box that only shows a text (a read-only box, the activity's
// description of several lines) moves on as Tab does: no button is
// pressed, the form stays.
TEST_F(TecladoFormulariosTest, EnterOnAReadOnlyBoxMovesOn) {
  gdlumo::TFormulariosDoComando comando;
  auto estabelecimento = Estabelecimento();
  auto empregado = Empregado();
  for (QWidget* janela : {static_cast<QWidget*>(estabelecimento.get()), static_cast<QWidget*>(empregado.get())}) {
    SCOPED_TRACE(Nome(janela));
    Mostra(janela);
    Pressoes pressoes(janela);
    QTabWidget* paginas = janela->findChild<QTabWidget*>();
    ASSERT_NE(paginas, nullptr);
    int vistas = 0;
    for (int p = 0; p < paginas->count(); ++p) {
      if (!paginas->isTabEnabled(p)) continue;
      paginas->setCurrentIndex(p);
      QApplication::processEvents();
      std::vector<QWidget*> caixas;
      for (QWidget* w : janela->findChildren<QWidget*>()) {
        auto* linha = qobject_cast<QLineEdit*>(w);
        auto* memo = qobject_cast<QPlainTextEdit*>(w);
        const bool soMostra = (linha && linha->isReadOnly()) || (memo && memo->isReadOnly());
        if (soMostra && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) caixas.push_back(w);
      }
      for (QWidget* caixa : caixas) {
        if (!caixa->isVisible()) continue;
        SCOPED_TRACE(Nome(caixa));
        caixa->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        if (QApplication::focusWidget() != caixa) continue; // entering it sends the focus on
        ++vistas;
        testsupport::TeclaComoOSistema(janela, Qt::Key_Return);
        EXPECT_TRUE(janela->isVisible());
        EXPECT_NE(QApplication::focusWidget(), caixa);
        EXPECT_EQ(pressoes.Pressionados(), "");
      }
    }
    EXPECT_GE(vistas, 3);
    janela->hide();
  }
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(" / ").toStdString();
}

// Tab walks the establishment form from its first field ("Para Uso da
// Empresa") to its last (the linked CEI), page after page; Shift+Tab walks
// back to the first, from whatever page is in front.
TEST_F(TecladoFormulariosTest, TabAndShiftTabWalkTheEstablishmentForm) {
  gdlumo::TFormulariosDoComando comando;
  auto janela = Estabelecimento();
  QWidget* primeiro = Procura(janela.get(), "deUsoEmpresa");
  QWidget* ultimo = Procura(janela.get(), "meCeiVinc");
  primeiro->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  std::string caminho = Anda(janela.get(), false, ultimo, 80);
  EXPECT_EQ(QApplication::focusWidget(), ultimo) << caminho;
  caminho = Anda(janela.get(), true, primeiro, 80);
  EXPECT_EQ(QApplication::focusWidget(), primeiro) << caminho;
  for (int p = 0; p < janela->pcInformacoes()->count(); ++p) {
    SCOPED_TRACE(p);
    janela->pcInformacoes()->setCurrentIndex(p);
    ultimo->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    caminho = Anda(janela.get(), true, primeiro, 80);
    EXPECT_EQ(QApplication::focusWidget(), primeiro) << caminho;
  }
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(" / ").toStdString();
}

// The employee form: Tab from the PIS to the final instalment of the 13th
// salary (the rescission page is closed to a link without dismissal), and
// Shift+Tab back to the PIS.
TEST_F(TecladoFormulariosTest, TabAndShiftTabWalkTheEmployeeForm) {
  gdlumo::TFormulariosDoComando comando;
  auto janela = Empregado();
  QWidget* primeiro = janela->Controle("dePisPasep");
  QWidget* ultimo = janela->Controle("edParcelaFinal");
  ASSERT_FALSE(janela->pcEmpregados()->isTabEnabled(6));
  primeiro->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  std::string caminho = Anda(janela.get(), false, ultimo, 120);
  EXPECT_EQ(QApplication::focusWidget(), ultimo) << caminho;
  caminho = Anda(janela.get(), true, primeiro, 120);
  EXPECT_EQ(QApplication::focusWidget(), primeiro) << caminho;
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(" / ").toStdString();
}

// The responsible-person form: from the kind of registration to the birth
// date and back.
TEST_F(TecladoFormulariosTest, TabAndShiftTabWalkTheResponsibleForm) {
  gdlumo::TfmDadosResp janela;
  Mostra(&janela);
  QWidget* primeiro = Procura(&janela, "dbrTipoInscr");
  QWidget* ultimo = Procura(&janela, "deDataNascResp");
  ASSERT_TRUE(Em(QApplication::focusWidget(), primeiro));
  std::string caminho = Anda(&janela, false, ultimo, 60);
  EXPECT_EQ(QApplication::focusWidget(), ultimo) << caminho;
  caminho = Anda(&janela, true, primeiro, 60);
  EXPECT_TRUE(Em(QApplication::focusWidget(), primeiro)) << caminho;
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(" / ").toStdString();
}

// A click on a page's tab, then Tab: the focus goes to that page's first
// field, in both forms of pages.
TEST_F(TecladoFormulariosTest, TabAfterAClickOnAPageTabGoesToItsFirstField) {
  gdlumo::TFormulariosDoComando comando;
  const auto confere = [](QWidget* janela, QTabWidget* paginas, const std::vector<const char*>& primeiros) {
    for (int p = 0; p < paginas->count(); ++p) {
      if (!paginas->isTabEnabled(p) || !primeiros[static_cast<size_t>(p)]) continue;
      SCOPED_TRACE(p);
      QTabBar* abas = paginas->tabBar();
      testsupport::ClicaComoOSistema(abas, abas->tabRect(p).center());
      ASSERT_EQ(paginas->currentIndex(), p);
      ASSERT_EQ(QApplication::focusWidget(), abas);
      testsupport::TeclaComoOSistema(janela, Qt::Key_Tab);
      QWidget* esperado = janela->findChild<QWidget*>(QString::fromLatin1(primeiros[static_cast<size_t>(p)]));
      ASSERT_NE(esperado, nullptr);
      EXPECT_TRUE(Em(QApplication::focusWidget(), esperado)) << Nome(QApplication::focusWidget());
    }
  };
  {
    auto janela = Estabelecimento();
    // The meal programme's counts are locked for an establishment outside it.
    confere(janela.get(), janela->pcInformacoes(),
            {"deLogradouro", "deCNAE", "dgPorte", nullptr, "dbrCentralizada"});
  }
  {
    auto janela = Empregado();
    confere(janela.get(), janela->pcEmpregados(),
            {"dePisPasep", "deAdmissao", "deVinculo", "dePrimCod", "deCNPJSindical", "edJaneiro", nullptr});
  }
  EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(" / ").toStdString();
}

// "Indexar Arquivos" started with Enter, its box answered: the keyboard is
// back in the main window, whose menus open by their letters, never in a
// window that has gone.
TEST_F(TecladoFormulariosTest, TheKeyboardComesBackToTheMainWindowAfterIndexarArquivos) {
  QWidget* principal = programa.principal();
  Mostra(principal);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == principal; }, 5000));
  platform::setDialogs(nullptr);
  QString aviso;
  bool iniciado = false;
  // Runs each time the events have run, in the window's loop and in the
  // box's; a key is given after it returned, so that it runs again inside
  // the loop the key opens.
  QTimer conduz;
  conduz.setInterval(0);
  QObject::connect(&conduz, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* caixa = qobject_cast<QMessageBox*>(modal); caixa && caixa->isActiveWindow()) {
      aviso = caixa->text();
      conduz.stop();
      QTimer::singleShot(0, caixa, [caixa] { testsupport::TeclaComoOSistema(caixa, Qt::Key_Return); });
    } else if (auto* janela = qobject_cast<gdlumo::TfmGeraIndice*>(modal);
               janela && !iniciado && janela->isActiveWindow()) {
      iniciado = true;
      janela->btIniciar()->setFocus(Qt::TabFocusReason);
      QTimer::singleShot(0, janela, [janela] { testsupport::TeclaComoOSistema(janela, Qt::Key_Return); });
    }
  });
  conduz.start();
  programa.principal()->ExecutaComando(gdlumo::Comando::IndexarArquivos);
  conduz.stop();
  platform::setDialogs(&dialogos);
  EXPECT_EQ(aviso, QStringLiteral("Arquivos indexados com sucesso."));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == principal; }, 5000))
      << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "no window");
  testsupport::TeclaComoOSistema(principal, Qt::Key_D, Qt::AltModifier);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), QStringLiteral("&Declaração"));
  menu->close();
}

} // namespace
