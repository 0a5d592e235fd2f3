#pragma once
// A page control whose tabs go onto as many rows as its width needs, so that
// every caption shows whole (the value pages of an item have long
// captions). The part of the tab widget's interface the windows use: pages
// added in order, hidden or disabled tabs, the current page and its change,
// and the Alt + letter of each caption.

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QStackedWidget;

namespace vesk {

class TPaginasMultiLinha : public QWidget {
  Q_OBJECT
public:
  explicit TPaginasMultiLinha(QWidget* parent = nullptr);

  int addTab(QWidget* pagina, const QString& legenda);
  int count() const { return static_cast<int>(abas_.size()); }
  int indexOf(const QWidget* pagina) const;
  QWidget* widget(int indice) const;
  int currentIndex() const { return atual_; }
  void setCurrentIndex(int indice);
  QString tabText(int indice) const;
  bool isTabVisible(int indice) const;
  void setTabVisible(int indice, bool visivel);
  bool isTabEnabled(int indice) const;
  void setTabEnabled(int indice, bool habilitada);
  // The tab of a page, for tests and pictures.
  QAbstractButton* Aba(int indice) const;
  // Rows of tabs as laid out now.
  int LinhasAbas() const { return linhas_; }
  // Asked before the user's choice of a page (a click or the Alt + letter)
  // takes effect; false keeps the page. The program's own setCurrentIndex
  // is not asked.
  std::function<bool(int de, int para)> PodeMudar;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

signals:
  void currentChanged(int indice);

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;

private:
  class TAba;
  void Organiza();
  int AlturaAbas(int largura, bool posiciona);
  void Escolhe(int indice);
  int AbaDoAtalho(const QKeyEvent* tecla) const;

  std::vector<TAba*> abas_;
  QStackedWidget* pilha_;
  int atual_ = -1;
  int linhas_ = 0;
};

} // namespace vesk
