#include "vesk2010/ui/edicao/ParadasDaChave.h"

#include <QLineEdit>
#include <QWidget>

#include <map>

namespace vesk {

namespace {

// Marks a field whose Tab stop a key took, so that only that stop comes back
// (a field that never was a stop stays none).
constexpr const char* kRetida = "paradaRetidaPelaChave";

void Retem(QWidget* w, bool espera) {
  const Qt::FocusPolicy politica = w->focusPolicy();
  if (espera) {
    if (!(politica & Qt::TabFocus)) return;
    w->setFocusPolicy(Qt::FocusPolicy(politica & ~Qt::TabFocus));
    w->setProperty(kRetida, true);
  } else if (w->property(kRetida).toBool()) {
    w->setFocusPolicy(Qt::FocusPolicy(politica | Qt::TabFocus));
    w->setProperty(kRetida, QVariant());
  }
}

} // namespace

void TParadasDaChave::Liga(std::function<bool()> falta, std::initializer_list<QWidget*> campos) {
  regras_.push_back({std::move(falta), {campos.begin(), campos.end()}});
  Atualiza();
}

void TParadasDaChave::Liga(QLineEdit* chave, std::initializer_list<QWidget*> campos, std::function<bool()> vale) {
  QPointer<QLineEdit> caixa = chave;
  Liga(
      [caixa, vale] {
        return caixa && (!vale || vale()) && caixa->text().trimmed().isEmpty();
      },
      campos);
  connect(chave, &QLineEdit::textChanged, this, [this] { Atualiza(); });
}

void TParadasDaChave::Atualiza() {
  std::map<QWidget*, bool> espera;
  for (const Regra& r : regras_) {
    const bool falta = r.falta();
    for (QWidget* w : r.campos)
      if (w) espera[w] = espera[w] || falta;
  }
  for (const auto& [w, e] : espera) Retem(w, e);
}

void LigaParadasAChave(QLineEdit* chave, std::initializer_list<QWidget*> campos) {
  (new TParadasDaChave(chave))->Liga(chave, campos);
}

} // namespace vesk
