// The lists of catalogued declarations (the start, open and delete dialogs)
// over a maximised main window, on the screen sizes a clerk has, with
// declarants whose names are as long as the name field allows, read as the
// lists paint them: every name whole or, cut, whole as its tool tip; the
// dialog as wide as its names ask, within the screen; every column widened
// by dragging; the tab order and the type-ahead search as they were.
#include "support/CatalogoTeste.h"
#include "support/JanelaTeste.h"
#include "support/ListaPintada.h"
#include "support/ModalTeste.h"

#include "vesk2010/db/BancosVesk.h"
#include "vesk2010/model/declaracao/ColecaoVesk.h"
#include "vesk2010/model/declaracao/Vesk.h"
#include "vesk2010/ui/FAbreDeclaracao.h"
#include "vesk2010/ui/FExcluiDeclaracao.h"
#include "vesk2010/ui/FInicial.h"
#include "vesk2010/ui/ListaCatalogo.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Names of the longest length the declarant's name field takes, of wide
// capitals.
const char* const kPessoa = "WILMAR MAXIMILIANO WANDERLEY MEDEIROS MOURA MAGALHAES WAGNER";
const char* const kEmpresa = "COMERCIAL DE MATERIAIS DE CONSTRUCAO MONTE MARIA WAGNER LTDA";

class ListaCatalogoNaTela : public ::testing::Test {
protected:
  using Confere = std::function<void(QDialog*, vesk::TListaCatalogo*)>;

  void SetUp() override {
    ASSERT_EQ(std::string(kPessoa).size(), 60u);
    ASSERT_EQ(std::string(kEmpresa).size(), 60u);
    vesk.DefineErros(&erros);
    Cataloga(catalogo, "11144477735", "2009", kPessoa);
    Cataloga(catalogo, "52998224725", "2008", "MARIA SOUZA");
    Cataloga(catalogo, "11222333000181", "2009", kEmpresa);
    DefineSituacao("112223330001", 2);
    DefineSituacao("111444777", 1);
    principal.setWindowState(Qt::WindowMaximized);
    principal.Mostra();
  }

  // Each dialog opened by its entry routine over the main window; confere
  // runs while it is up, then the dialog is cancelled.
  template <class T>
  void No(const std::function<void()>& executa, const Confere& confere) {
    bool visto = false;
    QuandoAbrir<T>([&](T* d) {
      confere(d, d->Lista());
      visto = true;
      d->reject();
    });
    executa();
    EXPECT_TRUE(visto);
  }

  void EmCadaDialogo(const Confere& confere) {
    {
      SCOPED_TRACE("start");
      No<vesk::TFoInicial>([&] { vesk::ExecutaInicial(vesk, catalogo, &principal); }, confere);
    }
    {
      SCOPED_TRACE("open");
      No<vesk::TFoAbreDeclaracao>(
          [&] { vesk::ExecutaAbreDeclaracao(vesk, catalogo, u("Abrir declaração"), &principal); }, confere);
    }
    {
      SCOPED_TRACE("delete");
      No<vesk::TFoExcluiDeclaracao>([&] { vesk::ExecutaExcluiDeclaracao(catalogo, &principal); }, confere);
    }
  }

  static int ColunaNome(vesk::TListaCatalogo* lista) {
    QTableWidget* g = lista->Grade();
    for (int c = 0; c < g->columnCount(); ++c)
      if (g->horizontalHeaderItem(c)->text() == u("Nome/Nome Empresarial")) return c;
    return -1;
  }

  BancosVesk bancos;
  vesk::TColecaoVesk catalogo;
  vesk::TErros erros;
  vesk::TVesk vesk;
  JanelaTeste principal;
};

} // namespace

// The dialog takes the width its longest name asks, as far as the screen
// lets it, and stays whole on the screen; the number, the year and the
// status are painted whole; a name is painted whole or, cut at its end with
// "…" (only while the dialog is as wide as the screen lets it be), shows
// whole as its tool tip; a name painted whole shows the list's hint.
TEST_F(ListaCatalogoNaTela, EveryNameCanBeReadWithinTheScreen) {
  EmCadaDialogo([](QDialog* d, vesk::TListaCatalogo* lista) {
    QTableWidget* g = lista->Grade();
    ASSERT_EQ(g->rowCount(), 3);
    const QRect tela = d->screen()->availableGeometry();
    const QRect janela = d->frameGeometry();
    EXPECT_TRUE(tela.contains(janela)) << "dialog " << janela.x() << "," << janela.y() << " " << janela.width() << "x"
                                       << janela.height() << " screen " << tela.width() << "x" << tela.height();
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    const int nome = ColunaNome(lista);
    const ListaPintada pintada(g);
    bool cortado = false;
    for (int c = 0; c < g->columnCount(); ++c) {
      const QString titulo = g->horizontalHeaderItem(c)->text();
      SCOPED_TRACE(titulo.toStdString());
      const QString& tituloVisto = pintada.titulos[static_cast<std::size_t>(c)];
      if (tituloVisto != titulo) {
        EXPECT_TRUE(tituloVisto.endsWith(Reticencias()) && titulo.startsWith(tituloVisto.chopped(1)))
            << "title painted as \"" << tituloVisto.toStdString() << "\"";
        EXPECT_EQ(g->horizontalHeaderItem(c)->toolTip().toStdString(), titulo.toStdString());
      }
      for (int l = 0; l < g->rowCount(); ++l) {
        const QString valor = g->item(l, c)->text();
        const QString& visto = pintada.celulas[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)];
        SCOPED_TRACE(valor.toStdString());
        if (c != nome) {
          EXPECT_EQ(visto.toStdString(), valor.toStdString());
          continue;
        }
        if (visto == valor) {
          EXPECT_EQ(DicaDaCelula(g, l, c).toStdString(), g->toolTip().toStdString());
          continue;
        }
        cortado = true;
        EXPECT_TRUE(visto.endsWith(Reticencias()) && visto.size() > 8 && valor.startsWith(visto.chopped(1)))
            << "painted as \"" << visto.toStdString() << "\"";
        EXPECT_EQ(DicaDaCelula(g, l, c).toStdString(), valor.toStdString());
      }
    }
    if (cortado) {
      EXPECT_GE(janela.width(), tela.width() - 24) << "a name cut in a dialog " << janela.width() << " wide";
    }
  });
}

