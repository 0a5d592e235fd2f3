/*
 * Passes the reports' preview calls on to the platform's preview window. VisualizaRelatorio runs
 * one over the main window; the other three act on the window now open and do nothing when there
 * is none.
 */
#include "vesk2010/reports/comum/Preview.h"

#include "platform/report/PreviewWindow.h"
#include "vesk2010/model/comum/JanelasPrincipais.h"

namespace vesk {

using platform::report::PreviewWindow;

void VisualizaRelatorio(platform::report::Report& relatorio) {
  PreviewWindow::run(relatorio, JanelasPrincipais::Principal, QStringLiteral("Visualizar Impressão"));
}

void AssociaPreviewRelatorio() {
  if (PreviewWindow* janela = PreviewWindow::current()) janela->attachReport();
}

void HabilitaProximasPaginas() {
  if (PreviewWindow* janela = PreviewWindow::current()) janela->enableNextPages();
}

void SetaProximasPaginas(std::function<void()> procedimento) {
  if (PreviewWindow* janela = PreviewWindow::current()) janela->setNextPagesProcedure(std::move(procedimento));
}

} // namespace vesk
