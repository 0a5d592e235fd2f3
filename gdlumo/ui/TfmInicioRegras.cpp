/*
 * Shows a modal notice on digital certification and keeps the choice not to show it again in the
 * InDicas field of bd8resp.DB. Both ways of opening it first read that field into the check box;
 * at the first activation a ticked box means no window, otherwise a one-second timer holds Ok
 * back. The enabled state of Ok is the one lock: Esc and the close event both test it, and a click
 * on Ok stores the box and closes the notice.
 */
#include "gdlumo/ui/TfmInicioRegras.h"

#include "gdlumo/ui/ConvencoesFormulario.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace gdlumo {

namespace {

// Points to the window built last and does not own it; null before the first one is built and
// after that one is destroyed.
TfmInicioRegras* instancia = nullptr;

// The literals are UTF-8, hence fromUtf8 for the accents; the line breaks come from the join, so
// an empty literal gives a blank line.
QString texto() {
  const char* const linhas[] = {
      "                                               ",
      "",
      "Para a transmissão da declaração da LUMO é facultada a utilização de certificado digital ",
      "válido, que poderá ser o certificado digital  da pessoa jurídica, emitido em nome do ",
      "estabelecimento, ou o certificado digital do responsável pela entrega da declaração,",
      "sendo que este pode ser um CPF ou um CNPJ.",
      "",
      "A utilização da certificação digital na declaração da LUMO tem o objetivo de garantir a ",
      "segurança, a privacidade e a autenticidade das informações requeridas, bem como a ",
      "garantia de que as informações foram declaradas pelo titular do certificado digital.",
      "",
      "Caso o estabelecimento ou o responsável pela declaração possua um certificado digital, ",
      "favor transmitir sua LUMO utilizando esse mecanismo de segurança.",
      "",
  };
  QStringList l;
  for (const char* linha : linhas) l << QString::fromUtf8(linha);
  return l.join('\n');
}

} // namespace

TfmInicioRegras* fmInicioRegras() { return instancia; }

TfmInicioRegras::TfmInicioRegras(const platform::table::Database& banco, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), taResp_(banco, "bd8resp.DB") {
  instancia = this;
  setObjectName(QStringLiteral("fmInicioRegras"));
  setWindowTitle(QString::fromUtf8("GDLumo - Informações úteis"));
  setModal(true);

  auto* coluna = new QVBoxLayout(this);
  // A notice of one size: the window manager then frames it whole, with no
  // resize strip along its bottom edge.
  coluna->setSizeConstraint(QLayout::SetFixedSize);
  auto* titulo = new QLabel(QString::fromUtf8("CERTIFICAÇÃO DIGITAL"), this);
  titulo->setObjectName(QStringLiteral("pnTitulo"));
  titulo->setAlignment(Qt::AlignCenter);
  titulo->setFrameShape(QFrame::Panel);
  titulo->setFrameShadow(QFrame::Raised);
  QFont f = titulo->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.3);
  titulo->setFont(f);
  titulo->setMinimumHeight(36);
  coluna->addWidget(titulo);

  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName(QStringLiteral("mmTexto"));
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setFocusPolicy(Qt::NoFocus);
  memo->setPlainText(texto());
  memo->setMinimumSize(620, 260);
  QPalette p = memo->palette();
  // The text area takes the window's background colour, so the read-only memo looks like part of
  // the notice and not like a field to fill in.
  p.setColor(QPalette::Base, palette().color(QPalette::Window));
  memo->setPalette(p);
  coluna->addWidget(memo);

  auto* linha = new QHBoxLayout;
  naoMostrar_ = new QCheckBox(QString::fromUtf8("Não mostrar este quadro novamente"), this);
  naoMostrar_->setObjectName(QStringLiteral("cbDicas"));
  linha->addWidget(naoMostrar_);
  linha->addStretch();
  aguarde_ = new QLabel(QStringLiteral("Aguarde"), this);
  // The text of this label is the countdown's only counter: TimerTick reads the number back from
  // it, so it must hold nothing but digits.
  contador_ = new QLabel(QStringLiteral("6"), this);
  segundos_ = new QLabel(QStringLiteral("segundos"), this);
  for (QLabel* l : {aguarde_, contador_, segundos_}) {
    l->hide();
    linha->addWidget(l);
  }
  ok_ = new QPushButton(QStringLiteral("&Ok"), this);
  ok_->setObjectName(QStringLiteral("btOk"));
  ok_->setEnabled(false);
  ok_->setAutoDefault(false);
  linha->addWidget(ok_);
  coluna->addLayout(linha);

  timer_ = new QTimer(this);
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, &TfmInicioRegras::TimerTick);
  connect(ok_, &QPushButton::clicked, this, &TfmInicioRegras::confirma);
  // Once Ok is enabled, Enter on it closes the notice; on the check box it
  // moves to Ok.
  EnterComoNosFormularios(this);
}

