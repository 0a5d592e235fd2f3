#pragma once
// The tips window: five short notes about delivering the declaration. Each
// note is a row; pointing at a row highlights it and clicking it opens a
// small borderless pop-up with the note beside the mouse; Up and Down go
// from row to row and Enter opens the note beside the row. A box keeps the
// window from opening at start ("Geral" / "JahMostrou" of Vesk2010.ini).

#include <QDialog>
#include <QFrame>
#include <QPointer>

class QCheckBox;
class QLabel;
class QTextEdit;

namespace vesk {

// The pop-up with one note's text.
class TFormN : public QFrame {
  Q_OBJECT
public:
  explicit TFormN(QWidget* dono);
  QTextEdit* Memo1() const { return memo_; }
  // Height for the note's wrapped lines.
  int CalculaAltura() const;

protected:
  void mousePressEvent(QMouseEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

private:
  QTextEdit* memo_ = nullptr;
};

class TFoNovidade : public QDialog {
  Q_OBJECT
public:
  explicit TFoNovidade(QWidget* dono = nullptr);
  ~TFoNovidade() override;

  // Row tags, top to bottom: 7, 1, 6, 5, 2.
  static const std::vector<int>& Tags();
  static QString Legenda(int tag);
  static QStringList Texto(int tag);

  // Highlight of a row (0: none) and the note of the highlighted row at a
  // point of the screen.
  void Destaca(int tag);
  void AbreNota(QPoint global, bool sobreLinha);
  void FechaDica();
  int ItemAtivo() const { return itemAtivo_; }
  TFormN* Dica() const { return dica_; }
  QCheckBox* cbxNaoMostrar() const { return cbx_; }
  QLabel* Rotulo(int tag) const;
  QFrame* Marcador(int tag) const;

  // The pop-up's top for the pointer at y: above it when there is room
  // below topo (the top of the window's own area: the title bar with its
  // close button above it stays free), else at y; never above topo.
  static int CalculaTopo(int y, int altura, int topo = 0);
  static int CalculaEsquerda(int x, int largura, int larguraTela);

protected:
  void showEvent(QShowEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void changeEvent(QEvent* evento) override;

private:
  QPointer<TFormN> dica_;
  std::map<int, QLabel*> rotulos_;
  std::map<int, QFrame*> marcadores_;
  std::map<int, QFrame*> fundos_;
  QCheckBox* cbx_ = nullptr;
  int itemAtivo_ = 0;
  bool mostrado_ = false;
};

// Opens the window modally (nothing when it is open already); the box shows
// the stored choice.
void ExecutaNovidade(QWidget* dono);

} // namespace vesk
