/*
 * Helpers that windows share for caption, focus, help context, opening width and the nature list.
 * They hold no state of their own: the caption and help contexts are kept as Qt properties, and a
 * help context is found by climbing from a widget through its parents.
 */
#include "vesk2010/ui/Janelas.h"

#include "platform/text/Cp1252.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"
#include "vesk2010/model/comum/Utilitarios.h"
#include "vesk2010/model/declaracao/Vesk.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vesk {

void AtualizaTituloPrincipal(std::string_view nome) {
  QString titulo = platform::cp1252ToQString(TituloPrincipal(nome));
  if (JanelasPrincipais::Principal) JanelasPrincipais::Principal->setWindowTitle(titulo);
  if (qApp) qApp->setProperty("TituloAplicacao", titulo);
}

void FocaPrimeiroBotao(QWidget* b1, QWidget* b2, QWidget* b3, QWidget* b4) {
  for (QWidget* b : {b1, b2, b3, b4}) {
    // isVisible is false until the window is shown, so call this afterwards; null buttons are
    // skipped.
    if (b && b->isVisible() && b->isEnabled() && b->focusPolicy() != Qt::NoFocus) {
      b->setFocus();
      return;
    }
  }
}

int ObtemContextoAjuda(const QWidget* controle) {
  for (const QWidget* w = controle; w; w = w->parentWidget()) {
    // An unset property reads as 0, so 0 means "ask the parent".
    int c = w->property("ContextoAjuda").toInt();
    if (c != 0) return c;
  }
  return 10000;
}

void DefineContextoAjuda(QWidget* controle, int contexto) {
  if (controle) controle->setProperty("ContextoAjuda", contexto);
}

int LarguraNaTela(const QWidget& janela, int minima) {
  int largura = std::max(minima, janela.sizeHint().width());
  const QScreen* tela = janela.screen() ? janela.screen() : QGuiApplication::primaryScreen();
  // Some room for the frame the window system puts around it.
  if (tela) largura = std::min(largura, tela->availableGeometry().width() - 16);
  return largura;
}

void PreencheNaturezas(QComboBox* combo, const TVesk& vesk) {
  combo->clear();
  const auto& permitidas = vesk.ObtemNaturezas().Permitidas();
  for (const TNatureza* n : permitidas) {
    // Left out of the combo but still counted in permitidas below.
    if (n->Codigo() == 9) continue;
    QString texto = platform::cp1252ToQString(n->Descricao());
    if (!texto.trimmed().isEmpty()) combo->addItem(texto);
  }
  QPalette paleta = combo->palette();
  if (!permitidas.empty()) {
    const TNatureza* atual = vesk.ObtemNatureza();
    if (atual && combo->findText(platform::cp1252ToQString(atual->Descricao())) < 0) {
      // Adding to an empty combo selects its first item; clearing that avoids showing a nature the
      // declaration does not have.
      combo->setCurrentIndex(-1);
      return;
    }
    combo->setEnabled(true);
    paleta.setColor(QPalette::Base, Qt::white);
  } else {
    combo->setCurrentIndex(-1);
    combo->setEnabled(false);
    // The button colour makes the field look disabled when no nature is allowed.
    paleta.setColor(QPalette::Base, combo->palette().color(QPalette::Button));
  }
  combo->setPalette(paleta);
}

} // namespace vesk
