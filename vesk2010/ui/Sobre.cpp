/*
 * Builds a modal dialog that runs two independent timer-driven sequences. One timer steps a small
 * state machine that paints a complete frame into an image, which the paint box only copies to the
 * screen. A click on that box shows or hides the credits panel and starts or stops the second
 * timer, which scrolls the text one pixel per tick. Phase, counters and the current frame are
 * shared state, put back to their first values by one reset at construction and at the end of each
 * animation cycle.
 */
#include "vesk2010/ui/Sobre.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vesk {

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Each entry becomes one label; FonteDaLinha takes off the tag and an empty entry becomes a blank
// line. The constructor puts the title line ahead of these.
const char* const kCreditos[] = {
    "<F2>Secretaria da Tolvane do Brasil",
    "<F3>Coordenação de Sistemas",
    "",
    "<F5>Desenvolvimento",
    "Equipe de desenvolvimento do programa",
    "",
    "<F5>Testes e homologação",
    "Equipe de atendimento ao contribuinte",
    "",
    "<F5>Agradecimentos",
    "A todos os declarantes que enviaram sugestões",
};

// The picture that waves: stripes of the authority's colours and a disc.
QImage desenhaFigura() {
  // Two pixels larger each way than the 162 x 128 frame: drawn at (-1, -1), it loses a one-pixel
  // border on every side.
  QImage img(164, 130, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(QRect(10, 20, 144, 90), QColor(0, 150, 60));
  QPolygon losango;
  losango << QPoint(82, 28) << QPoint(146, 65) << QPoint(82, 102) << QPoint(18, 65);
  p.setBrush(QColor(255, 210, 0));
  p.setPen(Qt::NoPen);
  p.drawPolygon(losango);
  p.setBrush(QColor(0, 40, 120));
  p.drawEllipse(QPoint(82, 65), 22, 22);
  p.setPen(QPen(Qt::white, 3));
  // Qt counts arc angles in sixteenths of a degree: this starts at 20 degrees and spans 140
  // counter-clockwise, ending at 160.
  p.drawArc(QRect(58, 50, 50, 30), 20 * 16, 140 * 16);
  return img;
}

} // namespace

// The 162 x 128 paint box of the animation.
class TPaintBoxSobre : public QWidget {
public:
  // The dialog and the parent are passed apart because the parent is the frame around the box. The
  // box is still a descendant of the dialog, which destroys it, so the plain pointer needs no
  // ownership.
  explicit TPaintBoxSobre(TfmSobre* dono, QWidget* pai) : QWidget(pai), dono_(dono) {
    setFixedSize(162, 128);
    setCursor(Qt::CrossCursor);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, dono_->quadro_);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) dono_->PaintBox1Click();
  }

private:
  TfmSobre* dono_;
};

// "<F2>Texto" gives {2, "Texto"} and "<F7>Texto" gives {4, "Texto"}. The four characters go even
// when the tag is malformed: "<b>Nome" gives {4, "ome"}, and a line shorter than four gives an
// empty text.
std::pair<int, QString> TfmSobre::FonteDaLinha(const QString& linha) {
  if (!linha.startsWith(QLatin1Char('<'))) return {4, linha};
  int fonte = 4;
  if (linha.size() >= 4 && linha.at(1) == QLatin1Char('F') && linha.at(3) == QLatin1Char('>')) {
    const int d = linha.at(2).digitValue();
    if (d == 1 || d == 2 || d == 3 || d == 5) fonte = d;
  }
  return {fonte, linha.mid(4)};
}

