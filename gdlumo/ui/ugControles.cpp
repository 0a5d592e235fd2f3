#include "gdlumo/ui/ugControles.h"

#include "platform/Cp1252.h"

#include <QAbstractSpinBox>
#include <QApplication>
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

class LimiteDigitacao : public QValidator {
public:
  LimiteDigitacao(int limite, QObject* pai) : QValidator(pai), limite_(limite) {}
  State validate(QString& texto, int&) const override { return texto.size() <= limite_ ? Acceptable : Invalid; }

private:
  int limite_;
};

class ValidadorMinusculas : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& texto, int&) const override {
    texto = texto.toLower();
    return Acceptable;
  }
};

const char* const kEstados[] = {"editavel", "bloqueada", "faceBotao"};

} // namespace

void ForcaMaiusculas(QLineEdit* caixa) { caixa->setValidator(new ValidadorMaiusculas(caixa)); }
void ForcaMinusculas(QLineEdit* caixa) { caixa->setValidator(new ValidadorMinusculas(caixa)); }

void LimitaDigitacao(QLineEdit* caixa, int limite) { caixa->setValidator(new LimiteDigitacao(limite, caixa)); }

void DefineEstadoCaixa(QLineEdit* caixa, EstadoCaixa estado) {
  const QPalette paleta = QApplication::palette(caixa);
  QPalette p = caixa->palette();
  QColor fundo = paleta.color(QPalette::Base);
  if (estado == EstadoCaixa::Bloqueada) fundo = paleta.color(QPalette::Window);
  if (estado == EstadoCaixa::FaceBotao) fundo = paleta.color(QPalette::Button);
  p.setColor(QPalette::Base, fundo);
  caixa->setPalette(p);
  caixa->setReadOnly(estado != EstadoCaixa::Editavel);
  // Locked boxes still take the focus by Tab, as the old ones did; boxes set
  // aside are skipped.
  caixa->setFocusPolicy(estado == EstadoCaixa::FaceBotao ? Qt::NoFocus : Qt::StrongFocus);
  caixa->setProperty("estadoCaixa", kEstados[static_cast<int>(estado)]);
}

EstadoCaixa EstadoDe(const QLineEdit* caixa) {
  const QString nome = caixa->property("estadoCaixa").toString();
  for (int i = 0; i < 3; ++i)
    if (nome == kEstados[i]) return static_cast<EstadoCaixa>(i);
  return caixa->isReadOnly() ? EstadoCaixa::Bloqueada : EstadoCaixa::Editavel;
}

std::string TextoDaCaixa(const QString& texto) {
  std::string r;
  for (char32_t c : texto.normalized(QString::NormalizationForm_C).toUcs4()) {
    const int b = platform::unicodeToCp1252(c);
    r += static_cast<char>(b < 0 ? 0x7F : b);
  }
  return r;
}

} // namespace gdlumo
