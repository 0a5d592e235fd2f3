#include "vesk2010/ui/edicao/PaginasMultiLinha.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QEvent>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

#include <algorithm>

namespace vesk {

// One tab, drawn by the style as a tab of a tab bar.
class TPaginasMultiLinha::TAba : public QAbstractButton {
public:
  TAba(const QString& legenda, QWidget* pai) : QAbstractButton(pai) {
    setText(legenda);
    // The page control answers the caption's Alt + letter itself.
    setShortcut(QKeySequence());
    setFocusPolicy(Qt::NoFocus);
  }
  bool selecionada = false;
  bool visivel = true;

  QStyleOptionTab Opcao() const {
    QStyleOptionTab o;
    o.initFrom(this);
    o.shape = QTabBar::RoundedNorth;
    o.text = text();
    o.rect = rect();
    o.position = QStyleOptionTab::Middle;
    o.documentMode = false;
    if (selecionada) o.state |= QStyle::State_Selected;
    if (isDown() || underMouse()) o.state |= QStyle::State_MouseOver;
    return o;
  }

  QSize sizeHint() const override {
    QStyleOptionTab o = Opcao();
    const QFontMetrics m = fontMetrics();
    const int w = m.size(Qt::TextShowMnemonic, text()).width() + style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &o, this);
    const int h = m.height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &o, this);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &o, QSize(w, h), this);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    p.drawControl(QStyle::CE_TabBarTab, Opcao());
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) update();
    return QAbstractButton::event(e);
  }
};

TPaginasMultiLinha::TPaginasMultiLinha(QWidget* parent) : QWidget(parent), pilha_(new QStackedWidget(this)) {
  pilha_->setObjectName(QStringLiteral("Paginas"));
  qApp->installEventFilter(this);
}

// Alt + a caption's letter, typed anywhere in the window while the control
// is shown, chooses that page, before the window's menus and shortcuts see
// the key.
int TPaginasMultiLinha::AbaDoAtalho(const QKeyEvent* tecla) const {
  if (tecla->modifiers() != Qt::AltModifier) return -1;
  const QKeySequence sequencia(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(tecla->key())));
  for (int i = 0; i < count(); ++i)
    if (isTabVisible(i) && isTabEnabled(i) && QKeySequence::mnemonic(tabText(i)) == sequencia) return i;
  return -1;
}

