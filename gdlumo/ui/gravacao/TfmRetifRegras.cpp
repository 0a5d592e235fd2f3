/*
 * Shows a fixed, read-only text and waits for Ok, which accepts the dialog; the retification
 * command goes on only after that. The dialog is centred when shown and again whenever it becomes
 * active.
 */
#include "gdlumo/ui/gravacao/TfmRetifRegras.h"

#include "gdlumo/ui/RegraTela.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gdlumo {

// CustomizeWindowHint replaces the default decorations, and only the title bar is asked for.
TfmRetifRegras::TfmRetifRegras(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("fmRetifRegras"));
  setWindowTitle(QString::fromUtf8("Retificação da Declaração"));
  auto* coluna = new QVBoxLayout(this);
  regras_ = new QPlainTextEdit(this);
  regras_->setObjectName(QStringLiteral("meRegras"));
  regras_->setReadOnly(true);
  // Keeps the keyboard on the Ok button: the text cannot take the focus by Tab or by a click.
  regras_->setFocusPolicy(Qt::NoFocus);
  regras_->setPlainText(QString::fromUtf8(
      "A Retificação da Declaração trata exclusivamente da correção das informações  \n"
      "referentes aos empregados/servidores entregues anteriormente pelo  empregador \n"
      "( prioritariamente salariais ).\n"
      "O empregador poderá retificar um, mais de um ou todos os empregados/servidores\n"
      " de um estabelecimento.\n"
      "\n"
      "Atenção !\n"
      "A correção das informações já deve ter sido concluída através da opção \n"
      "Declaração - Abrir ...\n"
      "\n"
      "Caso você tenha empregados/servidores para retificar em mais de um \n"
      "estabelecimento, poderão ser enviados no mesmo arquivo (arquivo LUMO - \n"
      "Retificação), identificando para cada estabelecimento quais os \n"
      "empregados/ servidores que deverão ser reenviados para correção das informações \n"
      "na base da LUMO."));
  coluna->addWidget(regras_, 1);
  auto* linha = new QHBoxLayout;
  linha->addStretch(1);
  ok_ = new QPushButton(QStringLiteral("&Ok"), this);
  ok_->setObjectName(QStringLiteral("btOk"));
  ok_->setDefault(true);
  linha->addWidget(ok_);
  linha->addStretch(1);
  coluna->addLayout(linha);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  // A starting size only. AplicaRegraTela may change it, and setFixedSize then freezes whatever
  // size it left, so it has to come last.
  resize(540, 330);
  AplicaRegraTela(this, QSize(600, 400));
  // A notice of one size: the window manager then frames it whole, with no
  // resize strip along its bottom edge.
  setFixedSize(size());
}

void TfmRetifRegras::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  CentraJanela(this);
  ok_->setFocus(Qt::OtherFocusReason);
}

// Only looks at the activation and still passes every event to QDialog, which needs them to work.
bool TfmRetifRegras::event(QEvent* evento) {
  if (evento->type() == QEvent::WindowActivate) CentraJanela(this);
  return QDialog::event(evento);
}

} // namespace gdlumo
