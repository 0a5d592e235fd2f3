#include "gdlumo/ui/RegraTela.h"

#include "platform/windows/WindowFrame.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace gdlumo {

ResultadoRegraTela CalculaRegraTela(QSize desenho, QSize tamanhoLargo, QSize tela, QSize base) {
  if (tela.width() > 1024) return {tamanhoLargo, 1024, 768};
  if (tela.width() == base.width()) return {desenho, 1, 1};
  return {QSize(tela.width() * desenho.width() / base.width(), tela.height() * desenho.height() / base.height()),
          tela.width(), base.width()};
}

QSize TamanhoTela(const QWidget* janela) {
  QScreen* tela = janela && janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
  return tela ? tela->geometry().size() : QSize(1024, 768);
}

namespace {

// Grid columns are sized in pixels, which the font does not move: the
// columns given a width grow with the controls, and the rows keep room for
// a line of the grown font.
void EscalaGrades(QWidget* janela, int multiplicador, int divisor) {
  for (QAbstractItemView* grade : janela->findChildren<QAbstractItemView*>()) {
    for (QHeaderView* cabecalho : grade->findChildren<QHeaderView*>()) {
      if (cabecalho->parentWidget() != grade) continue;
      if (cabecalho->orientation() == Qt::Vertical) {
        cabecalho->setDefaultSectionSize(
            std::max(cabecalho->defaultSectionSize(), QFontMetrics(grade->font()).height() + 6));
        continue;
      }
      // A stretched last column takes what the others leave: given a width,
      // it would keep it and push the grid past its edge.
      const int ate = cabecalho->count() - (cabecalho->stretchLastSection() ? 1 : 0);
      for (int visual = 0; visual < ate; ++visual) {
        const int i = cabecalho->logicalIndex(visual);
        const auto modo = cabecalho->sectionResizeMode(i);
        if (modo == QHeaderView::Interactive || modo == QHeaderView::Fixed)
          cabecalho->resizeSection(i, cabecalho->sectionSize(i) * multiplicador / divisor);
      }
    }
  }
}

// The screen's area left to windows, or the whole screen given.
QRect AreaUtil(const QWidget* janela, QSize tela) {
  if (tela.isValid()) return QRect(QPoint(0, 0), tela);
  const QScreen* s = janela && janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The room the window itself has inside `area`, its frame around it.
QSize Dentro(const QWidget* janela, const QRect& area) {
  const QMargins m = platform::windowFrame(janela);
  return area.size() - QSize(m.left() + m.right(), m.top() + m.bottom());
}

double Tamanho(const QFont& fonte) { return fonte.pointSizeF() > 0 ? fonte.pointSizeF() : fonte.pixelSize(); }

// Every layout of the window measured again (a change of font leaves the
// sizes kept by the layouts inside other layouts, and by those of hidden
// pages, as they were), and the window's least size with them.
void RefazLeiautes(QWidget* janela) {
  for (QLayout* l : janela->findChildren<QLayout*>()) l->invalidate();
  if (QLayout* l = janela->layout()) l->activate();
}

void DefineTamanho(QFont& fonte, double tamanho) {
  if (fonte.pointSizeF() > 0) fonte.setPointSizeF(tamanho);
  else fonte.setPixelSize(static_cast<int>(tamanho));
}

// The font between the window's own and the one the rule grew it to: the
// largest at which its controls fit in `espaco` (the window's own when none
// does).
void AjustaFonte(QWidget* janela, QSize espaco) {
  const QVariant propria = janela->property("fonteRegraTela");
  const QVariant crescida = janela->property("fonteRegraTelaCrescida");
  if (!propria.isValid() || !crescida.isValid() || !janela->layout()) return;
  QFont fonte = janela->font();
  const auto cabe = [&](double tamanho) {
    DefineTamanho(fonte, tamanho);
    janela->setFont(fonte);
    RefazLeiautes(janela);
    const QSize precisa = janela->minimumSizeHint();
    return precisa.width() <= espaco.width() && precisa.height() <= espaco.height();
  };
  double menor = Tamanho(propria.value<QFont>());
  double maior = Tamanho(crescida.value<QFont>());
  if (cabe(maior) || !cabe(menor)) return;
  while (maior - menor > 0.25) {
    const double meio = (menor + maior) / 2;
    if (cabe(meio)) menor = meio;
    else maior = meio;
  }
  cabe(menor);
}

const char* const kTamanhoFixo = "tamanhoFixoRegraTela";

bool Fixo(const QWidget* janela) { return janela->property(kTamanhoFixo).toBool(); }

// The limits let go, so that the layouts and the rule may size the window;
// its least size is its layout's again.
void Solta(QWidget* janela) {
  janela->setMinimumSize(0, 0);
  janela->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (QLayout* l = janela->layout()) l->activate();
}

void Fixa(QWidget* janela) { janela->setFixedSize(janela->size().expandedTo(janela->minimumSizeHint())); }

// Lets the window's layout grow it when what it shows changes, then holds it
// again.
class MantemTamanho : public QObject {
public:
  explicit MantemTamanho(QWidget* janela) : QObject(janela) { janela->installEventFilter(this); }
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    auto* janela = static_cast<QWidget*>(objeto);
    if (evento->type() == QEvent::LayoutRequest && Fixo(janela)) {
      Solta(janela);
      Fixa(janela);
    }
    return false;
  }
};

void LimitaSolta(QWidget* janela, const QRect& area);

// A window grown past the size the rule gave it (its controls asked for
// more, or it showed other panels at first) or past the screen goes back,
// the font growing less where its controls need it; and a window whose font
// grew less before takes again the most that fits. The layout never lets
// the window cut its controls. A window of a fixed size is let go for it.
void Limita(QWidget* janela, const QRect& area) {
  if (Fixo(janela)) {
    Solta(janela);
    LimitaSolta(janela, area);
    Fixa(janela);
    return;
  }
  LimitaSolta(janela, area);
}

void LimitaSolta(QWidget* janela, const QRect& area) {
  const QSize espaco = Dentro(janela, area);
  const QSize regra = janela->property("tamanhoRegraTela").toSize();
  const QSize alvo = regra.isValid() ? regra.boundedTo(espaco) : espaco;
  const QVariant crescida = janela->property("fonteRegraTelaCrescida");
  const bool fonteMenor = crescida.isValid() && Tamanho(janela->font()) < Tamanho(crescida.value<QFont>());
  if (janela->width() <= alvo.width() && janela->height() <= alvo.height() && !fonteMenor) return;
  AjustaFonte(janela, alvo);
  RefazLeiautes(janela);
  janela->resize(janela->size().boundedTo(alvo));
}

void Centra(QWidget* janela, const QRect& area) { platform::centreFrameIn(janela, area, platform::windowFrame(janela)); }

} // namespace

