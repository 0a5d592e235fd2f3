// The page every wizard is made of, and the toggle rule of their check
// lists, through their widgets: no close box, centred, Enter and Esc, the
// modal chain forward, back and closed, and ticks by click, box and key.
#include "Roteiro.h"
#include "gdlumo/ui/RegraTela.h"
#include "gdlumo/ui/assistentes/TRegraMarcacao.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QVBoxLayout>

using assistentes_teste::Roteiro;
using gdlumo::TPaginaAssistente;

namespace {

// A page with a box, a check box and the three buttons; clicks are counted.
class PaginaTeste : public TPaginaAssistente {
public:
  explicit PaginaTeste(const QString& nome, QWidget* parent = nullptr) : TPaginaAssistente(nome, parent) {
    setObjectName(nome);
    auto* conteudo = new QVBoxLayout;
    caixa = new QLineEdit(this);
    marca = new QCheckBox(QStringLiteral("marca"), this);
    lista = new QListWidget(this);
    conteudo->addWidget(caixa);
    conteudo->addWidget(marca);
    conteudo->addWidget(lista);
    voltar = NovoBotao(QStringLiteral("< &Voltar"), "btVoltar");
    avancar = NovoBotao(QString::fromUtf8("&Avançar >"), "btAvancar");
    cancelar = NovoBotao(QStringLiteral("&Cancelar"), "btCancelar");
    MontaPagina(conteudo, {voltar, avancar, cancelar});
    DefineBotaoCancelar(cancelar);
    for (QPushButton* b : {voltar, avancar, cancelar})
      connect(b, &QPushButton::clicked, this, [this, b] { cliques.push_back(b->objectName()); });
    AplicaTamanho(QSize(500, 300), QSize(650, 380));
  }
  QLineEdit* caixa;
  QCheckBox* marca;
  QListWidget* lista;
  QPushButton* voltar;
  QPushButton* avancar;
  QPushButton* cancelar;
  QStringList cliques;
};

void tecla(QWidget* w, Qt::Key k) {
  QTest::keyClick(w, k);
  QApplication::processEvents();
}

TEST(TPaginaAssistenteTest, NoCloseBoxCentredAndItsKeys) {
  PaginaTeste pagina(QStringLiteral("pagina"));
  EXPECT_FALSE(pagina.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(pagina.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_EQ(pagina.windowTitle(), "pagina");
  // The offscreen screen is 800 wide: the design size stays.
  EXPECT_EQ(pagina.size(), QSize(500, 300));
  EXPECT_EQ(gdlumo::CalculaRegraTela(QSize(500, 300), QSize(650, 380), QSize(1280, 1024)).tamanho, QSize(650, 380));

  bool verificado = false;
  QTimer::singleShot(0, [&] {
    // The page with its frame stands in the middle of the screen.
    const QSize tela = gdlumo::TamanhoTela(&pagina);
    const QRect moldura = pagina.frameGeometry();
    EXPECT_EQ(moldura.topLeft(),
              QPoint((tela.width() - moldura.width()) / 2, (tela.height() - moldura.height()) / 2));
    pagina.move(0, 0);
    pagina.activateWindow();
    QApplication::processEvents();
    QEvent ativa(QEvent::WindowActivate);
    QApplication::sendEvent(&pagina, &ativa);
    EXPECT_NE(pagina.pos(), QPoint(0, 0)); // centred again

    // Enter goes to the next control from a box; on a button it presses
    // that button, as everywhere in the program.
    pagina.caixa->setFocus();
    tecla(pagina.caixa, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), pagina.marca);
    EXPECT_TRUE(pagina.cliques.isEmpty());
    pagina.avancar->setFocus();
    tecla(pagina.avancar, Qt::Key_Enter);
    EXPECT_EQ(pagina.cliques, QStringList{"btAvancar"});
    pagina.cliques.clear();

    // Without Enter moving on: the focused button, else the default one; a
    // box or a check box still moves on and never reaches the default.
    pagina.DefineEnterAvanca(false);
    pagina.voltar->setFocus();
    tecla(pagina.voltar, Qt::Key_Return);
    pagina.avancar->setDefault(true);
    pagina.caixa->setFocus();
    tecla(pagina.caixa, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), pagina.marca);
    tecla(pagina.marca, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), pagina.lista);
    EXPECT_EQ(pagina.cliques, QStringList{"btVoltar"});
    QApplication::focusWidget()->clearFocus(); // the focus on no control
    tecla(&pagina, Qt::Key_Return);
    EXPECT_EQ(pagina.cliques, (QStringList{"btVoltar", "btAvancar"}));

    // Esc and the window's close press Cancel; a disabled Cancel, nothing.
    pagina.cliques.clear();
    pagina.cancelar->setEnabled(false);
    tecla(pagina.caixa, Qt::Key_Escape);
    pagina.close();
    EXPECT_TRUE(pagina.isVisible());
    EXPECT_TRUE(pagina.cliques.isEmpty());
    pagina.cancelar->setEnabled(true);
    tecla(pagina.caixa, Qt::Key_Escape);
    pagina.close();
    EXPECT_EQ(pagina.cliques, (QStringList{"btCancelar", "btCancelar"}));
    EXPECT_TRUE(pagina.isVisible()); // Cancel decides what closes
    verificado = true;
    pagina.FechaCadeia();
  });
  EXPECT_EQ(pagina.Executa(), TPaginaAssistente::CadeiaFechada);
  EXPECT_TRUE(verificado);
}

