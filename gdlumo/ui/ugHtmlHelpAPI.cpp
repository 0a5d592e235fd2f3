#include "gdlumo/ui/ugHtmlHelpAPI.h"

#include "platform/Paths.h"

#include <QDesktopServices>
#include <QVariant>
#include <QWidget>

namespace gdlumo {

namespace {

AbridorExterno& abridor() {
  static AbridorExterno a;
  return a;
}

void abre(const QUrl& url, int contexto) {
  if (abridor()) abridor()(url, contexto);
  else QDesktopServices::openUrl(url);
}

void abreAjuda(int contexto) {
  QString arquivo = ArquivoAjuda();
  if (!platform::existsNoCase(arquivo.toStdString())) return;
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(platform::resolveNoCase(arquivo.toStdString()).string()));
  abre(url, contexto);
}

} // namespace

QString ArquivoAjuda() {
  return QString::fromStdString((platform::programFolder() / "Ajuda-GDLUMO.chm").string());
}

void AbreAjuda() { abreAjuda(0); }

void AbreAjudaContexto(int contexto) { abreAjuda(contexto); }

int ContextoAjuda(const QWidget* controle) {
  for (const QWidget* w = controle; w; w = w->parentWidget()) {
    int contexto = w->property("helpContext").toInt();
    if (contexto != 0) return contexto;
  }
  return 0;
}

void AbreEndereco(const QString& endereco) {
  QUrl url = QUrl::fromUserInput(endereco);
  if (url.isValid()) abre(url, 0);
}

void DefineAbridorExterno(AbridorExterno a) { abridor() = std::move(a); }

} // namespace gdlumo
