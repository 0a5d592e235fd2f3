/*
 * Opens the help file and web addresses through one internal path that hands a URL to a
 * replaceable opener or, when none is set, to the desktop. The help functions differ only in the
 * context number they pass and first check that the help file exists, so a missing file gets its
 * own message. An address skips that check.
 */
#include "gdlumo/ui/ugHtmlHelpAPI.h"

#include "platform/processes/Desktop.h"
#include "platform/windows/Dialogs.h"
#include "platform/files/Paths.h"

#include <QVariant>
#include <QWidget>

namespace gdlumo {

namespace {

AbridorExterno& abridor() {
  static AbridorExterno a;
  return a;
}

bool abre(const QUrl& url, int contexto) {
  // The desktop path reports its own failure; only a failure of the replacement opener is reported
  // below, so the user sees one message.
  if (!abridor()) return platform::openWithDesktop(url);
  if (abridor()(url, contexto)) return true;
  platform::reportNotOpened(url);
  return false;
}

void abreAjuda(int contexto) {
  const QString arquivo = ArquivoAjuda();
  if (!platform::existsNoCase(arquivo.toStdString())) {
    platform::showMessage(QStringLiteral("O arquivo de ajuda não está instalado (%1).").arg(arquivo),
                          platform::DialogType::Information);
    return;
  }
  abre(QUrl::fromLocalFile(QString::fromStdString(platform::resolveNoCase(arquivo.toStdString()).string())),
       contexto);
}

} // namespace

QString ArquivoAjuda() {
  return QString::fromStdString((platform::programFolder() / "Ajuda-GDLUMO.chm").string());
}

void AbreAjuda() { abreAjuda(0); }

void AbreAjudaContexto(int contexto) { abreAjuda(contexto); }

void AjudaDoCampo(const QWidget* campo) {
  // A null field, a missing property and a non-numeric value all give 0 and lead to the
  // instructions. Parents are not searched here.
  const int contexto = campo ? campo->property("helpContext").toInt() : 0;
  if (contexto == 0) {
    platform::showMessage(QString::fromUtf8("Para exibir a Ajuda do Campo, posicione o cursor\r\nno campo desejado e "
                                            "clique no botão Ajuda, ou aperte a tecla F1."),
                          platform::DialogType::Information, platform::Button::Ok);
    return;
  }
  AbreAjudaContexto(contexto);
}

int ContextoAjuda(const QWidget* controle) {
  for (const QWidget* w = controle; w; w = w->parentWidget()) {
    int contexto = w->property("helpContext").toInt();
    if (contexto != 0) return contexto;
  }
  return 0;
}

void AbreEndereco(const QString& endereco) {
  // fromUserInput adds a scheme to an address typed without one; text it cannot turn into a URL is
  // dropped without a message.
  QUrl url = QUrl::fromUserInput(endereco);
  if (url.isValid()) abre(url, 0);
}

void DefineAbridorExterno(AbridorExterno a) { abridor() = std::move(a); }

} // namespace gdlumo
