/*
 * Prints one slip on the default printer and reports the outcome as 1 or 0. Control runs straight
 * down through imprimeBolk: the data are checked, the printer job is opened, the bar code is
 * built, and both copies are drawn and spooled. Any step that fails leaves through recusa, which
 * shows one message box and supplies the 0, so no failure is silent.
 */
#include "bolk32cb/ImpressaoBolk.h"

#include "bolk32cb/CodigoBarrasBolk.h"
#include "bolk32cb/DesenhoBolk.h"
#include "platform/windows/Dialogs.h"
#include "platform/printing/PrintJob.h"

#include <QGuiApplication>
#include <QPainter>

namespace bolk {
namespace {

int recusa(Modelo modelo, const QString& texto) {
  platform::MessageRequest pedido;
  pedido.text = texto;
  pedido.type = platform::DialogType::Custom;
  pedido.buttons = platform::Button::Ok;
  pedido.caption = tituloDe(modelo);
  pedido.noOwner = true;
  platform::dialogs().message(pedido);
  return 0;
}

} // namespace

QString mensagemErroDados() { return QStringLiteral("Erro nos dados - Impressão CANCELADA"); }
QString mensagemErroImpressora() { return QStringLiteral("Erro na impressora"); }

QString tituloDe(Modelo modelo) {
  return modelo == Modelo::Preto ? QStringLiteral("BOLK preto") : QStringLiteral("BOLK SIMPLES");
}

int imprimeBolk(Modelo modelo, const std::optional<DadosBolk>& dados) {
  // The empty optional is tested first, because argumentosValidos and the code below dereference
  // dados.
  if (!dados || !argumentosValidos(*dados)) return recusa(modelo, mensagemErroDados());

  // Fonts and printers need the caller's application object.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return recusa(modelo, mensagemErroImpressora());

  auto job = platform::PrintJob::openDefaultPrinter(tituloDe(modelo), QPageLayout::Portrait,
                                                    platform::PrintJob::Colour::Monochrome);
  if (!job) return recusa(modelo, mensagemErroImpressora());

  // Any reason against the bar code leaves codigo empty; the slip is still printed, just without
  // bars.
  const std::string codigo = motivosSemCodigoBarras(*dados) == 0 ? codigoBarrasBolk(*dados) : std::string();

  // Declared after job, so that on an early return the painter is destroyed before the device it
  // paints on.
  QPainter painter;
  if (!painter.begin(&job->device())) return recusa(modelo, mensagemErroImpressora());
  desenhaBolk(painter, job->resolution(), *dados, codigo);
  // A job that could not be finished was not printed.
  if (!painter.end() || !job->finish()) return recusa(modelo, mensagemErroImpressora());
  return 1;
}

} // namespace bolk
