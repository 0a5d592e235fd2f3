#include "gdlumo/ui/fim/DigitadoNaJanela.h"

#include "gdlumo/ui/campos/TDigitacao.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVariant>
#include <QWidget>

namespace gdlumo {

namespace {

constexpr const char* kPesquisa = "pesquisaSemDados";

bool Pesquisa(const QWidget* caixa) { return caixa->property(kPesquisa).toBool(); }

// A box of this window, not of a window it owns (a dialog made over it).
bool DaJanela(const QWidget* caixa, const QWidget* janela) {
  return caixa->window() == janela && caixa->isVisibleTo(janela) && !Pesquisa(caixa);
}

} // namespace

void MarcaPesquisa(QWidget* caixa) { caixa->setProperty(kPesquisa, true); }

bool DigitadoNaJanela(const QWidget* janela) {
  for (const TDigitacao* d : janela->findChildren<TDigitacao*>()) {
    const auto* dono = qobject_cast<const QWidget*>(d->parent());
    if (d->Digitado() && dono && dono->window() == janela) return true;
  }
  // A box the clerk edited is modified until the program sets its text
  // again; one not shown on the window (a panel set aside) holds nothing
  // the clerk can have typed now.
  for (const QLineEdit* e : janela->findChildren<QLineEdit*>())
    if (e->isModified() && !e->isReadOnly() && DaJanela(e, janela)) return true;
  for (const QPlainTextEdit* m : janela->findChildren<QPlainTextEdit*>())
    if (!m->isReadOnly() && m->document()->isModified() && DaJanela(m, janela)) return true;
  return false;
}

} // namespace gdlumo