TfmSobre::TfmSobre(const QString& versao, QWidget* dono) : QDialog(dono) {
  setObjectName(QStringLiteral("fmSobre"));
  setWindowTitle(u("Sobre a Vesk 2010"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(543, 308);
  auto* panBig = new QFrame(this);
  panBig->setObjectName(QStringLiteral("PanBig"));
  panBig->setFrameShape(QFrame::Panel);
  panBig->setFrameShadow(QFrame::Sunken);
  panBig->setGeometry(6, 6, 531, 258);

  auto fonte = [](int px, bool negrito) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(px);
    f.setBold(negrito);
    return f;
  };
  labNomeEx_ = new QLabel(QStringLiteral("Vesk 2010"), panBig);
  labNomeEx_->setObjectName(QStringLiteral("LabNomeEx"));
  labNomeEx_->setFont(fonte(35, true));
  labNomeEx_->setStyleSheet(QStringLiteral("color: #800000;"));
  labNomeEx_->setGeometry(10, 6, 180, 42);
  const char* linhasNome[] = {"Declaração do Imposto", "de Renda Retido", "na Fonte"};
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(u(linhasNome[i]), panBig);
    l->setFont(fonte(12, true));
    l->setStyleSheet(QStringLiteral("color: #000080;"));
    l->setGeometry(12, 50 + i * 15, 170, 15);
  }
  auto* panAnimacao = new QFrame(panBig);
  panAnimacao->setObjectName(QStringLiteral("PanAnimacao"));
  panAnimacao->setStyleSheet(QStringLiteral("background: white;"));
  panAnimacao->setFrameShape(QFrame::Box);
  panAnimacao->setGeometry(12, 110, 164, 130);
  paintBox_ = new TPaintBoxSobre(this, panAnimacao);
  paintBox_->move(1, 1);

  const int x = 190;
  auto rotulo = [&](const QString& t, int y, int px, bool negrito, const char* cor) {
    auto* l = new QLabel(t, panBig);
    l->setFont(fonte(px, negrito));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(cor)));
    l->setGeometry(x, y, 330, px + 6);
    return l;
  };
  rotulo(u("Ministério da Fazenda"), 14, 13, true, "#000000");
  rotulo(u("Secretaria da Tolvane do Brasil"), 32, 13, true, "#000000");
  labNomePrograma_ = rotulo(u("Programa Vesk 2010"), 70, 18, true, "#000080");
  labNomePrograma_->setObjectName(QStringLiteral("LabNomePrograma"));
  rotulo(u("Atualizado pela Coordenação de Sistemas da OZT"), 110, 12, false, "#000000");
  rotulo(u("Todos os direitos reservados"), 130, 12, false, "#000000");
  labVersao_ = rotulo(versao, 170, 14, true, "#000080");
  labVersao_->setObjectName(QStringLiteral("LabVersao"));

  panFundoNomes_ = new QWidget(panBig);
  panFundoNomes_->setObjectName(QStringLiteral("PanFundoNomes"));
  // Starts at x = 184, past the animation's right edge (12 + 164 = 176), so the paint box stays
  // clickable and a second click can close the credits.
  panFundoNomes_->setGeometry(184, 2, 345, 254);
  panFundoNomes_->setAutoFillBackground(true);
  panFundoNomes_->hide();
  panNomes_ = new QWidget(panFundoNomes_);
  panNomes_->setObjectName(QStringLiteral("PanNomes"));
  auto* layoutNomes = new QVBoxLayout(panNomes_);
  layoutNomes->setContentsMargins(0, 0, 0, 0);
  layoutNomes->setSpacing(0);
  layoutNomes->addSpacing(254);  // the text starts below the visible area
  // Indexed directly by the number FonteDaLinha returns, 1 to 5; slot 0 only keeps the positions
  // aligned, here and in the colours.
  const QFont fontes[6] = {fonte(12, true), fonte(24, true), fonte(16, true),
                           fonte(15, true), fonte(12, true), fonte(13, true)};
  const char* cores[6] = {"#000080", "#008080", "#000080", "#000080", "#000080", "#000080"};
  QStringList linhas{u("<F1>Programa Vesk 2010")};
  for (const char* c : kCreditos) linhas << u(c);
  // Starts at the same 254 as the spacing above the text; the two must change together, or the
  // panel's height no longer matches its contents.
  int altura = 254;
  for (const QString& linha : linhas) {
    auto [f, texto] = FonteDaLinha(linha);
    // A space gives a blank line the height of a text line in font 4.
    auto* l = new QLabel(texto.isEmpty() ? QStringLiteral(" ") : texto, panNomes_);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setFont(fontes[f]);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(cores[f])));
    layoutNomes->addWidget(l);
    altura += l->sizeHint().height();
  }
  panNomes_->setGeometry(0, 1, 345, altura);

  auto* ok = new QPushButton(u("&OK"), this);
  ok->setObjectName(QStringLiteral("BitBtn1"));
  // The box's only control holds the keyboard, so that it shows where Enter goes.
  ok->setDefault(true);
  ok->setGeometry(235, 272, 75, 28);
  ok->setFocus();
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // The picture and a first white frame must exist before the timer starts, since ticks and paint
  // events read them.
  figura_ = desenhaFigura();
  reinicia();
  timer1_.setInterval(30);
  connect(&timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  timer1_.start();
  // Only set up here; PaintBox1Click starts it when the credits are shown.
  timer2_.setInterval(35);
  connect(&timer2_, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

void TfmSobre::reinicia() {
  fase_ = 1;
  quadros_ = 0;
  espera_ = 0;
  ondaFase_ = 2.4;
  amplitude_ = 0.0;
  passo_ = 0.15;
  branco_ = 0;
  quadro_ = QImage(162, 128, QImage::Format_RGB32);
  quadro_.fill(Qt::white);
}

void TfmSobre::Timer1Timer() {
  ++quadros_;
  // Holds the finished picture for 30 ticks, about 0.9 s, before the wave begins.
  if (espera_ > 0) {
    --espera_;
    return;
  }
  QImage novo(162, 128, QImage::Format_RGB32);
  novo.fill(Qt::white);
  QPainter p(&novo);
  switch (fase_) {
    case 1: {  // the picture appears
      // Full opacity comes at tick 40, about 1.2 s after the reset.
      const double opacidade = std::min(1.0, quadros_ / 40.0);
      p.setOpacity(opacidade);
      p.drawImage(-1, -1, figura_);
      if (opacidade >= 1.0) {
        fase_ = 2;
        espera_ = 30;
      }
      break;
    }
    case 2: {  // the wave: each column moves, the left edge stays still
      for (int xcol = 0; xcol < figura_.width(); ++xcol) {
        // Subtracting column 0's own displacement makes its shift exactly zero. Around column 79
        // the angle is about half a turn further on (0.04 * 79 = 3.16), so there the shift reaches
        // twice the amplitude, about 14 pixels.
        const int d = static_cast<int>(std::lround(std::sin(ondaFase_ + 0.04 * xcol) * amplitude_)) -
                      static_cast<int>(std::lround(std::sin(ondaFase_) * amplitude_));
        p.drawImage(QPoint(xcol - 1, d - 1), figura_, QRect(xcol, 0, 1, figura_.height()));
      }
      ondaFase_ += 0.07;
      amplitude_ += passo_;
      // The step turns once per cycle: the amplitude grows by 0.15 to about 7.05, and the next
      // tick is already back under 7. It then shrinks until it falls below zero, which ends the
      // wave.
      if (amplitude_ > 7) passo_ = -passo_;
      if (amplitude_ < 0) fase_ = 3;
      break;
    }
    default: {  // fades to white, then starts again
      p.drawImage(-1, -1, figura_);
      branco_ += 7;
      // The white cover's alpha grows by 7 a tick; the 37th reaches 259, which the clamp holds at
      // 255, and the cycle restarts.
      p.fillRect(novo.rect(), QColor(255, 255, 255, std::clamp(branco_, 0, 255)));
      if (branco_ >= 255) {
        p.end();
        reinicia();
        paintBox_->update();
        return;
      }
    }
  }
  // Painting ends before the frame is handed over, so that quadro_ takes a finished image.
  p.end();
  quadro_ = novo;
  paintBox_->update();
}

void TfmSobre::PaintBox1Click() {
  // isHidden tells whether the panel itself was hidden, whatever the dialog's own visibility.
  if (panFundoNomes_->isHidden()) {
    panFundoNomes_->show();
    panFundoNomes_->raise();
    timer2_.start();
  } else {
    panFundoNomes_->hide();
    timer2_.stop();
    // Back to the start, so that the next click shows the credits from their beginning.
    panNomes_->move(0, 1);
  }
}

void TfmSobre::Timer2Timer() {
  panNomes_->move(0, panNomes_->y() - 1);
  // The panel is out of sight once y reaches minus its height; the further 15 pixels leave a pause
  // of about half a second before the text starts again.
  if (panNomes_->y() < -panNomes_->height() - 15) panNomes_->move(0, 1);
}

void ExibeSobre(const QString& versao, QWidget* dono) {
  // The dialog lives on the stack: exec returns when it is closed, and its timers end with it.
  TfmSobre sobre(versao, dono);
  sobre.exec();
}

} // namespace vesk
