/*
 * Turns the named boxes of a window into a map of CP1252 texts and puts such a map back into a
 * window. Both directions walk the window's descendants and use the object name as key, so a box
 * renamed between keeping and restoring no longer finds its text. They share the rule that a
 * choice group answers for the buttons inside it. The window's title serves as the form's default
 * name.
 */
#include "gdlumo/ui/fim/FormularioNoFim.h"

#include "gdlumo/ui/campos/TCaixaMascara.h"
#include "gdlumo/ui/campos/TGrupoEscolha.h"
#include "platform/text/Cp1252.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWidget>

namespace gdlumo {

namespace {

std::string texto(const QString& t) { return platform::qstringToCp1252(t); }

// The boxes of a choice group are its own: the group counts for them.
bool DentroDeGrupo(const QWidget* w, const QWidget* janela) {
  // The walk starts at the parent, so a group is not taken as inside itself and still gives its
  // own value.
  for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
    if (qobject_cast<const TGrupoEscolha*>(p)) return true;
  return false;
}

} // namespace

QString IFormularioNoFim::NomeNoFim() const {
  // The interface is no QObject, so only a dynamic_cast can cross from it to the widget side of
  // the same object; a form that is no widget gets an empty name.
  const auto* janela = dynamic_cast<const QWidget*>(this);
  return janela ? janela->windowTitle() : QString();
}

std::map<std::string, std::string> CaixasDaJanela(const QWidget* janela) {
  std::map<std::string, std::string> caixas;
  for (const QWidget* w : janela->findChildren<QWidget*>()) {
    const std::string nome = w->objectName().toStdString();
    // A window made over this one (a pick window, another form) has boxes
    // of its own.
    if (nome.empty() || nome.starts_with("qt_") || w->window() != janela || DentroDeGrupo(w, janela)) continue;
    // The masked box is asked first, so its Valor is kept even if it is a line edit too. Two boxes
    // of one name share a key, and the later one wins.
    if (const auto* mascara = qobject_cast<const TCaixaMascara*>(w)) caixas[nome] = texto(mascara->Valor());
    else if (const auto* linha = qobject_cast<const QLineEdit*>(w)) {
      // A list's own box is the list's.
      if (!qobject_cast<const QComboBox*>(w->parentWidget())) caixas[nome] = texto(linha->text());
    } else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w)) caixas[nome] = texto(memo->toPlainText());
    else if (const auto* marca = qobject_cast<const QCheckBox*>(w)) caixas[nome] = marca->isChecked() ? "1" : "0";
    else if (const auto* radio = qobject_cast<const QRadioButton*>(w)) caixas[nome] = radio->isChecked() ? "1" : "0";
    else if (const auto* grupo = qobject_cast<const TGrupoEscolha*>(w)) caixas[nome] = grupo->Valor();
    else if (const auto* lista = qobject_cast<const QComboBox*>(w)) caixas[nome] = texto(lista->currentText());
  }
  return caixas;
}

// A box the map does not name keeps what it shows, so an empty map changes nothing.
void DefineCaixasDaJanela(QWidget* janela, const std::map<std::string, std::string>& caixas) {
  for (QWidget* w : janela->findChildren<QWidget*>()) {
    const auto valor = caixas.find(w->objectName().toStdString());
    if (valor == caixas.end() || w->objectName().isEmpty() || w->window() != janela || DentroDeGrupo(w, janela))
      continue;
    const QString t = platform::cp1252ToQString(valor->second);
    if (auto* mascara = qobject_cast<TCaixaMascara*>(w)) mascara->DefineValor(t);
    else if (auto* linha = qobject_cast<QLineEdit*>(w)) {
      // A read-only line keeps the text the program gave it, though its text was read into the
      // map.
      if (!qobject_cast<QComboBox*>(w->parentWidget()) && !linha->isReadOnly()) linha->setText(t);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) memo->setPlainText(t);
    else if (auto* marca = qobject_cast<QCheckBox*>(w)) marca->setChecked(valor->second == "1");
    else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
      // A set of choices may have none chosen: the one chosen is let go
      // outside its set's rule.
      if (valor->second == "1") radio->setChecked(true);
      else if (radio->isChecked()) {
        // Qt ignores unchecking the checked button of an exclusive set. With "0" kept for a button
        // now checked, exclusivity is lifted, the button cleared and its former setting put back.
        const bool exclusivo = radio->autoExclusive();
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(exclusivo);
      }
    }
    else if (auto* grupo = qobject_cast<TGrupoEscolha*>(w)) grupo->DefineValor(valor->second);
    else if (auto* lista = qobject_cast<QComboBox*>(w)) {
      // findText gives -1 for a text not among the items, and the list then keeps its current
      // choice.
      if (const int i = lista->findText(t); i >= 0) lista->setCurrentIndex(i);
    }
  }
}

} // namespace gdlumo
