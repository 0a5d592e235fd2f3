#include "gdlumo/ui/ugControles.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <QWidget>

namespace gdlumo {

void LimpaEdicoes(QWidget* controle) {
  if (!controle) return;
  for (auto* edicao : controle->findChildren<QLineEdit*>()) {
    // The editor inside a combo or spin box belongs to that box, not to the form.
    auto* dono = edicao->parentWidget();
    if (qobject_cast<QComboBox*>(dono) || qobject_cast<QAbstractSpinBox*>(dono)) continue;
    edicao->clear();
  }
}

QString Maiusculas(const QString& texto) {
  QString saida;
  saida.reserve(texto.size());
  for (QChar c : texto) {
    QChar m = c.toUpper();
    // Latin-1 and the few CP1252 capitals above it (Š, Œ, Ž, Ÿ).
    bool cabe = m.unicode() <= 0xFF || m == QChar(0x160) || m == QChar(0x152) || m == QChar(0x17D) ||
                m == QChar(0x178);
    saida += cabe ? m : c;
  }
  return saida;
}

namespace {

// Turns the text into capitals before the box takes it, so that the box
// changes once per keystroke.
class ValidadorMaiusculas : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& texto, int&) const override {
    texto = Maiusculas(texto);
    return Acceptable;
  }
};

} // namespace

void ForcaMaiusculas(QLineEdit* caixa) { caixa->setValidator(new ValidadorMaiusculas(caixa)); }

} // namespace gdlumo