TfmInicioRegras::~TfmInicioRegras() {
  // A window built later may have taken the pointer over, so only the one it points to clears it.
  if (instancia == this) instancia = nullptr;
}

// The table may still be open from a showing ended by Esc, which does not close it. isEmpty is
// tested before the field is read, so a table without rows leaves the box unticked.
void TfmInicioRegras::abreTabela() {
  if (!taResp_.active()) taResp_.open();
  taResp_.first();
  bool marcado = !taResp_.isEmpty() && taResp_.fieldByName("InDicas").asBoolean();
  naoMostrar_->setChecked(marcado);
}

bool TfmInicioRegras::AbreNaPrimeiraAtivacao() {
  abreTabela();
  if (naoMostrar_->isChecked()) {
    timer_->stop();
    taResp_.close();
    return false;
  }
  // The countdown starts afresh here, because a finished one leaves 1 in the label and Ok enabled.
  contador_->setText(QStringLiteral("6"));
  segundos_->setText(QStringLiteral("segundos"));
  ok_->setEnabled(false);
  timer_->start();
  // exec runs its own event loop, which delivers the ticks, and returns once the notice is closed.
  exec();
  return true;
}

void TfmInicioRegras::MostraInformacoes() {
  ok_->setEnabled(true);
  abreTabela();
  exec();
}

// From 6, five ticks bring the number down to 1; the sixth finds 1, which is below 2, and enables
// Ok, so the wait is six seconds. Text that is not a number reads as 0 and would end the wait at
// the next tick.
void TfmInicioRegras::TimerTick() {
  int n = contador_->text().toInt();
  if (n < 2) {
    aguarde_->hide();
    contador_->hide();
    segundos_->hide();
    ok_->setEnabled(true);
    ok_->setFocus();
    timer_->stop();
    return;
  }
  contador_->setText(QString::number(n - 1));
  // The number has just become 1, hence the singular.
  if (n == 2) segundos_->setText(QStringLiteral("segundo"));
}

void TfmInicioRegras::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // The notice opens on its check box, its first control, however it was
  // opened; Enter there moves to Ok.
  naoMostrar_->setFocus();
}

void TfmInicioRegras::confirma() {
  if (!taResp_.active()) taResp_.open();
  taResp_.first();
  // A fresh installation has no responsible row yet: the choice starts it.
  if (taResp_.isEmpty()) taResp_.insert();
  else taResp_.edit();
  // The row must already be in insert or edit state when the field is set, and post has to write
  // it before the table is closed. An unticked box is stored too, which is how the notice is
  // turned on again.
  taResp_.fieldByName("InDicas").setAsBoolean(naoMostrar_->isChecked());
  taResp_.post();
  taResp_.close();
  accept();
}

void TfmInicioRegras::closeEvent(QCloseEvent* evento) {
  if (!ok_->isEnabled()) evento->ignore();
  else QDialog::closeEvent(evento);
}

// Once the notice may be closed, Esc and the close box close it as Ok does,
// without storing the choice of the box; during the countdown nothing does.
void TfmInicioRegras::reject() {
  if (ok_->isEnabled()) QDialog::reject();
}

} // namespace gdlumo