TEST(TPaginaAssistenteTest, ChainForwardBackAndClosed) {
  PaginaTeste p0(QStringLiteral("p0"));
  auto* p1 = new PaginaTeste(QStringLiteral("p1"), &p0);
  auto* p2 = new PaginaTeste(QStringLiteral("p2"), &p0);
  std::vector<int> fins;
  QObject::connect(p0.avancar, &QPushButton::clicked, [&] { fins.push_back(p0.Avanca(p1)); });
  QObject::connect(p1->avancar, &QPushButton::clicked, [&] { fins.push_back(p1->Avanca(p2, false)); });
  for (PaginaTeste* p : {&p0, p1, p2}) {
    QObject::connect(p->voltar, &QPushButton::clicked, p, [p] { p->Volta(); });
    QObject::connect(p->cancelar, &QPushButton::clicked, p, [p] { p->FechaCadeia(); });
  }

  Roteiro r;
  r.quando("p0", [&] { return p0.isVisible(); }, [&] { p0.avancar->click(); });
  r.quando("p1 up, p0 hidden", [&] { return p1->isVisible(); }, [&] {
    EXPECT_FALSE(p0.isVisible());
    p1->avancar->click();
  });
  r.quando("p2 over p1", [&] { return p2->isVisible(); }, [&] {
    EXPECT_TRUE(p1->isVisible()); // kept visible beneath
    p2->voltar->click();
  });
  r.quando("p1 again", [&] { return !p2->isVisible() && p1->isVisible() && p1->isActiveWindow(); }, [&] {
    EXPECT_EQ(fins, std::vector<int>{TPaginaAssistente::Voltou});
    p1->voltar->click();
  });
  r.quando("p0 again", [&] { return p0.isVisible() && !p1->isVisible(); }, [&] {
    EXPECT_EQ(fins, (std::vector<int>{TPaginaAssistente::Voltou, TPaginaAssistente::Voltou}));
    p0.avancar->click();
  });
  r.quando("p1 once more", [&] { return p1->isVisible(); }, [&] { p1->avancar->click(); });
  // Cancel on the last page closes the whole chain (Esc presses it).
  r.quando("p2 once more", [&] { return p2->isVisible(); }, [&] { tecla(p2->caixa, Qt::Key_Escape); });
  EXPECT_EQ(p0.Executa(), TPaginaAssistente::CadeiaFechada);
  EXPECT_TRUE(r.concluido());
  EXPECT_EQ(fins, (std::vector<int>{TPaginaAssistente::Voltou, TPaginaAssistente::Voltou,
                                     TPaginaAssistente::CadeiaFechada, TPaginaAssistente::CadeiaFechada}));
  for (PaginaTeste* p : {&p0, p1, p2}) EXPECT_FALSE(p->isVisible());
}

// The middle of an item's text, or of its check box.
QPoint texto(QListWidget& l, int linha) {
  QRect r = l.visualItemRect(l.item(linha));
  return QPoint(r.left() + r.width() / 2, r.center().y());
}
QPoint caixa(QListWidget& l, int linha) {
  QStyleOptionViewItem opcao;
  opcao.initFrom(&l);
  opcao.rect = l.visualItemRect(l.item(linha));
  opcao.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  opcao.text = l.item(linha)->text();
  return l.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcao, &l).center();
}

TEST(TRegraMarcacaoTest, ClickOnTextOrBoxTogglesOnceKeysOnlyMoveEnterToggles) {
  PaginaTeste pagina(QStringLiteral("lista"));
  QListWidget& l = *pagina.lista;
  for (const char* t : {"11.222.333/0001-81  00  ALFA", "22.333.444/0001-81  00  BETA", "33.444.555/0001-81  01  GAMA"}) {
    auto* item = new QListWidgetItem(QString::fromLatin1(t), &l);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  auto* regra = gdlumo::TRegraMarcacao::Aplica(&l);
  QSignalSpy clicados(regra, &gdlumo::TRegraMarcacao::clicado);
  auto marcados = [&] {
    QString s;
    for (int i = 0; i < l.count(); ++i) s += l.item(i)->checkState() == Qt::Checked ? 'X' : '.';
    return s;
  };
  pagina.show();
  pagina.activateWindow();
  QApplication::processEvents();

  QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, texto(l, 0));
  EXPECT_EQ(marcados(), "X..");
  QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, caixa(l, 1));
  EXPECT_EQ(marcados(), "XX.");
  QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, caixa(l, 1));
  EXPECT_EQ(marcados(), "X..");
  QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, texto(l, 0));
  EXPECT_EQ(marcados(), "...");
  EXPECT_EQ(clicados.count(), 4);

  // Arrows move without ticking; Enter ticks the current item and stays in
  // the list even on a page where Enter moves on.
  l.setFocus();
  l.setCurrentRow(0);
  tecla(&l, Qt::Key_Down);
  tecla(&l, Qt::Key_Down);
  EXPECT_EQ(marcados(), "...");
  EXPECT_EQ(l.currentRow(), 2);
  tecla(&l, Qt::Key_Return);
  EXPECT_EQ(marcados(), "..X");
  EXPECT_EQ(QApplication::focusWidget(), &l);
  tecla(&l, Qt::Key_Enter);
  EXPECT_EQ(marcados(), "...");
  EXPECT_EQ(clicados.count(), 6);
  l.setCurrentItem(nullptr);
  tecla(&l, Qt::Key_Return);
  EXPECT_EQ(marcados(), "...");
  EXPECT_EQ(clicados.count(), 6);

  gdlumo::MarcaTodos(&l, true);
  EXPECT_EQ(marcados(), "XXX");
  gdlumo::MarcaTodos(&l, false);
  EXPECT_EQ(marcados(), "...");
}

} // namespace
