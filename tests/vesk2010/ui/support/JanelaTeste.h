#pragma once
// Harness for window tests, offscreen: a window shown and active (so that
// the focus moves as on screen), keys, clicks and focus moves that let the
// queued events run, scripted dialogs and drags.

#include "platform/windows/Dialogs.h"
#include "platform/forms/Dragging.h"
#include "support/CliqueDoSistema.h"  // ClicaComoOSistema: a click as the window system gives it

#include <QString>
#include <QWidget>
#include <Qt>

namespace testsupport {

// Shows the window and makes it the active one.
void MostraAtiva(QWidget* janela);
// Runs the events queued now (a focus move that a field posts, a paste).
void Processa();
// The widget with the keyboard focus.
QWidget* Focado();

// A key, then the queued events.
void Tecla(QWidget* alvo, int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
// Characters typed one by one into the widget, then the queued events.
void Digita(QWidget* alvo, const QString& texto);
// A left click (the press moves the focus as on screen).
void Clica(QWidget* alvo, QPoint ponto = {}, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
// Tab from the focused widget.
void Tab(bool paraTras = false);
// The focus moved to the widget as a click would move it.
void Foca(QWidget* alvo);
// Places the system clipboard text.
void Copia(const QString& texto);

// A window with the usual harness: scripted dialogs and drags. Tests add
// their controls to it and call Mostra().
class JanelaTeste : public QWidget {
public:
  JanelaTeste();
  void Mostra() { MostraAtiva(this); }
  platform::ScriptedDialogs dialogos;
  platform::forms::ScriptedDrags arrastos;
  // Texts of the boxes shown so far, and forgets them.
  QStringList Mensagens();
};

} // namespace testsupport
