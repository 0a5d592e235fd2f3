/*
 * Builds read-only controls for the consultation pages and later fills them from a list of named
 * values. The object name is the link between the two halves: the builders set it from their
 * tables, and PreencheControles looks it up under a root widget. NovoQuadro stacks rows made by
 * AdicionaCaixas, and no state is kept between calls.
 */
#include "gdlumo/ui/consulta/QuadroConsulta.h"

#include "gdlumo/ui/campos/ugControles.h"
#include "platform/text/Cp1252.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gdlumo {

void AdicionaCaixas(QWidget* pai, QBoxLayout* linha, TLinhaCaixas caixas) {
  bool estica = false;
  for (const TCaixaConsulta& c : caixas) {
    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(QString::fromLatin1(c.nome));
    caixa->setReadOnly(true);
    caixa->setFocusPolicy(Qt::ClickFocus);  // read, not a stop of Tab
    if (*c.rotulo) {
      auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), pai);
      rotulo->setBuddy(caixa);
      linha->addWidget(rotulo);
    }
    if (c.largura > 0) {
      // A largura of 14 measures the box by a text of fourteen zeros.
      LarguraDoTexto(caixa, QString(c.largura, QLatin1Char('0')));
      linha->addWidget(caixa);
    } else {
      linha->addWidget(caixa, 1);
      estica = true;
    }
  }
  // With no stretching box in the row, the spare width goes behind the last one and the boxes stay
  // together at the left.
  if (!estica) linha->addStretch(1);
}

QWidget* NovoQuadro(QWidget* pai, const QString& titulo, std::initializer_list<TLinhaCaixas> linhas) {
  QWidget* quadro = titulo.isEmpty() ? new QWidget(pai) : new QGroupBox(titulo, pai);
  auto* coluna = new QVBoxLayout(quadro);
  for (const TLinhaCaixas& caixas : linhas) {
    auto* linha = new QHBoxLayout;
    AdicionaCaixas(quadro, linha, caixas);
    coluna->addLayout(linha);
  }
  // An untitled frame takes spare height below its rows, so they stay at the top.
  if (titulo.isEmpty()) coluna->addStretch(1);
  return quadro;
}

void SomenteLeitura(QWidget* controle) {
  // The control stays enabled, so it is not greyed. The mouse passes through it, and without focus
  // no key reaches it.
  controle->setAttribute(Qt::WA_TransparentForMouseEvents);
  controle->setFocusPolicy(Qt::NoFocus);
}

QWidget* NovaEscolhaSimNao(QWidget* pai, const QString& titulo, const char* prefixo) {
  auto* grupo = new QGroupBox(titulo, pai);
  auto* linha = new QHBoxLayout(grupo);
  auto* sim = new QRadioButton(QStringLiteral("Sim"), grupo);
  sim->setObjectName(QString::fromLatin1(prefixo) + "Sim");
  auto* nao = new QRadioButton(QString::fromUtf8("Não"), grupo);
  nao->setObjectName(QString::fromLatin1(prefixo) + "Nao");
  SomenteLeitura(sim);
  SomenteLeitura(nao);
  linha->addWidget(sim);
  linha->addWidget(nao);
  linha->addStretch(1);
  return grupo;
}

void PreencheControles(QWidget* raiz, const TCamposTela& campos) {
  for (const auto& [nome, valor] : campos) {
    QWidget* w = raiz->findChild<QWidget*>(QString::fromStdString(nome));
    // A name with no control under raiz is skipped, so campos may hold more than the page shows.
    if (!w) continue;
    const QString texto = platform::cp1252ToQString(valor);
    if (auto* caixa = qobject_cast<QLineEdit*>(w)) {
      caixa->setText(texto);
      // A text longer than its box shows its beginning, not its end.
      caixa->setCursorPosition(0);
    } else if (auto* rotulo = qobject_cast<QLabel*>(w)) {
      rotulo->setText(texto);
    } else if (auto* botao = qobject_cast<QPushButton*>(w)) {
      // A QPushButton is also a QAbstractButton, so it must be tested before that branch, or it
      // would be checked instead of enabled.
      botao->setEnabled(valor == "1");
    } else if (auto* marca = qobject_cast<QAbstractButton*>(w)) {
      marca->setChecked(valor == "1");
      const QString par = QString::fromStdString(nome);
      // An exclusive radio button is not unchecked by setChecked(false); its partner has to be
      // checked. With "xSim" and "0", the last three letters are cut and "xNao" is checked, which
      // unchecks "xSim".
      if (par.endsWith("Sim"))
        if (auto* nao = raiz->findChild<QAbstractButton*>(par.left(par.size() - 3) + "Nao")) nao->setChecked(valor != "1");
    }
  }
}

} // namespace gdlumo
