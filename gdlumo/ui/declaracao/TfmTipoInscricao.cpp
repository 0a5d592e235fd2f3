/*
 * Asks a modal question with three radio buttons and leaves the answer as a string in one static
 * variable, which outlives the dialog. A click writes the variable at once. Ok only replaces a
 * value that is neither of the two answers, then closes the window.
 */
#include "gdlumo/ui/declaracao/TfmTipoInscricao.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gdlumo {

std::string& TipoInscricaoEscolhida() {
  static std::string tipo;
  return tipo;
}

TfmTipoInscricao::TfmTipoInscricao(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("fmTipoInscricao"));
  setWindowTitle(QString::fromUtf8("Tipo de Inscrição"));
  setModal(true);
  auto* coluna = new QVBoxLayout(this);
  coluna->addWidget(new QLabel(QString::fromUtf8("Identifique o tipo de Inscrição declarado na quadrícula abaixo."), this));
  auto* grupo = new QGroupBox(QString::fromUtf8("Inscrição"), this);
  auto* itens = new QVBoxLayout(grupo);
  cgc_ = new QRadioButton(QString::fromUtf8("Inscrição no CGC"), grupo);
  cei_ = new QRadioButton(QStringLiteral("Matrícula CEI"), grupo);
  cnpj_ = new QRadioButton(QString::fromUtf8("Inscrição no CNPJ"), grupo);
  for (QRadioButton* b : {cgc_, cei_, cnpj_}) itens->addWidget(b);
  coluna->addWidget(grupo);
  auto* linha = new QHBoxLayout;
  linha->addStretch();
  ok_ = new QPushButton(QStringLiteral("Ok"), this);
  ok_->setObjectName(QStringLiteral("btOk"));
  ok_->setDefault(true);
  linha->addWidget(ok_);
  linha->addStretch();
  coluna->addLayout(linha);

  // clicked comes from the user's action and not from setChecked, so clearing the buttons in
  // showEvent leaves the variable as it was. The CGC and CNPJ buttons give the same answer.
  connect(cgc_, &QRadioButton::clicked, this, [] { TipoInscricaoEscolhida() = "CNPJ"; });
  connect(cnpj_, &QRadioButton::clicked, this, [] { TipoInscricaoEscolhida() = "CNPJ"; });
  connect(cei_, &QRadioButton::clicked, this, [] { TipoInscricaoEscolhida() = "CEI"; });
  connect(ok_, &QPushButton::clicked, this, [this] {
    std::string& tipo = TipoInscricaoEscolhida();
    if (tipo != "CEI" && tipo != "CNPJ") tipo = "CNPJ";
    accept();
  });
}

void TfmTipoInscricao::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted for
  // each button and put back afterwards.
  for (QRadioButton* b : {cgc_, cei_, cnpj_}) {
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
  }
  cgc_->setFocus(Qt::OtherFocusReason);
}

} // namespace gdlumo
