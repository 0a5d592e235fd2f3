#pragma once
// The calculator window: a paper tape, the seven-segment display with the
// memory and operation marks, the choice of decimal places and the keys. It
// stays on top, blocks nothing and is usable while the main window is
// disabled. The displayed value is carried into a money field by dragging
// the display, by "Transportar" and a click on the field, or by Alt+T into
// the field the clerk was in in the main window; a money value dropped on
// the display becomes the calculator's value.

#include <QPointer>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vesk {

class TCLEDLabel;

class TFoCalcula : public QWidget {
  Q_OBJECT
public:
  // dono: the main window; the calculator goes with it.
  explicit TFoCalcula(QWidget* dono);
  ~TFoCalcula() override;

  // The display and marks as the calculator's state says, and the new tape
  // lines.
  void Mostra(bool digitando);
  // Ctrl+C: the entry to the clipboard. Ctrl+V: the clipboard typed.
  void CopiaVisor();
  void ColaVisor();

  QPlainTextEdit* MeFita = nullptr;
  QFrame* PaDisplay = nullptr;
  TCLEDLabel* LlDisplay = nullptr;
  QLabel* LbMemoria = nullptr;
  QLabel* LbSom = nullptr;
  QLabel* LbSub = nullptr;
  QLabel* LbMult = nullptr;
  QLabel* LbDiv = nullptr;
  QFrame* PaCasasDecimais = nullptr;
  QRadioButton* RbFixa2 = nullptr;
  QRadioButton* RbFixa4 = nullptr;
  QRadioButton* RbLivre = nullptr;
  std::array<QPushButton*, 10> Bt{};
  QPushButton* BtVirgula = nullptr;
  QPushButton* BtDiv = nullptr;
  QPushButton* BtMul = nullptr;
  QPushButton* BtSub = nullptr;
  QPushButton* BtSom = nullptr;
  QPushButton* BtRes = nullptr;
  QPushButton* BtAC = nullptr;
  QPushButton* BtCE = nullptr;
  QPushButton* BtSinal = nullptr;
  QPushButton* BtMC = nullptr;
  QPushButton* BtMR = nullptr;
  QPushButton* BtMSub = nullptr;
  QPushButton* BtMSom = nullptr;
  QPushButton* BtTransportar = nullptr;

  void BtTransportarClick();
  // The value into the main window's field with the keyboard, as a drop.
  void TransportaParaCampo();
  // Starts the drag of the displayed value (no drag for a negative entry).
  void LlDisplayStartDrag();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* objeto, QEvent* event) override;

private:
  QPushButton* Botao(const QString& legenda, const char* nome);
  // After a key: the display, the marks and the tape follow the state.
  void Atualiza();
  void FormKeyPress(char tecla);

  QPointer<QWidget> dono_;
  bool posicionada_ = false;
  bool arrastoPendente_ = false;
  bool transportePeloMouse_ = false;  // the button pressed by the mouse, not by keys
  QPoint inicioArrasto_;
};

// Opens the calculator over the main window (or brings the open one
// forward), with the keyboard in it.
void ExecutaCalculadora(QWidget* dono);
// The calculator window while it is open.
TFoCalcula* FoCalcula();

} // namespace vesk