// Beside a small main window in a corner of the screen the dialog, placed
// from the main window, is moved as little as it takes to stay whole on
// the screen.
TEST_F(ListaCatalogoNaTela, TheDialogStaysOnTheScreenBesideASmallMainWindow) {
  principal.setWindowState(Qt::WindowNoState);
  principal.resize(500, 300);
  const QRect tela = principal.screen()->availableGeometry();
  principal.move(tela.right() - 520, tela.bottom() - 320);
  QApplication::processEvents();
  EmCadaDialogo([&](QDialog* d, vesk::TListaCatalogo*) {
    const QRect janela = d->frameGeometry();
    EXPECT_TRUE(tela.contains(janela)) << "dialog " << janela.x() << "," << janela.y() << " " << janela.width() << "x"
                                       << janela.height() << " screen " << tela.width() << "x" << tela.height();
    EXPECT_EQ(janela.right(), tela.right());
  });
}

// Every column widens when the border of its title is dragged, the others
// staying as they were, and the list, wider than its grid, scrolls
// sideways. The name's column narrowed by dragging cuts the long names,
// which show whole as their tool tip. The widths so given stay when the
// dialog is made wider.
TEST_F(ListaCatalogoNaTela, EveryColumnWidensByDraggingItsBorder) {
  EmCadaDialogo([](QDialog* d, vesk::TListaCatalogo* lista) {
    QTableWidget* g = lista->Grade();
    ASSERT_EQ(g->rowCount(), 3);
    AlargaCadaColuna(g, 40);
    EXPECT_GT(g->horizontalScrollBar()->maximum(), 0);
    const int nome = ColunaNome(lista);
    int longa = -1;
    for (int l = 0; l < g->rowCount(); ++l)
      if (g->item(l, nome)->text() == kPessoa) longa = l;
    ASSERT_GE(longa, 0);
    const int metade = g->fontMetrics().horizontalAdvance(u(kPessoa)) / 2;
    std::vector<int> esperadas = Larguras(g);
    ArrastaBorda(g, nome, metade - g->columnWidth(nome));
    esperadas[static_cast<std::size_t>(nome)] = metade;
    EXPECT_EQ(Larguras(g), esperadas);
    const QString visto = ListaPintada(g).celulas[static_cast<std::size_t>(longa)][static_cast<std::size_t>(nome)];
    EXPECT_TRUE(visto.endsWith(Reticencias())) << visto.toStdString();
    EXPECT_EQ(DicaDaCelula(g, longa, nome).toStdString(), kPessoa);
    d->resize(d->width() + 80, d->height());
    QApplication::processEvents();
    EXPECT_EQ(Larguras(g), esperadas);
    ChegaAoFim(g);
  });
}

// The keys go where they went: the tab order of each dialog, and a number
// typed over the list of the start and open dialogs finds its row once the
// typing pauses.
TEST_F(ListaCatalogoNaTela, TabOrderAndTypeAheadStayAsTheyWere) {
  auto nomeDe = [](QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return QString::fromLatin1(w->metaObject()->className());
  };
  // The widgets Tab goes through, from the one the dialog gives the focus
  // as it opens.
  auto ordem = [&](QDialog* d) {
    MostraAtiva(d);
    QWidget* primeiro = Focado();
    if (!primeiro) return QString();
    QStringList nomes;
    QWidget* w = primeiro;
    do {
      if (d->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(d) && w->isEnabled())
        nomes << nomeDe(w);
      w = w->nextInFocusChain();
    } while (w != primeiro && nomes.size() < 20);
    return nomes.join(QLatin1Char(' '));
  };
  std::vector<QString> vistas;
  EmCadaDialogo([&](QDialog* d, vesk::TListaCatalogo* lista) {
    vistas.push_back(ordem(d));
    if (qobject_cast<vesk::TFoExcluiDeclaracao*>(d)) return;
    QTableWidget* g = lista->Grade();
    Foca(g);
    g->selectRow(0);
    Digita(g, "5299");
    EXPECT_TRUE(QTest::qWaitFor([&] { return g->currentRow() == 1; }, 10000)) << g->currentRow();
    EXPECT_EQ(g->item(1, 0)->text(), "529.982.247-25");
  });
  ASSERT_EQ(vistas.size(), 3u);
  EXPECT_EQ(vistas[0].toStdString(), "RbAbrir edtCPFCNPJ edtNome edtAnoCalendario DBGrContribu OKBtn CancelBtn &Ajuda");
  EXPECT_EQ(vistas[1].toStdString(), "edtCPFCNPJ edtNome edtAnoCalendario DBGrDeclaracao OKBtn CancelBtn HelpBtn");
  EXPECT_EQ(vistas[2].toStdString(), "edtCPFCNPJ edtNome edtAnoCalendario DBGrContribu OKBtn CancelBtn HelpBtn");
}
