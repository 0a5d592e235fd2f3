/*
 * Lets a date be typed into a masked line edit or picked from a calendar that drops down from an
 * arrow button. The line edit's text is the only store of the date: reads parse it afresh and
 * writes replace it. Opening the calendar copies the text's date into it, and closing copies the
 * chosen day back through the range check. Typed text and DefineTexto bypass that check, so
 * callers test such dates with DentroDaFaixa.
 */
#include "vesk2010/ui/edicao/CampoData.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace vesk {

namespace {
const QString kMascara = QStringLiteral("99/99/9999");
} // namespace

TCampoData::TCampoData(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("Texto"));
  edit_->setInputMask(kMascara);
  edit_->setAcceptDrops(false);
  botao_ = new QToolButton(this);
  botao_->setObjectName(QStringLiteral("Botao"));
  botao_->setArrowType(Qt::DownArrow);
  botao_->setFocusPolicy(Qt::NoFocus);
  l->addWidget(edit_, 1);
  l->addWidget(botao_);
  setFocusProxy(edit_);
  setFocusPolicy(Qt::StrongFocus);
  edit_->installEventFilter(this);

  popup_ = new QFrame(this, Qt::Popup);
  popup_->setObjectName(QStringLiteral("CalendarioData"));
  popup_->setFrameShape(QFrame::Box);
  auto* lp = new QVBoxLayout(popup_);
  lp->setContentsMargins(1, 1, 1, 1);
  calendario_ = new QCalendarWidget(popup_);
  calendario_->setGridVisible(true);
  calendario_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  lp->addWidget(calendario_);
  // One mouse action can raise both signals; the first hides the popup and FechaCalendario ignores
  // the second.
  connect(calendario_, &QCalendarWidget::activated, this, [this] { FechaCalendario(true); });
  connect(calendario_, &QCalendarWidget::clicked, this, [this] { FechaCalendario(true); });
  connect(botao_, &QToolButton::clicked, this, [this] {
    if (CalendarioAberto()) {
      FechaCalendario(false);
      return;
    }
    edit_->setFocus(Qt::MouseFocusReason);
    AbreCalendario();
  });
}

TCampoData::~TCampoData() = default;

// An untouched mask still reads as "//", so the separators are removed before the test.
bool TCampoData::Vazio() const { return Texto().remove('/').trimmed().isEmpty(); }

QDate TCampoData::Data() const {
  const QString t = Texto();
  QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
  // Blank mask positions are dropped from the text, so a day typed as " 5/ 3/2010" arrives as
  // "5/3/2010" and needs this looser format. Empty or impossible dates stay invalid.
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
  return d;
}

void TCampoData::DefineData(const QDate& data) {
  // A date outside the limits empties the field; it is not moved to the nearest limit.
  if (!data.isValid() || !DentroDaFaixa(data)) {
    Limpa();
    return;
  }
  edit_->setText(data.toString(QStringLiteral("dd/MM/yyyy")));
}

void TCampoData::Limpa() { edit_->setText(QString()); }

QString TCampoData::Texto() const { return edit_->text(); }

QString TCampoData::TextoExibido() const { return edit_->displayText(); }

void TCampoData::DefineTexto(const QString& texto) { edit_->setText(texto); }

void TCampoData::DefineFaixa(const QDate& minimo, const QDate& maximo) {
  minimo_ = minimo;
  maximo_ = maximo;
  calendario_->setDateRange(minimo.isValid() ? minimo : QDate(1752, 9, 14),
                            maximo.isValid() ? maximo : QDate(9999, 12, 31));
}

bool TCampoData::DentroDaFaixa(const QDate& data) const {
  return (!minimo_.isValid() || data >= minimo_) && (!maximo_.isValid() || data <= maximo_);
}

void TCampoData::DefineSomenteLeitura(bool somenteLeitura) {
  somenteLeitura_ = somenteLeitura;
  edit_->setReadOnly(somenteLeitura);
}

void TCampoData::DefineBotaoVisivel(bool visivel) {
  botao_->setHidden(!visivel);
  if (!visivel && CalendarioAberto()) FechaCalendario(false);
}

bool TCampoData::BotaoVisivel() const { return !botao_->isHidden(); }

bool TCampoData::CalendarioAberto() const { return popup_->isVisible(); }

void TCampoData::AbreCalendario() {
  // Hiding the button also disables the keyboard shortcuts, since they come through here.
  if (CalendarioAberto() || !isEnabled() || botao_->isHidden()) return;
  const QDate d = Data();
  // Without a valid date the calendar starts at today, pulled to the nearer limit: with a maximum
  // of 31/12/2010, any later today opens on that day.
  calendario_->setSelectedDate(d.isValid() ? d : (minimo_.isValid() && QDate::currentDate() < minimo_ ? minimo_
                                                  : maximo_.isValid() && QDate::currentDate() > maximo_
                                                      ? maximo_
                                                      : QDate::currentDate()));
  // The size must be settled first, because the placement below uses it to flip the popup above
  // the field or shift it left.
  popup_->adjustSize();
  QPoint ponto = mapToGlobal(QPoint(0, height()));
  if (QScreen* tela = screen()) {
    const QRect area = tela->availableGeometry();
    if (ponto.y() + popup_->height() > area.bottom()) ponto.setY(mapToGlobal(QPoint()).y() - popup_->height());
    ponto.setX(std::min(ponto.x(), area.right() - popup_->width()));
  }
  popup_->move(ponto);
  popup_->show();
  calendario_->setFocus(Qt::PopupFocusReason);
}

void TCampoData::FechaCalendario(bool escolher) {
  if (!CalendarioAberto()) return;
  popup_->hide();
  // A read-only field can still show its calendar, but the pick is discarded and reported as
  // false. The callback runs last, so it reads the new date.
  const bool escolheu = escolher && !somenteLeitura_;
  if (escolheu) DefineData(calendario_->selectedDate());
  if (OnCloseUp) OnCloseUp(escolheu);
}

bool TCampoData::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == edit_) {
    if (evento->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(evento);
      if ((k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier)) || k->key() == Qt::Key_F4) {
        AbreCalendario();
        // Consumed here, so the line edit never sees the opening key; releases are reported and
        // still reach it.
        return true;
      }
    } else if (evento->type() == QEvent::KeyRelease) {
      if (OnKeyUp) OnKeyUp(static_cast<QKeyEvent*>(evento));
    }
  }
  return QFrame::eventFilter(objeto, evento);
}

} // namespace vesk