bool TPaginasMultiLinha::eventFilter(QObject* objeto, QEvent* evento) {
  const QEvent::Type t = evento->type();
  if ((t == QEvent::ShortcutOverride || t == QEvent::KeyPress) && objeto->isWidgetType() && isVisible() &&
      static_cast<QWidget*>(objeto)->window() == window()) {
    const int aba = AbaDoAtalho(static_cast<QKeyEvent*>(evento));
    if (aba >= 0) {
      evento->accept();
      if (t == QEvent::KeyPress) Escolhe(aba);
      return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

int TPaginasMultiLinha::addTab(QWidget* pagina, const QString& legenda) {
  auto* aba = new TAba(legenda, this);
  aba->setObjectName(QStringLiteral("Aba") + pagina->objectName());
  const int indice = count();
  abas_.push_back(aba);
  pilha_->addWidget(pagina);
  connect(aba, &QAbstractButton::clicked, this, [this, aba] {
    const auto it = std::find(abas_.begin(), abas_.end(), aba);
    if (it != abas_.end()) Escolhe(static_cast<int>(it - abas_.begin()));
  });
  if (atual_ < 0) {
    atual_ = indice;
    aba->selecionada = true;
    pilha_->setCurrentIndex(indice);
  }
  aba->show();
  Organiza();
  return indice;
}

int TPaginasMultiLinha::indexOf(const QWidget* pagina) const { return pilha_->indexOf(const_cast<QWidget*>(pagina)); }

QWidget* TPaginasMultiLinha::widget(int indice) const { return pilha_->widget(indice); }

QAbstractButton* TPaginasMultiLinha::Aba(int indice) const {
  return indice >= 0 && indice < count() ? abas_[static_cast<std::size_t>(indice)] : nullptr;
}

QString TPaginasMultiLinha::tabText(int indice) const { return Aba(indice) ? Aba(indice)->text() : QString(); }

bool TPaginasMultiLinha::isTabVisible(int indice) const {
  return indice >= 0 && indice < count() && abas_[static_cast<std::size_t>(indice)]->visivel;
}

bool TPaginasMultiLinha::isTabEnabled(int indice) const { return Aba(indice) && Aba(indice)->isEnabled(); }

void TPaginasMultiLinha::setTabEnabled(int indice, bool habilitada) {
  if (QAbstractButton* a = Aba(indice)) a->setEnabled(habilitada);
}

void TPaginasMultiLinha::setTabVisible(int indice, bool visivel) {
  if (indice < 0 || indice >= count()) return;
  TAba* a = abas_[static_cast<std::size_t>(indice)];
  if (a->visivel == visivel) return;
  a->visivel = visivel;
  a->setVisible(visivel);
  // A hidden current page gives way to the first visible one.
  if (!visivel && indice == atual_)
    for (int i = 0; i < count(); ++i)
      if (isTabVisible(i)) {
        setCurrentIndex(i);
        break;
      }
  Organiza();
}

void TPaginasMultiLinha::setCurrentIndex(int indice) {
  if (indice < 0 || indice >= count() || indice == atual_) return;
  // The focus on the page being left goes to the page shown without
  // passing outside the control (the stack would clear it first, and the
  // panels around would see it leave and come back). A field that refuses
  // to be left keeps its page.
  QWidget* foco = window()->focusWidget();
  QWidget* antiga = atual_ >= 0 ? widget(atual_) : nullptr;
  const bool naAntiga = foco && antiga && antiga->isAncestorOf(foco);
  // The stack holds it meanwhile (not this control: a refused exit drops
  // the next press on what was refused, and the tabs are its children).
  if (naAntiga) {
    pilha_->setFocus(Qt::OtherFocusReason);
    if (window()->focusWidget() != pilha_) return;
  }
  if (atual_ >= 0) abas_[static_cast<std::size_t>(atual_)]->selecionada = false;
  atual_ = indice;
  abas_[static_cast<std::size_t>(atual_)]->selecionada = true;
  pilha_->setCurrentIndex(indice);
  if (naAntiga && window()->focusWidget() == pilha_) {
    QWidget* nova = widget(indice);
    QWidget* alvo = nova->focusWidget();
    for (QWidget* w = nova->nextInFocusChain(); !alvo && w && w != nova; w = w->nextInFocusChain())
      if (nova->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() &&
          w->isEnabled())
        alvo = w;
    if (alvo) alvo->setFocus(Qt::TabFocusReason);
  }
  Organiza();
  update();
  emit currentChanged(indice);
}

void TPaginasMultiLinha::Escolhe(int indice) {
  if (!isTabVisible(indice) || !isTabEnabled(indice) || indice == atual_) return;
  if (PodeMudar && !PodeMudar(atual_, indice)) return;
  setCurrentIndex(indice);
}

// Lays the tabs out in rows of the given width, the row of the current tab
// next to the page; answers the height of the rows.
int TPaginasMultiLinha::AlturaAbas(int largura, bool posiciona) {
  std::vector<std::vector<TAba*>> linhas(1);
  int x = 0, altura = 0;
  for (TAba* a : abas_) {
    if (!a->visivel) continue;
    const QSize s = a->sizeHint();
    altura = std::max(altura, s.height());
    if (x > 0 && x + s.width() > largura) {
      linhas.emplace_back();
      x = 0;
    }
    linhas.back().push_back(a);
    x += s.width();
  }
  if (linhas.back().empty()) linhas.pop_back();
  const auto comAtual = std::find_if(linhas.begin(), linhas.end(), [](const std::vector<TAba*>& l) {
    return std::any_of(l.begin(), l.end(), [](const TAba* a) { return a->selecionada; });
  });
  if (comAtual != linhas.end()) std::rotate(comAtual, comAtual + 1, linhas.end());
  if (posiciona) {
    int y = 0;
    for (const std::vector<TAba*>& l : linhas) {
      int xa = 0;
      for (TAba* a : l) {
        a->setGeometry(xa, y, a->sizeHint().width(), altura);
        a->raise();
        a->update();
        xa += a->sizeHint().width();
      }
      y += altura;
    }
    linhas_ = static_cast<int>(linhas.size());
  }
  return altura * static_cast<int>(linhas.size());
}

void TPaginasMultiLinha::Organiza() {
  const int abas = AlturaAbas(width(), true);
  const int sobreposicao = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
  const int moldura = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  const int topo = std::max(0, abas - sobreposicao);
  pilha_->setGeometry(moldura, topo + moldura, width() - 2 * moldura, height() - topo - 2 * moldura);
  pilha_->lower();
  // Rows of tabs come and go with the tabs shown.
  updateGeometry();
}

void TPaginasMultiLinha::resizeEvent(QResizeEvent*) { Organiza(); }

void TPaginasMultiLinha::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionTabWidgetFrame o;
  o.initFrom(this);
  o.shape = QTabBar::RoundedNorth;
  o.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  const int moldura = o.lineWidth;
  o.rect = pilha_->geometry().adjusted(-moldura, -moldura, moldura, moldura);
  if (atual_ >= 0) o.selectedTabRect = abas_[static_cast<std::size_t>(atual_)]->geometry();
  p.drawPrimitive(QStyle::PE_FrameTabWidget, o);
}

QSize TPaginasMultiLinha::sizeHint() const {
  QSize pagina(0, 0);
  for (int i = 0; i < pilha_->count(); ++i)
    pagina = pagina.expandedTo(pilha_->widget(i)->sizeHint()).expandedTo(pilha_->widget(i)->minimumSize());
  const int moldura = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  const int largura = std::max(pagina.width() + 2 * moldura, minimumWidth());
  const int abas = const_cast<TPaginasMultiLinha*>(this)->AlturaAbas(largura, false);
  return {largura, abas + pagina.height() + 2 * moldura};
}

QSize TPaginasMultiLinha::minimumSizeHint() const { return sizeHint(); }

} // namespace vesk
