#pragma once
// The about box: the program's name and version, a looping animation in a
// small paint box (a picture that waves and fades) and a list of credits
// that scrolls upwards over the right half when the animation is clicked.

#include <QDialog>
#include <QImage>
#include <QTimer>

#include <utility>

class QLabel;
class QPushButton;

namespace vesk {

class TPaintBoxSobre;

class TfmSobre : public QDialog {
  Q_OBJECT
public:
  explicit TfmSobre(const QString& versao, QWidget* dono = nullptr);

  // A credit line: "<F" digit ">" tags choose the font (1, 2, 3, 5; any other
  // tag and untagged lines font 4); a line starting with "<" loses its first
  // four characters.
  static std::pair<int, QString> FonteDaLinha(const QString& linha);

  void PaintBox1Click();
  void Timer1Timer();
  void Timer2Timer();

  QWidget* PanFundoNomes() const { return panFundoNomes_; }
  QWidget* PanNomes() const { return panNomes_; }
  QLabel* LabVersao() const { return labVersao_; }
  QLabel* LabNomeEx() const { return labNomeEx_; }
  QLabel* LabNomePrograma() const { return labNomePrograma_; }
  QTimer* Timer1() { return &timer1_; }
  QTimer* Timer2() { return &timer2_; }
  const QImage& Quadro() const { return quadro_; }

private:
  friend class TPaintBoxSobre;
  void reinicia();

  QLabel* labNomeEx_ = nullptr;
  QLabel* labNomePrograma_ = nullptr;
  QLabel* labVersao_ = nullptr;
  QWidget* panFundoNomes_ = nullptr;
  QWidget* panNomes_ = nullptr;
  TPaintBoxSobre* paintBox_ = nullptr;
  QTimer timer1_, timer2_;
  QImage figura_, quadro_;
  int fase_ = 1;
  int quadros_ = 0;
  int espera_ = 0;
  double ondaFase_ = 2.4, amplitude_ = 0.0, passo_ = 0.15;
  int branco_ = 0;  // how far the fade to white went
};

// Shows the box modally with the version text.
void ExibeSobre(const QString& versao, QWidget* dono = nullptr);

} // namespace vesk