ResultadoRegraTela AplicaRegraTela(QWidget* janela, QSize tamanhoLargo, QSize tela, QSize base) {
  const QRect area = AreaUtil(janela, tela);
  if (!tela.isValid()) tela = TamanhoTela(janela);
  ResultadoRegraTela r = CalculaRegraTela(janela->size(), tamanhoLargo, tela, base);
  janela->move(area.topLeft());
  if (!janela->property("fonteRegraTela").isValid()) janela->setProperty("fonteRegraTela", janela->font());
  if (r.multiplicador != r.divisor) {
    QFont fonte = janela->font();
    if (fonte.pointSizeF() > 0) fonte.setPointSizeF(fonte.pointSizeF() * r.multiplicador / r.divisor);
    else fonte.setPixelSize(fonte.pixelSize() * r.multiplicador / r.divisor);
    janela->setFont(fonte);
    EscalaGrades(janela, r.multiplicador, r.divisor);
  }
  janela->setProperty("fonteRegraTelaCrescida", janela->font());
  r.tamanho = r.tamanho.boundedTo(Dentro(janela, area));
  janela->setProperty("tamanhoRegraTela", r.tamanho);
  janela->resize(r.tamanho);
  return r;
}

void TamanhoFixo(QWidget* janela) {
  if (Fixo(janela)) return;
  janela->setProperty(kTamanhoFixo, true);
  new MantemTamanho(janela);
  Fixa(janela);
}

namespace {

void CentraEm(QWidget* janela, const QRect& area) {
  Limita(janela, area);
  Centra(janela, area);
  // What the window shows may still change while it comes up (its own
  // show handler, layouts still to run): once that is done, again.
  if (janela->isVisible())
    QTimer::singleShot(0, janela, [janela, area] {
      if (janela->isMaximized()) return;
      Limita(janela, area);
      Centra(janela, area);
    });
}

} // namespace

void CentraJanela(QWidget* janela, QSize tela) {
  // A maximised window already fills the area.
  if (janela->isMaximized()) return;
  CentraEm(janela, AreaUtil(janela, tela));
}

void CentraAbaixoDoMenu(QWidget* janela) {
  if (janela->isMaximized()) return;
  QRect area = AreaUtil(janela, QSize());
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* principal = qobject_cast<QMainWindow*>(w);
    if (!principal || !principal->isVisible() || principal == janela || !principal->menuBar()->isVisible()) continue;
    const QMenuBar* menu = principal->menuBar();
    area.setTop(std::max(area.top(), menu->mapToGlobal(QPoint(0, menu->height())).y()));
    break;
  }
  CentraEm(janela, area);
}

} // namespace gdlumo
