#pragma once
// Help and web addresses. The help file "Ajuda-GDLUMO.chm" lives in the
// program folder and is handed to the desktop's viewer, addresses to the
// desktop's browser. A missing help file, or a file or address that nothing
// on this machine opens, is told to the user in a message box.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace gdlumo {

// The help file of the program (program folder + "Ajuda-GDLUMO.chm").
QString ArquivoAjuda();

// Table of contents.
void AbreAjuda();
// The topic of a context number.
void AbreAjudaContexto(int contexto);
// "&Ajuda" of a data-entry form: the topic of the field the user was on
// (its own context); without one, the box that tells how to ask for it.
void AjudaDoCampo(const QWidget* campo);
// Help of the control: its own context, or the nearest parent's (property
// "helpContext"); 0 when none.
int ContextoAjuda(const QWidget* controle);

void AbreEndereco(const QString& endereco);

// What the desktop is asked to open (tests record it), answering whether it
// opened; an empty function restores the desktop. The context number is 0
// for the contents and for addresses.
using AbridorExterno = std::function<bool(const QUrl& url, int contexto)>;
void DefineAbridorExterno(AbridorExterno abridor);

} // namespace gdlumo
